// SPDX-License-Identifier: GPL-3.0-or-later
// The Storage.ini template: ExpandStorageTokens, then ExpandEnvironmentVariables, each against a
// plain reference that edits the UTF-8 text in place as the expansion rules read. The working
// folder, the home folder and some variables hold "#" and "%", so inserted values contain
// tokens and variables of their own, which the search start rules must step over correctly.
#include "FuzzSupport.h"
#include "storage/uStorage.h"

#include <QDir>
#include <cstdint>

namespace {
const QString Vendor = QStringLiteral("Orvane");
const QString Application = QStringLiteral("Vornak");

QByteArray ReferenceTokens(const QByteArray& Template)
{
    QByteArray Result = Template;
    qsizetype Start = 0;
    for (;;) {
        const qsizetype P = Result.indexOf('#', Start);
        if (P < 0)
            break;
        const qsizetype Q = Result.indexOf('#', P + 1);
        if (Q < 0)
            break;
        const qsizetype Length = Q + 1 - P;
        const QByteArray Value =
            ExpandStorageToken(QString::fromUtf8(Result.mid(P, Length)), Vendor, Application).toUtf8();
        if (Value.isEmpty()) {
            Start += Length;
        } else {
            Result.replace(P, Length, Value);
            Start += Value.size();
        }
    }
    return Result;
}

QByteArray ReferenceVariables(const QByteArray& Template)
{
    QByteArray Result = Template;
    qsizetype A = Result.indexOf('%');
    while (A >= 0) {
        const qsizetype B = Result.indexOf('%', A + 1);
        if (B < 0)
            break;
        const QByteArray Name = Result.mid(A + 1, B - A - 1);
        QByteArray Value;
        if (!Name.isEmpty() && !Name.contains('\0') && !Name.contains('='))
            Value = qEnvironmentVariable(Name.constData()).toUtf8();
        if (!Value.isEmpty()) {
            Result.replace(A, B - A + 1, Value);
            A = Result.indexOf('%', A + Value.size());
        } else {
            A = Result.indexOf('%', B + 1);
        }
    }
    return Result;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString Root = FuzzScratchFolder();
    const QString Working = Root + QStringLiteral("/w#APPNAME#%VF_A%#x");
    const QString Home = Root + QStringLiteral("/h#USER#%HOME%");
    if (!QDir().mkpath(Working) || !QDir().mkpath(Home) || !QDir::setCurrent(Working))
        std::abort();
    qputenv("HOME", Home.toUtf8());
    qputenv("VF_A", "%VF_B%#APPDIR#");
    qputenv("VF_B", "\xC3\xA9%");
    qputenv("VF_P", "%");
    qputenv("VF_EMPTY", "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QString Template = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const QString Tokens = ExpandStorageTokens(Template, Vendor, Application);
    FuzzCheck(Tokens.toUtf8() == ReferenceTokens(Template.toUtf8()), "ExpandStorageTokens equals the reference");
    const QString Variables = ExpandEnvironmentVariables(Tokens);
    FuzzCheck(Variables.toUtf8() == ReferenceVariables(Tokens.toUtf8()),
              "ExpandEnvironmentVariables equals the reference");
    return 0;
}
