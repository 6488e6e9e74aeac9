// SPDX-License-Identifier: GPL-3.0-or-later
// vornak_pot: writes the translation template from the program itself, its resource strings
// and the texts of its windows exactly as the window translator sees them.
#include "i18n/uPOTemplate.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fProfiles.h"
#include "ui/fSettings.h"
#include "ui/uWindowTranslator.h"

#include <QApplication>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

int main(int Argc, char** Argv)
{
    // The windows are built but never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(Argc, Argv);
    const QStringList Arguments = App.arguments();
    if (Arguments.size() != 2) {
        std::fprintf(stderr, "usage: vornak_pot <output .pot file>\n");
        return 2;
    }

    // Recorded when each window asks for its translation: before code fills in version numbers,
    // names or the Generate button's caption, which are no texts to translate.
    QList<TTemplateEntry> Entries = ResourceStringEntries();
    QSet<QString> Windows;
    SetTranslateWindowObserver([&Entries, &Windows](QWidget* Window) {
        if (Windows.contains(QString::fromLatin1(Window->metaObject()->className())))
            return;
        Windows.insert(QString::fromLatin1(Window->metaObject()->className()));
        for (const TTranslatableText& Text : ListTranslatableTexts(Window))
            Entries.append({Text.Key.toLower(), Text.Text, QString()});
    });
    Settings.Reset();
    {
        // Every window of the program.
        TFormMain FormMain;
        TFormAbout FormAbout(&FormMain);
        TFormSettings FormSettings(&FormMain);
        TFormProfiles FormProfiles(&FormMain);
    }
    SetTranslateWindowObserver({});

    QSaveFile File(Arguments[1]);
    if (!File.open(QIODevice::WriteOnly) || File.write(FormatPOTemplate(Entries).toUtf8()) < 0 || !File.commit()) {
        std::fprintf(stderr, "vornak_pot: cannot write %s: %s\n", qPrintable(Arguments[1]),
                     qPrintable(File.errorString()));
        return 1;
    }
    return 0;
}
