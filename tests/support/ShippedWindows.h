// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows in one shipped language: the main window, the About and the Settings
// dialog, built after the language's catalogue was installed, as at start-up.
#pragma once

#include "base/uResourceStrings.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"

#include <QTest>
#include <memory>

class TShippedWindows
{
public:
    // The shipped languages as data rows: "en" stands for the untranslated program.
    static void AddLanguageRows()
    {
        QTest::addColumn<QString>("Code");
        for (const char* Code : {"en", "de", "fr"})
            QTest::newRow(Code) << QString::fromLatin1(Code);
    }

    explicit TShippedWindows(const QString& Code)
    {
        Settings.Reset();
        Languages.Initialize(QStringLiteral(VORNAK_SOURCE_DIR "/data/Languages"),
                             Code == QLatin1String("en") ? QStringLiteral("DEFAULT") : Code, QString());
        Main = std::make_unique<TFormMain>();
        About = new TFormAbout(Main.get());
        SettingsDialog = new TFormSettings(Main.get());
    }
    ~TShippedWindows()
    {
        Main.reset();
        RemoveTranslators();
        // The next language starts from the program's own texts.
        ResetAllResourceStrings();
    }
    TShippedWindows(const TShippedWindows&) = delete;
    TShippedWindows& operator=(const TShippedWindows&) = delete;

    QList<QWidget*> All() const { return {Main.get(), About, SettingsDialog}; }

    std::unique_ptr<TFormMain> Main;
    TFormAbout* About = nullptr;
    TFormSettings* SettingsDialog = nullptr;
};
