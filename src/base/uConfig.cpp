// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConfig.h"

#include "base/uFormat.h"

// Builds the short help on the two generating switches and defines the prefix of long option
// names. FullCommandLineHelp embeds this text in the longer one.
TResourceString sCommandLineParameters("uconfig.scommandlineparameters", "Command line parameters:");
TResourceString sCommandLineHelp_GenerateToFile(
    "uconfig.scommandlinehelp_generatetofile", "%s <filename> - generate passwords and store them in the specified file.");
TResourceString sCommandLineHelp_GenerateToClipboard("uconfig.scommandlinehelp_generatetoclipboard",
                                                     "%s - generate passwords and copy them into the clipboard.");

QString OptionPrefix()
{
    const QChar OptionChar = u'-';
    // The count comes first in this constructor: two dashes. LongOptionName and NegatedOptionName
    // build on this prefix too.
    return QString(2, OptionChar);
}

QString CommandLineHelp()
{
    const QString P = OptionPrefix();
    const QString CrLf = QStringLiteral("\r\n");
    // FullCommandLineHelp splits this at CR LF, so the separators must stay exactly that; the
    // doubled one becomes the blank line under the heading.
    return sCommandLineParameters.Text() + CrLf + CrLf +
           FormatMessage(sCommandLineHelp_GenerateToFile.Text(), {P + QLatin1String("file")}) + CrLf +
           FormatMessage(sCommandLineHelp_GenerateToClipboard.Text(), {P + QLatin1String("clipboard")});
}
