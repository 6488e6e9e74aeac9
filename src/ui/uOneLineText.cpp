// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uOneLineText.h"

#include "base/uTextUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {
bool BreaksTheLine(QChar Char)
{
    return IsLineBreak(Char.unicode());
}

// A line edit lets its validator rewrite the text of every change (typed, pasted, dropped or
// set), so this one place covers them all; the cursor keeps its place among what remains.
class TOneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& Input, int& Position) const override
    {
        const qsizetype Before = std::min<qsizetype>(Position, Input.size());
        Position -= int(std::count_if(Input.cbegin(), Input.cbegin() + Before, BreaksTheLine));
        Input.removeIf(BreaksTheLine);
        return Acceptable;
    }
};
} // namespace

void KeepOnOneLine(QLineEdit* Edit)
{
    Edit->setValidator(new TOneLineValidator(Edit));
}

void KeepOnOneLine(QComboBox* Box)
{
    Box->setValidator(new TOneLineValidator(Box));
}
