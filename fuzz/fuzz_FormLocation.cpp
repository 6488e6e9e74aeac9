// SPDX-License-Identifier: GPL-3.0-or-later
// The placement text of section Location: any text parses, the text written for it has the one or
// six pieces of the written form, and parsing that text again gives the same text.
#include "FuzzSupport.h"
#include "storage/uFormLocation.h"

#include <QRegularExpression>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    static const QRegularExpression WrittenForm(QStringLiteral("\\A[01](,-?(0|[1-9][0-9]*)){5}\\z|\\A[01]\\z"));
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));

    TFormLocation First;
    First.SetAsString(Text);
    const QString Written = First.AsString();
    FuzzCheck(WrittenForm.match(Written).hasMatch(), "the written text is one or six pieces");
    FuzzCheck(First.Remember == (Text.section(u',', 0, 0) == QLatin1String("1")), "remember is a first piece of 1");
    FuzzCheck(First.Valid == (Written.size() > 1), "six pieces exactly when valid");

    TFormLocation Second;
    Second.SetAsString(Written);
    FuzzCheck(Second.AsString() == Written, "the written text parses to the same text");
    return 0;
}
