// SPDX-License-Identifier: GPL-3.0-or-later
// What a translation adds to start-up: reading a catalogue of the program's size, translating every
// resource string from it, scanning the Languages folder for the menu, and the shipped German
// catalogue from the language choice to the translated main window.
#include "BenchGuiMain.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"

#include <QApplication>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A catalogue like a shipped one: a header and Count entries with references, some of two lines.
QString Catalogue(int Count)
{
    QString Text = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                  "\"X-Language-Name: German\\n\"\n\"X-Country: DE\\n\"\n\n");
    for (int I = 0; I < Count; ++I) {
        const QString N = QString::number(I);
        Text += QLatin1String("#: tformmain.label") + N + QLatin1String(".caption\nmsgid \"\"\n\"Source text number ") +
                N + QLatin1String(" of the window\"\n\" and its second line\"\nmsgstr \"Quelltext Nummer ") + N +
                QLatin1String(" des Fensters und seine zweite Zeile\"\n\n");
    }
    return Text;
}

void BM_POFileLoadFromText(benchmark::State& State)
{
    const QString Text = Catalogue(int(State.range(0)));
    for (auto _ : State) {
        TPOFile POFile;
        POFile.LoadFromText(Text);
        benchmark::DoNotOptimize(POFile.Entries().data());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
    State.SetBytesProcessed(State.iterations() * Text.toUtf8().size());
}
BENCHMARK(BM_POFileLoadFromText)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_Translate(benchmark::State& State)
{
    TPOFile POFile;
    POFile.LoadFromText(Catalogue(300));
    const QString Key = QStringLiteral("TFORMMAIN.LABEL150.CAPTION");
    for (auto _ : State)
        benchmark::DoNotOptimize(POFile.Translate(Key, QString()));
}
BENCHMARK(BM_Translate);

// The whole start-up work of one language: find, read, translate the registry, install.
void BM_InstallTranslator(benchmark::State& State)
{
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Vornak.de.po"));
    WriteFileBytes(FileName, Catalogue(300).toUtf8());
    for (auto _ : State) {
        benchmark::DoNotOptimize(InstallTranslator(FileName));
        RemoveTranslators();
    }
    ResetAllResourceStrings();
}
BENCHMARK(BM_InstallTranslator)->Unit(benchmark::kMicrosecond);

void BM_ScanLanguages(benchmark::State& State)
{
    QTemporaryDir Dir;
    for (int I = 0; I < State.range(0); ++I)
        WriteFileBytes(Dir.filePath(QStringLiteral("Vornak.l%1.po").arg(I)), Catalogue(300).toUtf8());
    TLanguages Catalogue;
    for (auto _ : State)
        Catalogue.ScanLanguages(Dir.path(), Dir.path());
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_ScanLanguages)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

const QString ShippedLanguages = QStringLiteral(VORNAK_PROGRAM_DIR "/Languages");

// Start-up step 5 with the shipped catalogues: 0 "DEFAULT" (nothing read), 1 German (the program's
// catalogue and Qt's).
void BM_InitializeShipped(benchmark::State& State)
{
    const QString Code = State.range(0) ? QStringLiteral("de") : QStringLiteral("DEFAULT");
    for (auto _ : State) {
        TLanguages Catalogue;
        Catalogue.Initialize(ShippedLanguages, Code, QString());
        State.PauseTiming();
        RemoveTranslators();
        ResetAllResourceStrings();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_InitializeShipped)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The main window built untranslated (0) and in German (1): the difference is the window translator.
void BM_CreateMainWindowShipped(benchmark::State& State)
{
    TLanguages Catalogue;
    Catalogue.Initialize(ShippedLanguages, State.range(0) ? QStringLiteral("de") : QStringLiteral("DEFAULT"),
                         QString());
    Settings.Reset();
    for (auto _ : State)
        benchmark::DoNotOptimize(std::make_unique<TFormMain>().get());
    RemoveTranslators();
    ResetAllResourceStrings();
}
BENCHMARK(BM_CreateMainWindowShipped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int Argc, char** Argv)
{
    return RunGuiBenchmarks(Argc, Argv);
}
