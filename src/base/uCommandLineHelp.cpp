// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uCommandLineHelp.h"

#include "base/uCommandLineOptions.h"
#include "base/uConfig.h"
#include "base/uFormat.h"
#include "base/uStrengthBands.h"

namespace {
// Builds the long command-line help as a list of already wrapped lines and joins them with CR LF
// at the end. The texts below leave %s places for option names, bands and examples, which
// FormatMessage fills when the help is built, so a text and the argument list at its use have to
// change together. Running text goes through AddParagraph, while the tables of options and exit
// statuses come ready-made from AlignedColumns and are appended as they are. The order of the
// appends is the order on the screen.
TResourceString sHelpUsage("uconfig.shelpusage", "Usage:");
// As the line of --file below calls it.
TResourceString sHelpFileName("uconfig.shelpfilename", "filename");
TResourceString sHelpUsageBatch("uconfig.shelpusagebatch", "[option]...");
TResourceString sHelpUsageWindow("uconfig.shelpusagewindow",
                                 "[Qt option]... - the window; Qt reads its own options, such as %s.");
TResourceString sHelpStdout("uconfig.shelpstdout",
                            "%s - generate passwords and write them to standard output, one per line.");
TResourceString sHelpStrength("uconfig.shelpstrength",
                              "%s - print the strength of one password of the current settings in bits.");
TResourceString sHelpCheck("uconfig.shelpcheck",
                           "%s - read passwords from standard input, one per line, and print the strength of each "
                           "(with %s or %s also whether it complies); the passwords themselves are never printed.");
// The fourth place names --check again, not --strength: the remark about zxcvbn is about that
// switch alone.
TResourceString sHelpBands("uconfig.shelpbands",
                           "The strength bands of %s, %s and the window: %s. %s estimates with zxcvbn, as "
                           "keepassxc-cli estimate does, but its bands are its own.");
TResourceString sHelpHelp("uconfig.shelphelp", "%s, %s - print this help.");
TResourceString sHelpVersion("uconfig.shelpversion", "%s, %s - print the version.");
TResourceString sHelpLanguage("uconfig.shelplanguage",
                              "%s <code> - the language of this run, such as de; it may stand anywhere.");
TResourceString sHelpFileDash("uconfig.shelpfiledash", "%s is the same as %s.");
TResourceString sHelpWindowsPrograms("uconfig.shelpwindowsprograms",
                                     "%s opens no console window; %s is the program for the command line.");
TResourceString sUseConsoleProgram("uconfig.suseconsoleprogram",
                                    "The console does not wait for %s, so its output and exit status would be "
                                    "lost: type %s (the console program %s) instead.");
TResourceString sHelpOptions("uconfig.shelpoptions",
                             "Options after a switch change that run only and are never saved; what they do not "
                             "give comes from the saved settings (or the profile):");
TResourceString sHelpExitStatus("uconfig.shelpexitstatus", "Exit status:");
TResourceString sHelpExitDone("uconfig.shelpexitdone", "done");
TResourceString sHelpExitFault("uconfig.shelpexitfault",
                               "a fault while running: a file, the display, password rules that no password meets");
TResourceString sHelpExitBadCommandLine("uconfig.shelpexitbadcommandline",
                                        "a bad command line: an unknown option or value, an unknown word list, "
                                        "profile or site, password rules that do not parse");
TResourceString sHelpTemplates("uconfig.shelptemplates", "Format templates (%s):");
// Takes six arguments in two groups of three: the length option, the template and the resulting
// shape.
TResourceString sHelpTemplateSyntax(
    "uconfig.shelptemplatesyntax",
    "A run of digits is a group of that many characters; a * is a group that shares with the other stars what "
    "the fixed groups leave; every other character stands as it is written, and there is no escape. With %s, "
    "%s gives %s; with %s, %s gives %s. The literals are not drawn: only the grouped characters count for the "
    "strength.");
TResourceString sHelpExamples("uconfig.shelpexamples", "Examples:");
// The bits in this and the next two example texts are fixed words, not computed, so a change to
// the commands in Examples or to the default character set or word list needs new figures here.
TResourceString sHelpExampleCharacters("uconfig.shelpexamplecharacters",
                                       "five passwords of 20 letters and digits (114 bits each)");
TResourceString sHelpExampleWords("uconfig.shelpexamplewords",
                                  "a passphrase of seven capitalised words of the English list (90 bits)");
TResourceString sHelpExampleRules("uconfig.shelpexamplerules",
                                  "a password of 24 characters that these rules accept (122 bits)");
TResourceString sHelpExampleSite("uconfig.shelpexamplesite",
                                 "a password that a website's listed rules accept, onto the clipboard");
TResourceString sHelpExampleCheck("uconfig.shelpexamplecheck", "how strong the passwords of a file are");

// One paragraph per text, wrapped, its first line indented by First and the others by Indent.
void AddParagraph(QStringList& Lines, const QString& Text, int Width, int First = 0, int Indent = 4)
{
    // Wraps for the deeper indent, so the first line keeps within Width too as long as First is
    // not larger than Indent, which holds for the calls below. With Width 80, First 2 and Indent 6
    // the text gets 74 columns: the first line ends at column 76 at the latest, the others at 80,
    // unless a single word is longer.
    const QStringList Wrapped = WrapText(Text, Width - Indent);
    // An empty Text still gives one line, because WrapText returns one empty string for it.
    for (qsizetype I = 0; I < Wrapped.size(); ++I)
        Lines.append(QString(I == 0 ? First : Indent, u' ') + Wrapped[I]);
}
} // namespace

