// SPDX-License-Identifier: GPL-3.0-or-later
// Every field of the generation description, one row each, driven through every place that keeps
// or shows it: its own file (and only that one), a profile, the summary of a profile, the window,
// a batch run's -v text, and that text pasted back into a shell. A field added to the description
// gets its row without a line here, and fails where one of those places forgets it.
#include "support/ProgramFolder.h"

#include "app/uBatch.h"
#include "generator/uSiteRules.h"
#include "storage/uGenerationFields.h"
#include "storage/uGenerationSettings.h"
#include "storage/uIniFile.h"
#include "storage/uOptions.h"
#include "storage/uProfiles.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uParameterSummary.h"

#include <QHash>
#include <QTest>

namespace {
// A value for each text field that a run can use and that needs quoting in a shell.
const QHash<QString, QString> UnusualTexts = {
    {QStringLiteral("CustomChars"), QStringLiteral("#'\" x")},
    {QStringLiteral("CustomFormat"), QStringLiteral("4-*-4")},
    {QStringLiteral("WordDelimiter"), QStringLiteral(" '#' ")},
    {QStringLiteral("WordListName"), QStringLiteral("Other")},
    {QStringLiteral("PasswordRules"), QStringLiteral("minlength: 8; required: digit")},
    {QStringLiteral("PasswordSite"), QStringLiteral("paypal.com")},
    {QStringLiteral("ExcludedCharacters"), QStringLiteral("#'\"q")},
};

const QString SiteRules = QStringLiteral(VORNAK_PROGRAM_DIR "/Rules/password-rules.json");

// The saved defaults as a generation uses them, with a list that the program folders hold.
TGenerationParameters Defaults()
{
    TSavedGeneration Saved;
    Saved.Keys.ResetKeys();
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Home == TFieldHome::Options)
            SetParameterValue(Field, Saved.Beside, Field.Default);
    TGenerationParameters Parameters = GenerationParametersOf(Saved);
    Parameters.WordListName = QStringLiteral("Test");
    return Parameters;
}

// Another value than the default, in range.
TFieldValue UnusualValue(const TGenerationField& Field)
{
    return std::visit(
        [&](const auto& Default) -> TFieldValue {
            using TValue = std::decay_t<decltype(Default)>;
            if constexpr (std::is_same_v<TValue, bool>)
                return !Default;
            else if constexpr (std::is_same_v<TValue, std::int32_t>)
                return Default < Field.Maximum ? Default + 1 : Default - 1;
            else
                return UnusualTexts.value(QString::fromUtf16(Field.Key));
        },
        Field.Default);
}

// The defaults with Field unusual, and whatever makes it count: its generator, its gate.
TGenerationParameters WithUnusual(const TGenerationField& Field)
{
    TGenerationParameters Parameters = Defaults();
    if (Field.Generator == TFieldGenerator::Words)
        Parameters.GeneratorType = gtWords;
    if (Field.Gate) {
        const TGenerationField& Gate = *FindGenerationField(Field.Gate);
        SetParameterValue(Gate, Parameters, UnusualValue(Gate));
    }
    SetParameterValue(Field, Parameters, UnusualValue(Field));
    // A site stands for the rules the shipped list gives it.
    if (!Parameters.PasswordSite.isEmpty()) {
        TSiteRules Sites;
        Sites.LoadFromFile(SiteRules);
        Parameters.PasswordRules = Sites.Find(Parameters.PasswordSite)->Rules;
    }
    return Parameters;
}

QString SummaryWithout(const TGenerationField& Field, TGenerationParameters Parameters)
{
    SetParameterValue(Field, Parameters, ParameterValue(Field, Defaults()));
    return ParameterSummary(Parameters);
}

// The -v text of a --strength run that Process was started for.
QString ParametersSaid(QProcess& Process)
{
    if (!Process.waitForFinished(30000)) {
        Process.kill();
        Process.waitForFinished();
        return QStringLiteral("(the run did not end)");
    }
    const QString Errors = QString::fromUtf8(Process.readAllStandardError());
    const qsizetype At = Errors.indexOf(QLatin1String("Parameters: "));
    if (Process.exitCode() != 0 || At < 0)
        return QStringLiteral("(the run failed: %1)").arg(Errors);
    return Errors.mid(At + 12).section(u'\n', 0, 0);
}

// The -v text of a --strength run in Folder with its saved settings.
QString ParametersOfRun(const TProgramFolder& Folder)
{
    QProcess Process;
    Folder.Start(Process, {QStringLiteral("--strength"), QStringLiteral("-v")});
    return ParametersSaid(Process);
}

#ifdef Q_OS_UNIX
// The same with Options pasted into a POSIX shell, which splits them as a user's shell would.
QString ParametersOfShellRun(const TProgramFolder& Folder, const QString& Options)
{
    QProcess Process;
    Process.setWorkingDirectory(Folder.Path(QString()));
    Process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --strength -v ") + Options, Folder.Program()});
    return ParametersSaid(Process);
}
#endif

void AddSiteRules(const TProgramFolder& Folder)
{
    QDir(Folder.Path(QString())).mkpath(QStringLiteral("Rules"));
    QFile::copy(SiteRules, Folder.Path(QStringLiteral("Rules/password-rules.json")));
}
} // namespace

