// SPDX-License-Identifier: GPL-3.0-or-later
// The application object of the window library's entry points, started without Qt's warnings.
#pragma once

#include <QtGlobal>

#include <memory>

// Qt's warnings while a platform is tried (a display that does not answer) are not the user's
// concern; what failed is reported in our own words.
class TQuietPlatformStart
{
public:
    TQuietPlatformStart()
        : FPrevious(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}))
    {
    }
    ~TQuietPlatformStart() { qInstallMessageHandler(FPrevious); }
    TQuietPlatformStart(const TQuietPlatformStart&) = delete;
    TQuietPlatformStart& operator=(const TQuietPlatformStart&) = delete;

private:
    QtMessageHandler FPrevious;
};

template <typename TApplication> std::unique_ptr<TApplication> StartQuietly(int* Argc, char** Argv)
{
    const TQuietPlatformStart Quiet;
    return std::make_unique<TApplication>(*Argc, Argv);
}
