// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/uTranslationKit.h"

#include "base/uConfig.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {
const QString CaptionProperty = QStringLiteral("Caption");
const QString HintProperty = QStringLiteral("Hint");

TLanguageSourcesProvider& SourcesProvider()
{
    static TLanguageSourcesProvider Provider;
    return Provider;
}

// The slots of the two installed translators; they live until RemoveTranslators or the end of the process.
std::unique_ptr<TTranslator>& WindowTranslatorSlot()
{
    static std::unique_ptr<TTranslator> Slot;
    return Slot;
}

TWindowObserver& WindowObserver()
{
    static TWindowObserver Observer;
    return Observer;
}

std::unique_ptr<TToolkitTranslator>& ToolkitTranslatorSlot()
{
    static std::unique_ptr<TToolkitTranslator> Slot;
    return Slot;
}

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
    Action->setText(QString());
    const QString ToolTip = Action->toolTip();
    Action->setText(Text);
    return ToolTip;
}

// A page of a tab widget shows its caption and hint on its tab.
QTabWidget* TabWidgetOfPage(QWidget* Widget)
{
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
        VisitText(
            Widget, CaptionProperty, Tabs->tabText(Tabs->indexOf(Widget)),
            [Tabs, Widget](const QString& T) { Tabs->setTabText(Tabs->indexOf(Widget), T); }, Visitor);
    }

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
    for (QObject* Child : Parent->children()) {
        auto* Widget = qobject_cast<QWidget*>(Child);
        // A dialog is a window of its own; a popup menu belongs to the window's menus.
        if (Widget && Widget->isWindow() && !qobject_cast<QMenu*>(Widget))
            continue;
        // Qt's inner parts (qt_...) show Qt's texts, which the toolkit translator handles.
        const QString Name = Child->objectName();
        if (!Name.isEmpty() && !Name.startsWith(QLatin1String("qt_")))
            VisitComponent(Child, false, Visitor);
        VisitChildren(Child, Visitor);
    }
}
} // namespace

TLanguageSources ProcessLanguageSources()
{
    TLanguageSources Sources;
    if (QCoreApplication::instance())
        Sources.Arguments = QCoreApplication::arguments().mid(1);
    Sources.LangVariable = qEnvironmentVariable("LANG");
    const QLocale Locale = QLocale::system();
    if (Locale.language() == QLocale::C || Locale.language() == QLocale::AnyLanguage) {
        Sources.LocaleCode = QStringLiteral("en");
        Sources.LocaleID = QStringLiteral("en_US");
    } else {
        Sources.LocaleCode = QLocale::languageToCode(Locale.language());
        const QString Country = QLocale::territoryToCode(Locale.territory());
        Sources.LocaleID = Country.isEmpty() ? Sources.LocaleCode : Sources.LocaleCode + u'_' + Country;
    }
    return Sources;
}

TLanguageSourcesProvider SetLanguageSourcesProvider(TLanguageSourcesProvider Provider)
{
    return std::exchange(SourcesProvider(), std::move(Provider));
}

bool DetectLanguageID(const TLanguageSources& Sources, QString& LanguageID, QString& LanguageCode)
{
    LanguageID.clear();
    LanguageCode.clear();
    const QString Switch = OptionPrefix() + QLatin1String("LANG");
    const QString SwitchWithValue = Switch + u'=';
    const QStringList& Arguments = Sources.Arguments;
    // The whole line is walked: a later switch overrides an earlier one.
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        if (StartsText(SwitchWithValue, Arguments[I]))
            LanguageID = Arguments[I].mid(SwitchWithValue.size());
        else if (SameText(Arguments[I], Switch) && I + 1 < Arguments.size())
            LanguageID = Arguments[++I];
    }
    if (LanguageID.isEmpty())
        LanguageID = Sources.LangVariable;
    if (LanguageID.isEmpty()) {
        LanguageID = Sources.LocaleID;
        LanguageCode = Sources.LocaleCode;
    }
    return !LanguageID.isEmpty() || !LanguageCode.isEmpty();
}