class tst_GenerationFields : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Settings.Reset();
        Options.Reset();
    }

    void EveryFieldIsKeptShownAndSaid_data()
    {
        QTest::addColumn<QString>("Key");
        for (const TGenerationField& Field : GenerationFields())
            QTest::newRow(qPrintable(QString::fromUtf16(Field.Key))) << QString::fromUtf16(Field.Key);
    }

    void EveryFieldIsKeptShownAndSaid()
    {
        QFETCH(QString, Key);
        const TGenerationField& Field = *FindGenerationField(Key);
        QVERIFY2(UnusualValue(Field) != Field.Default, "give the text field a value in UnusualTexts");
        const TGenerationParameters Parameters = WithUnusual(Field);

        // Its own file, and never the other: Settings.ini keeps its twenty keys.
        StoreSavedGeneration(SavedGenerationOf(Parameters));
        const QByteArray SettingsBytes = Settings.SaveToBytes();
        TIniFile OptionsIni;
        Options.SaveToIni(OptionsIni);
        const QByteArray OptionsBytes = OptionsIni.SaveToBytes();
        const QByteArray KeyLine = "\n" + Key.toUtf8() + '=';
        QCOMPARE(SettingsBytes.contains(KeyLine), Field.Home == TFieldHome::Settings);
        QCOMPARE(OptionsBytes.contains(KeyLine), Field.Home == TFieldHome::Options);
        Settings.Reset();
        Options.Reset();
        TIniFile Loaded;
        Loaded.LoadFromBytes(SettingsBytes);
        Settings.LoadFromIni(Loaded);
        Loaded.LoadFromBytes(OptionsBytes);
        Options.LoadFromIni(Loaded);
        QCOMPARE(GenerationParametersOf(SavedGeneration()), Parameters);

        // A profile keeps it, and what the summary of the profile says comes back with it.
        TProfiles Profiles;
        Profiles.Store(QStringLiteral("p"), SavedGenerationOf(Parameters));
        Profiles.LoadFromBytes(Profiles.SaveToBytes());
        TSavedGeneration Restored = SavedGenerationOf(Defaults());
        Profiles.Apply(QStringLiteral("p"), Restored);
        QCOMPARE(GenerationParametersOf(Restored), Parameters);
        if (Field.Summary && FieldApplies(Field, Parameters))
            QVERIFY2(ParameterSummary(Parameters) != SummaryWithout(Field, Parameters),
                     qPrintable(ParameterSummary(Parameters)));

        // The window shows it and gives it back.
        {
            TFormMain Form;
            Form.LoadFromKeys(SavedGenerationOf(Parameters));
            QCOMPARE(Form.GenerationParameters(), Parameters);
        }

        // A batch run reads it from the files and says it as the options that ask for it; pasted
        // back into a shell beside no saved settings, those options say the same.
        TProgramFolder Saved;
        AddSiteRules(Saved);
        Saved.WriteFile(QStringLiteral("Words/Other.wordlist"), "charlie\r\ndelta\r\n");
        StoreSavedGeneration(SavedGenerationOf(Parameters));
        QVERIFY(Settings.SaveToFile(Saved.Path(QStringLiteral("Settings.ini"))));
        QVERIFY(Options.SaveToFile(Saved.Path(QStringLiteral("Options.ini"))));
        const QString Said = ParametersOfRun(Saved);
        QCOMPARE(Said, ParametersText(Parameters));
        const TOptionSpec* Option = FieldOption(Field);
        if (Option && Field.OptionUse != TOptionUse::GivenTurnsOn && FieldApplies(Field, Parameters))
            QVERIFY2(Said.contains(LongOptionName(*Option)) || Said.contains(NegatedOptionName(*Option)),
                     qPrintable(Said));
#ifdef Q_OS_UNIX
        // The text is in POSIX shell words: Windows has no shell that reads them so.
        TProgramFolder Fresh;
        Fresh.WriteFile(QStringLiteral("Words/Other.wordlist"), "charlie\r\ndelta\r\n");
        QCOMPARE(ParametersOfShellRun(Fresh, Said), Said);
#endif
    }

    // Every option that changes a generation is some field's, so -v and the walks above cover it.
    void EveryGenerationOptionBelongsToAField()
    {
        QStringList Named;
        for (const TGenerationField& Field : GenerationFields())
            if (Field.Option) {
                QVERIFY2(FieldOption(Field), Field.Option);
                Named.append(QLatin1String(Field.Option));
            }
        for (const TOptionSpec& Spec : RunOptionSpecs()) {
            const bool OfGenerator =
                Spec.Generator == TOptionGenerator::Characters || Spec.Generator == TOptionGenerator::Words;
            if (OfGenerator && QByteArrayView(Spec.Name) != "site")
                QVERIFY2(Named.contains(QLatin1String(Spec.Name)), Spec.Name);
        }
        for (const char* Name : {"count", "exclude"})
            QVERIFY2(Named.contains(QLatin1String(Name)), Name);
    }
};

QTEST_MAIN(tst_GenerationFields)
#include "tst_GenerationFields.moc"
