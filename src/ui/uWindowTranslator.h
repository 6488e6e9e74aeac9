// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over a window's translatable texts, and the translation of a freshly built window by
// the installed window translator (i18n/uTranslationKit.h).
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QObject;
class QWidget;

// The translatable texts of a window: Caption (label and button text, group box title, window title,
// tab text, action text, menu title) and Hint (tool tip) of the window and of every named object on it.
// Windows of their own (dialogs) are left out: they are translated under their own class. The
// visitor may change Text; the change is written back. Empty texts are not visited.
using TTextVisitor = std::function<void(QObject* Component, const QString& PropertyName, QString& Text)>;
void ForEachTranslatableText(QWidget* Window, const TTextVisitor& Visitor);

struct TTranslatableText
{
    QString Key;
    QString Text;
};
// What a translator of this window needs: its keys with the English texts, in walking order.
QList<TTranslatableText> ListTranslatableTexts(QWidget* Window);

// Every window calls this right after building its widgets; nothing happens without a translation.
void TranslateWindow(QWidget* Window);
// Tool and test seam: while an observer is installed, TranslateWindow hands it every window first,
// with the texts the translator is about to see. Returns the previous observer.
using TWindowObserver = std::function<void(QWidget* Window)>;
TWindowObserver SetTranslateWindowObserver(TWindowObserver Observer);