bool DetectLanguageID(QString& LanguageID, QString& LanguageCode)
{
    const TLanguageSourcesProvider& Provider = SourcesProvider();
    return DetectLanguageID(Provider ? Provider() : ProcessLanguageSources(), LanguageID, LanguageCode);
}

void TranslateResourceStrings(const TPOFile& POFile, const QString& UnitName)
{
    const QString UnitPrefix = UnitName + u'.';
    for (TResourceString* String : AllResourceStrings()) {
        const QString Identifier = String->Identifier();
        if (!UnitName.isEmpty() && !StartsText(UnitPrefix, Identifier))
            continue;
        const QString Text = POFile.Translate(Identifier, String->DefaultText());
        if (!Text.isEmpty())
            String->SetText(Text);
    }
}

bool InstallTranslator(const QString& FileName)
{
    auto POFile = std::make_unique<TPOFile>();
    if (!POFile->LoadFromFile(FileName))
        return false;
    WindowTranslatorSlot().reset();
    TranslateResourceStrings(*POFile);
    WindowTranslatorSlot() = std::make_unique<TTranslator>(std::move(POFile));
    return true;
}

bool TranslateUnitStrings(const QString& UnitName, const QString& FileName)
{
    TPOFile POFile;
    if (!POFile.LoadFromFile(FileName))
        return false;
    TranslateResourceStrings(POFile, UnitName);
    if (SameText(UnitName, QString::fromLatin1(ToolkitUnitName))) {
        auto& Slot = ToolkitTranslatorSlot();
        Slot = std::make_unique<TToolkitTranslator>(std::move(POFile));
        QCoreApplication::installTranslator(Slot.get());
    }
    return true;
}

void RemoveTranslators()
{
    WindowTranslatorSlot().reset();
    ToolkitTranslatorSlot().reset(); // a QTranslator takes itself out of the application
}

QString TranslationKey(const QObject* Window, const QObject* Component, const QString& PropertyName)
{
    if (!Window || !Component || (!SameText(PropertyName, CaptionProperty) && !SameText(PropertyName, HintProperty)))
        return QString();
    QString Key = QString::fromLatin1(Window->metaObject()->className()) + u'.';
    if (Component != Window) {
        if (Component->objectName().isEmpty())
            return QString();
        Key += Component->objectName() + u'.';
    }
    return AsciiUpperCase(Key + PropertyName);
}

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

TTranslator::TTranslator(std::unique_ptr<TPOFile> POFile) : FPOFile(std::move(POFile)) {}

TTranslator::~TTranslator() = default;

void TTranslator::TranslateProperty(const QObject* Window, const QObject* Component, const QString& PropertyName,
                                    QString& Content) const
{
    if (!FPOFile)
        return;
    const QString Key = TranslationKey(Window, Component, PropertyName);
    if (Key.isEmpty())
        return;
    const QString Result = FPOFile->Translate(Key, Content);
    if (!Result.isEmpty())
        Content = Result;
}

void TTranslator::TranslateWindow(QWidget* Window) const
{
    ForEachTranslatableText(Window, [this, Window](QObject* Component, const QString& PropertyName, QString& Text) {
        TranslateProperty(Window, Component, PropertyName, Text);
    });
}

const TTranslator* InstalledTranslator()
{
    return WindowTranslatorSlot().get();
}

void TranslateWindow(QWidget* Window)
{
    if (const TWindowObserver& Observer = WindowObserver())
        Observer(Window);
    if (const TTranslator* Translator = InstalledTranslator())
        Translator->TranslateWindow(Window);
}

TWindowObserver SetTranslateWindowObserver(TWindowObserver Observer)
{
    return std::exchange(WindowObserver(), std::move(Observer));
}

TToolkitTranslator::TToolkitTranslator(TPOFile POFile, QObject* Parent)
    : QTranslator(Parent), FPOFile(std::move(POFile))
{
}

QString TToolkitTranslator::translate(const char* Context, const char* SourceText, const char* Disambiguation,
                                      int N) const
{
    Q_UNUSED(Disambiguation);
    Q_UNUSED(N);
    return FPOFile.TranslateInContext(QString::fromUtf8(Context), QString::fromUtf8(SourceText));
}

bool TToolkitTranslator::isEmpty() const
{
    return FPOFile.Entries().empty();
}
