// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file dialog writes its state (the last folder visited, the history, the view) into the
// user's settings of "QtProject" when it is destroyed: on Windows the registry key
// HKCU\Software\QtProject, elsewhere QtProject.conf in the user's configuration folder. That
// place is shared by every Qt program of the user, and the last folder tells where the user keeps
// password lists. The program keeps its own choices in Options.ini and leaves Qt's as it found them.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// Takes a copy of Qt's file dialog state when made, and puts it back when destroyed: what the
// dialogs destroyed in between wrote is gone, and the keys and file that were not there before
// are removed.
class TQtDialogSettingsKeeper
{
public:
    TQtDialogSettingsKeeper();
    ~TQtDialogSettingsKeeper();
    TQtDialogSettingsKeeper(const TQtDialogSettingsKeeper&) = delete;
    TQtDialogSettingsKeeper& operator=(const TQtDialogSettingsKeeper&) = delete;

private:
    bool FHadAny = false;
    QMap<QString, QVariant> FFileDialog;
};
