// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uQtDialogSettings.h"

#include <QFile>
#include <QSettings>

namespace {
// Where QFileDialog reads and writes: the same scope and organisation, its own group.
const QString QtOrganization = QStringLiteral("QtProject");
const QString FileDialogGroup = QStringLiteral("FileDialog");

// Removes the whole store of Qt's settings, which holds nothing now: on Windows the registry keys
// Software\QtProject\OrganizationDefaults and Software\QtProject (when nothing else is below it),
// elsewhere the file.
void RemoveEmptyStore(const QString& FileName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(FileName);
    QSettings Software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    Software.remove(QtOrganization + QLatin1String("/OrganizationDefaults"));
    Software.beginGroup(QtOrganization);
    const bool Empty = Software.childGroups().isEmpty() && Software.childKeys().isEmpty();
    Software.endGroup();
    if (Empty)
        Software.remove(QtOrganization);
#else
    QFile::remove(FileName);
#endif
}
} // namespace

TQtDialogSettingsKeeper::TQtDialogSettingsKeeper()
{
    QSettings Store(QSettings::UserScope, QtOrganization);
    FHadAny = !Store.allKeys().isEmpty();
    Store.beginGroup(FileDialogGroup);
    for (const QString& Key : Store.allKeys())
        FFileDialog.insert(Key, Store.value(Key));
}

TQtDialogSettingsKeeper::~TQtDialogSettingsKeeper()
{
    QString FileName;
    bool Empty = false;
    {
        QSettings Store(QSettings::UserScope, QtOrganization);
        Store.beginGroup(FileDialogGroup);
        Store.remove(QString());
        for (auto Entry = FFileDialog.cbegin(); Entry != FFileDialog.cend(); ++Entry)
            Store.setValue(Entry.key(), Entry.value());
        Store.endGroup();
        Store.sync();
        Empty = Store.allKeys().isEmpty();
        FileName = Store.fileName();
    }
    if (!FHadAny && Empty)
        RemoveEmptyStore(FileName);
}
