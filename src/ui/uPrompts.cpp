// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPrompts.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {
// Asks through a modal Qt dialog unless an answer function is installed for that kind of question,
// which then replies instead. Both questions and SetPromptAnswers share this one static set,
// created on first use.
TPromptAnswers& Answers()
{
    static TPromptAnswers Current;
    return Current;
}
} // namespace

std::optional<QString> AskText(QWidget* Parent, const QString& Title, const QString& Label, const QString& Text)
{
    if (Answers().Text)
        return Answers().Text(Label, Text);
    bool Accepted = false;
    const QString Answer = QInputDialog::getText(Parent, Title, Label, QLineEdit::Normal, Text, &Accepted);
    return Accepted ? std::optional<QString>(Answer) : std::nullopt;
}

bool AskYesNo(QWidget* Parent, const QString& Title, const QString& Question)
{
    if (Answers().YesNo)
        return Answers().YesNo(Question);
    // No is the default button, so pressing Enter at once does not confirm.
    return QMessageBox::question(Parent, Title, Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

TPromptAnswers SetPromptAnswers(TPromptAnswers NewAnswers)
{
    TPromptAnswers Previous = std::move(Answers());
    Answers() = std::move(NewAnswers);
    return Previous;
}
