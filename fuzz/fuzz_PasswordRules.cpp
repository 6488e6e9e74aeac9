// SPDX-License-Identifier: GPL-3.0-or-later
// A rule text from arbitrary bytes: the parser either names a mistake or gives a rule; a rule
// that leaves passwords gives ones that comply, at a short and a long length.
#include "FuzzSupport.h"
#include "base/uError.h"
#include "generator/uRuleGenerator.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const TFuzzRandom Random(Data, Size);
    TPasswordRules Rules;
    try {
        Rules = ParsePasswordRules(Text);
    } catch (const EVornakError& Error) {
        FuzzCheck(!Error.Message().isEmpty(), "a parse error has a message");
        return 0;
    }
    FuzzCheck(!Rules.Allowed.IsEmpty(), "a parsed rule allows some character");
    for (const int ChosenLength : {3, 40}) {
        TPwdGenRules Gen;
        Gen.SetRules(Rules);
        Gen.SetPasswordLength(ChosenLength);
        try {
            Gen.Prepare();
        } catch (const EVornakError&) {
            continue;
        }
        const TRuleSpace& Space = Gen.Counter().Space();
        const QString Password = Gen.Generate();
        FuzzCheck(Password.size() == Space.Length, "the password has the length in use");
        for (const QChar Character : Password)
            FuzzCheck(Rules.Allowed.Contains(Character), "every character is allowed");
        for (const TCharSet& Required : Rules.Required)
            FuzzCheck(std::any_of(Password.begin(), Password.end(), [&](QChar C) { return Required.Contains(C); }),
                      "every demand is met");
    }
    return 0;
}
