// SPDX-License-Identifier: GPL-3.0-or-later
// Questions that wait for an answer: a line of text, or yes or no. Tests answer them through one
// seam instead of a modal dialog.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The text the user entered, or none when the dialog was cancelled.
std::optional<QString> AskText(QWidget* Parent, const QString& Title, const QString& Label, const QString& Text);
bool AskYesNo(QWidget* Parent, const QString& Title, const QString& Question);

// While installed, the answers come from here (each gets the label or question); returns the previous ones.
struct TPromptAnswers
{
    std::function<std::optional<QString>(const QString& Label, const QString& Text)> Text;
    std::function<bool(const QString& Question)> YesNo;
};
TPromptAnswers SetPromptAnswers(TPromptAnswers Answers);
