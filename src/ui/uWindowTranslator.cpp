// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uWindowTranslator.h"

#include "i18n/uTranslationKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {
// The observer lives in a function-local static, made on the first call and empty until one is
// set. It is returned by reference so that SetTranslateWindowObserver can replace it in place.
TWindowObserver& WindowObserver()
{
    static TWindowObserver Observer;
    return Observer;
}

// Visitor works on a copy, and Assign runs only when that copy changed, so a visitor that merely
// reads causes no setter calls.
void VisitText(QObject* Component, const QString& PropertyName, const QString& Text,
               const std::function<void(const QString&)>& Assign, const TTextVisitor& Visitor)
{
    // An empty text is no text to translate (and never a layout's stored text).
    if (Text.isEmpty())
        return;
    QString Content = Text;
    Visitor(Component, PropertyName, Content);
    if (Content != Text)
        Assign(Content);
}

// QAction::toolTip() falls back to the action's text; only a tool tip set on purpose is a Hint.
// With the text cleared for a moment the fallback is empty, so what remains was set.
QString ExplicitToolTip(QAction* Action)
{
    const QString Text = Action->text();
    // For an action "&Save" without a tip of its own, toolTip() would give "Save"; with the text
    // cleared it gives an empty string, which VisitText then skips. The text must be read before
    // this and put back after.
    Action->setText(QString());
    const QString ToolTip = Action->toolTip();
    Action->setText(Text);
    return ToolTip;
}

// A page of a tab widget shows its caption and hint on its tab.
QTabWidget* TabWidgetOfPage(QWidget* Widget)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. A page of a plain stacked widget ends with null here.
    QWidget* Stack = Widget->parentWidget();
    if (!qobject_cast<QStackedWidget*>(Stack))
        return nullptr;
    auto* Tabs = qobject_cast<QTabWidget*>(Stack->parentWidget());
    return Tabs && Tabs->indexOf(Widget) >= 0 ? Tabs : nullptr;
}

void VisitComponent(QObject* Object, bool IsWindow, const TTextVisitor& Visitor)
{
    if (auto* Action = qobject_cast<QAction*>(Object)) {
        const QString Hint = ExplicitToolTip(Action);
        VisitText(
            Action, CaptionProperty, Action->text(), [Action](const QString& T) { Action->setText(T); }, Visitor);
        VisitText(
            Action, HintProperty, Hint, [Action](const QString& T) { Action->setToolTip(T); }, Visitor);
        return;
    }
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (!Widget)
        return;

    QTabWidget* Tabs = IsWindow ? nullptr : TabWidgetOfPage(Widget);
    // The order of the cases matters. A window gives its title whatever its class, and a tab page
    // that is itself a label or group box gives its own text as Caption, not the tab's.
    if (IsWindow) {
        VisitText(
            Widget, CaptionProperty, Widget->windowTitle(), [Widget](const QString& T) { Widget->setWindowTitle(T); },
            Visitor);
    } else if (auto* Label = qobject_cast<QLabel*>(Widget)) {
        VisitText(
            Label, CaptionProperty, Label->text(), [Label](const QString& T) { Label->setText(T); }, Visitor);
    } else if (auto* Button = qobject_cast<QAbstractButton*>(Widget)) {
        VisitText(
            Button, CaptionProperty, Button->text(), [Button](const QString& T) { Button->setText(T); }, Visitor);
    } else if (auto* Group = qobject_cast<QGroupBox*>(Widget)) {
        VisitText(
            Group, CaptionProperty, Group->title(), [Group](const QString& T) { Group->setTitle(T); }, Visitor);
    } else if (auto* Menu = qobject_cast<QMenu*>(Widget)) {
        VisitText(
            Menu, CaptionProperty, Menu->title(), [Menu](const QString& T) { Menu->setTitle(T); }, Visitor);
    } else if (Tabs) {
        // The index is looked up again when writing, because the visitor runs between reading and
        // assigning.
        VisitText(
            Widget, CaptionProperty, Tabs->tabText(Tabs->indexOf(Widget)),
            [Tabs, Widget](const QString& T) { Tabs->setTabText(Tabs->indexOf(Widget), T); }, Visitor);
    }

    // Independent of the caption chosen above: for a tab page the tab's tip is the Hint, and the
    // page's own tool tip is not visited.
    if (Tabs)
        VisitText(
            Widget, HintProperty, Tabs->tabToolTip(Tabs->indexOf(Widget)),
            [Tabs, Widget](const QString& T) { Tabs->setTabToolTip(Tabs->indexOf(Widget), T); }, Visitor);
    else
        VisitText(
            Widget, HintProperty, Widget->toolTip(), [Widget](const QString& T) { Widget->setToolTip(T); }, Visitor);
}

void VisitChildren(QObject* Parent, const TTextVisitor& Visitor)
{
    // The loop runs over the live child list, so a visitor must not add or delete objects in the
    // window.
    for (QObject* Child : Parent->children()) {
        auto* Widget = qobject_cast<QWidget*>(Child);
        // A dialog is a window of its own; a popup menu belongs to the window's menus.
        if (Widget && Widget->isWindow() && !qobject_cast<QMenu*>(Widget))
            continue;
        // Qt's inner parts (qt_...) show Qt's texts, which the toolkit translator handles.
        const QString Name = Child->objectName();
        if (!Name.isEmpty() && !Name.startsWith(QLatin1String("qt_")))
            VisitComponent(Child, false, Visitor);
        // Descends below unnamed and qt_ objects too: the pages of a tab widget sit under its
        // inner qt_ stack and would otherwise be missed.
        VisitChildren(Child, Visitor);
    }
}
} // namespace

// Window must not be null. It is visited first, and needs no object name, unlike the objects on
// it.
void ForEachTranslatableText(QWidget* Window, const TTextVisitor& Visitor)
{
    VisitComponent(Window, true, Visitor);
    VisitChildren(Window, Visitor);
}

QList<TTranslatableText> ListTranslatableTexts(QWidget* Window)
{
    QList<TTranslatableText> Texts;
    ForEachTranslatableText(Window, [&](QObject* Component, const QString& PropertyName, QString& Text) {
        Texts.append({TranslationKey(Window, Component, PropertyName), Text});
    });
    return Texts;
}

void TranslateWindow(QWidget* Window)
{
    // Runs with or without a translator. Observer refers to the stored function itself, so it must
    // not install another one while it runs.
    if (const TWindowObserver& Observer = WindowObserver())
        Observer(Window);
    if (const TTranslator* Translator = InstalledTranslator())
        ForEachTranslatableText(Window,
                                [Translator, Window](QObject* Component, const QString& PropertyName, QString& Text) {
                                    Translator->TranslateProperty(Window, Component, PropertyName, Text);
                                });
}

// Handing back the previous observer lets a caller restore it later; an empty function switches
// observing off.
TWindowObserver SetTranslateWindowObserver(TWindowObserver Observer)
{
    return std::exchange(WindowObserver(), std::move(Observer));
}