QString FullCommandLineHelp(int Width)
{
    const QString Program = QLatin1String(Config::ExecutableName);
    QStringList Lines;
    // Reads "--file <filename> | --stdout | --clipboard | --strength | --check". The blanks around
    // the bars are what lets WrapText break this long usage line on a narrow terminal.
    const QString Switches = QStringList{LongOptionName("file") + QStringLiteral(" <") + sHelpFileName.Text() + u'>',
                                         LongOptionName("stdout"), LongOptionName("clipboard"),
                                         LongOptionName("strength"), LongOptionName("check")}
                                 .join(QStringLiteral(" | "));
    Lines.append(sHelpUsage.Text());
    AddParagraph(Lines, Program + u' ' + Switches + u' ' + sHelpUsageBatch.Text(), Width, 2, 6);
    // Handed over as an argument, so these literal option names stay out of the text that carries
    // the sentence.
    const QString QtOptions = QStringLiteral("-platform, -style, -reverse, -qwindowgeometry, -display");
    AddParagraph(Lines,
                 Program + QStringLiteral(" [") + LongOptionName("LANG") + QStringLiteral(" <code>] ") +
                     FormatMessage(sHelpUsageWindow.Text(), {QtOptions}),
                 Width, 2, 6);
    Lines.append(QString());
    // The lines are split apart first because WrapText breaks at blanks alone and would treat a CR
    // LF as part of a word. The empty line after the heading survives as an empty paragraph, but
    // blanks at the start of a line are lost, since WrapText drops them.
    for (const QString& Line : CommandLineHelp().split(QStringLiteral("\r\n")))
        AddParagraph(Lines, Line, Width);
    // The arguments stand in the order of the %s places of their text, and the paragraphs in the
    // order they are printed. StrengthBandsText supplies the bands, so the help does not hold a
    // second copy of their limits.
    const QStringList Paragraphs{
        FormatMessage(sHelpStdout.Text(), {LongOptionName("stdout")}),
        FormatMessage(sHelpFileDash.Text(), {LongOptionName("file") + QStringLiteral(" -"), LongOptionName("stdout")}),
        FormatMessage(sHelpStrength.Text(), {LongOptionName("strength")}),
        FormatMessage(sHelpCheck.Text(), {LongOptionName("check"), LongOptionName("rules"), LongOptionName("site")}),
        FormatMessage(sHelpBands.Text(), {LongOptionName("strength"), LongOptionName("check"), StrengthBandsText(),
                                          LongOptionName("check")}),
        FormatMessage(sHelpHelp.Text(), {LongOptionName("help"), QStringLiteral("-h")}),
        FormatMessage(sHelpVersion.Text(), {LongOptionName("version"), QStringLiteral("-V")}),
        FormatMessage(sHelpLanguage.Text(), {LongOptionName("LANG")})};
    for (const QString& Paragraph : Paragraphs)
        AddParagraph(Lines, Paragraph, Width);
#ifdef Q_OS_WIN
    AddParagraph(Lines,
                 FormatMessage(sHelpWindowsPrograms.Text(), {QStringLiteral("vornak.exe"), QStringLiteral("vornak.com")}),
                 Width);
#endif
    Lines.append(QString());
    AddParagraph(Lines, sHelpOptions.Text(), Width, 0, 0);
    // Appended directly: AddParagraph would collapse the runs of blanks that align the columns.
    Lines.append(RunOptionsHelp(Width));
    Lines.append(QString());
    Lines.append(sHelpExitStatus.Text());
    // With terms of one character the texts start after five columns: an indent of 2, the term,
    // and a gap of 2, as in "  0  done".
    Lines.append(AlignedColumns({{QStringLiteral("0"), sHelpExitDone.Text()},
                                 {QStringLiteral("1"), sHelpExitFault.Text()},
                                 {QStringLiteral("2"), sHelpExitBadCommandLine.Text()}},
                                Width));
    Lines.append(QString());
    Lines.append(FormatMessage(sHelpTemplates.Text(), {LongOptionName("format")}));
    // Both examples have to add up, because the length counts the grouped characters and not the
    // literals. For 4-*-4 at length 16 the fixed groups take 8, which leaves the star the 8
    // letters "efghijkl"; for {8-4-4-4-12} the groups sum to exactly 32.
    AddParagraph(
        Lines,
        FormatMessage(sHelpTemplateSyntax.Text(),
                      {LongOptionName("length") + QStringLiteral(" 16"), QStringLiteral("4-*-4"),
                       QStringLiteral("abcd-efghijkl-mnop"), LongOptionName("length") + QStringLiteral(" 32"),
                       QStringLiteral("{8-4-4-4-12}"), QStringLiteral("{abcdefgh-ijkl-mnop-qrst-uvwxyz012345}")}),
        Width, 2, 2);
    Lines.append(QString());
    Lines.append(sHelpExamples.Text());
    // Commands are wrapped like prose, so a long one may break inside its quotes: the one with
    // --rules has 96 characters and takes two lines even at a Width of 100, where 94 are left
    // beside the indent.
    const QList<std::pair<QString, QString>> Examples{
        {Program + QStringLiteral(" --stdout -N 5 -L 20"), sHelpExampleCharacters.Text()},
        {Program + QStringLiteral(" --stdout -W 7 -C capitalize -w English"), sHelpExampleWords.Text()},
        {Program + QStringLiteral(
                       " --stdout -L 24 --rules \"minlength: 20; required: upper; required: digit; required: [-_#]\""),
         sHelpExampleRules.Text()},
        {Program + QStringLiteral(" --clipboard --site https://www.apple.com/account"), sHelpExampleSite.Text()},
        {Program + QStringLiteral(" --check < passwords.txt"), sHelpExampleCheck.Text()}};
    // The explanation starts at column 6, where the continuation lines of its command also start,
    // so that the command's first line at column 2 stands out.
    for (const auto& [Command, Text] : Examples) {
        AddParagraph(Lines, Command, Width, 2, 6);
        AddParagraph(Lines, Text, Width, 6, 6);
    }
    // The join puts CR LF between lines and none after the last one, so a caller that prints the
    // help has to end it itself.
    return Lines.join(QStringLiteral("\r\n"));
}

#ifdef Q_OS_WIN
QString ConsoleProgramHint()
{
    // The argument order follows the sentence: the program that was started, the word to type, and
    // the file which that word stands for.
    return FormatMessage(sUseConsoleProgram.Text(),
                         {QStringLiteral("vornak.exe"), QStringLiteral("vornak"), QStringLiteral("vornak.com")});
}
#endif
