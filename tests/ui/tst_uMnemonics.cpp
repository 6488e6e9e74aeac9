// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemonics: the free letters of a data-made menu, F10 and Alt+F on the real window, and, in
// every shipped language, one mnemonic on every menu, item, tab, label and check box, unique
// within its menu or window.
#include "ui/uMnemonics.h"

#include "support/ShippedWindows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

namespace {
// Writes a separator as "-", the same sign the data rows use to ask for one, so that both lists
// compare directly.
QStringList ItemTexts(const QMenu& Menu)
{
    QStringList Texts;
    for (const QAction* Item : Menu.actions())
        Texts << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
    return Texts;
}

// Collects the mnemonics of one scope and what lacks one or repeats one.
class TScope
{
public:
    explicit TScope(QString Name) : FName(std::move(Name)) {}

    // The key sequence is Alt plus the marked letter. With "&File" added first, "&Format" gives
    // Alt+F again and is reported with both texts; the first text keeps the letter.
    void Add(const QString& What, const QString& Text)
    {
        const QKeySequence Mnemonic = QKeySequence::mnemonic(Text);
        if (Mnemonic.isEmpty())
            Faults << FName + QLatin1String(": no mnemonic in ") + What + QLatin1String(" \"") + Text + u'"';
        else if (FTaken.contains(Mnemonic))
            Faults << FName + QLatin1String(": ") + Mnemonic.toString() + QLatin1String(" twice, \"") +
                          FTaken[Mnemonic] + QLatin1String("\" and \"") + Text + u'"';
        else
            FTaken.insert(Mnemonic, Text);
    }

    QStringList Faults;

private:
    QString FName;
    // Keeps the text along with the key, so that a clash can name both sides.
    QHash<QKeySequence, QString> FTaken;
};

// The texts of a window that Alt+letter reaches while it shows, with the tab widget's page shown.
void AddWindowTexts(QWidget* Window, TScope& Scope)
{
    if (auto* Bar = Window->findChild<QMenuBar*>())
        for (const QAction* Menu : Bar->actions())
            Scope.Add(QStringLiteral("menu"), Menu->text());
    // All tabs are added whichever page is shown, since the tab bar stays reachable from each
    // page.
    for (const QTabBar* Tabs : Window->findChildren<QTabBar*>())
        for (int Tab = 0; Tab < Tabs->count(); ++Tab)
            Scope.Add(QStringLiteral("tab"), Tabs->tabText(Tab));
    QSet<const QWidget*> Labelled;
    // A label's mnemonic moves the focus to its buddy, so a label without one needs none.
    // isVisibleTo() also works for a window not yet shown, and leaves out controls on the tab
    // pages behind the current one.
    for (const QLabel* Label : Window->findChildren<QLabel*>())
        if (Label->buddy() && Label->isVisibleTo(Window)) {
            Scope.Add(Label->objectName(), Label->text());
            Labelled.insert(Label->buddy());
        }
    // A check box whose text is a sample (" abcdef...") is reached through its label.
    for (const QAbstractButton* Button : Window->findChildren<QAbstractButton*>())
        if (Button->isVisibleTo(Window) && !Labelled.contains(Button) && !Button->text().isEmpty() &&
            !Button->objectName().startsWith(QLatin1String("qt_")))
            Scope.Add(Button->objectName(), Button->text());
}
} // namespace

class tst_uMnemonics : public QObject
{
    Q_OBJECT

private slots:
    void AddMissingMnemonics_GivesFreeLetters_data()
    {
        QTest::addColumn<QStringList>("Items");
        QTest::addColumn<QStringList>("Expected");
        // Deutsch takes D, so Dansk moves on to its next free letter, a.
        QTest::newRow("word starts first") << QStringList{"Original (English)", "-", "Deutsch", "Dansk"}
                                           << QStringList{"&Original (English)", "-", "&Deutsch", "D&ansk"};
        // The first item's own mark stays where it is. Autodetect takes A, which leaves u for
        // Auto.
        QTest::newRow("a given mnemonic is kept and taken")
            << QStringList{"Fran&çais", "Autodetect", "Auto"} << QStringList{"Fran&çais", "&Autodetect", "A&uto"};
        // The first two items use up a and b, so the third stays unmarked instead of sharing a
        // letter.
        QTest::newRow("no letter left: none") << QStringList{"ab", "ba", "ab"} << QStringList{"&ab", "&ba", "ab"};
        // The doubled ampersand is text and not a mark, so the first item still needs a mnemonic
        // and takes R. Rand then gets a.
        QTest::newRow("a literal ampersand stays one") << QStringList{"R&&D", "Rand"} << QStringList{"&R&&D", "R&and"};
    }
    void AddMissingMnemonics_GivesFreeLetters()
    {
        QFETCH(QStringList, Items);
        QFETCH(QStringList, Expected);
        QMenu Menu;
        for (const QString& Item : Items)
            Item == QLatin1String("-") ? Menu.addSeparator() : Menu.addAction(Item);
        AddMissingMnemonics(&Menu);
        QCOMPARE(ItemTexts(Menu), Expected);
    }

    void MenuBarOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("Key");
        QTest::addColumn<Qt::KeyboardModifiers>("Modifiers");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::NoModifier);
    }
    void MenuBarOpensFromTheKeyboard()
    {
        QFETCH(int, Key);
        QFETCH(Qt::KeyboardModifiers, Modifiers);
        const TShippedWindows Windows(QStringLiteral("en"));
        Windows.Main->show();
        // Shortcuts go to the active window, so a key sent earlier could be lost.
        QVERIFY(QTest::qWaitForWindowActive(Windows.Main.get()));
        // From a field, where a key could go to the control instead.
        Windows.Main->findChild<QWidget*>(QStringLiteral("Edit_CustomChars"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Key), Modifiers);
        auto* File = Windows.Main->findChild<QMenu*>(QStringLiteral("MI_File"));
        // The menu may open only after further events have been handled, so its visibility is
        // waited for.
        QTRY_VERIFY(File->isVisible());
        File->close();
    }

    void EveryTextHasAUniqueMnemonic_data() { TShippedWindows::AddLanguageRows(); }
    void EveryTextHasAUniqueMnemonic()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        QStringList Faults;
        for (QWidget* Window : Windows.All()) {
            const QString WindowName = QString::fromLatin1(Window->metaObject()->className());
            // Each page of a tab widget shows its own controls beside the rest of the window.
            auto* Pages = Window->findChild<QTabWidget*>();
            // A window without a tab widget gets exactly one pass, with Pages null.
            for (int Page = 0; Page < (Pages ? Pages->count() : 1); ++Page) {
                if (Pages)
                    Pages->setCurrentIndex(Page);
                // A new scope for each page lets controls on different pages share a letter, as
                // they are not on screen together. Menus and tabs are added again each time, so
                // they must clash with no page.
                TScope Scope(WindowName + (Pages ? QLatin1String(", page ") + QString::number(Page + 1) : QString()));
                AddWindowTexts(Window, Scope);
                Faults += Scope.Faults;
            }
            // Item mnemonics count only while their menu is open, so each menu is a scope of its
            // own and may reuse letters of the window.
            for (const QMenu* Menu : Window->findChildren<QMenu*>()) {
                // Menus with no object name or with Qt's own qt_ prefix are not checked.
                if (Menu->objectName().isEmpty() || Menu->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                TScope Scope(WindowName + u'.' + Menu->objectName());
                for (const QAction* Item : Menu->actions())
                    if (!Item->isSeparator())
                        Scope.Add(QStringLiteral("item"), Item->text());
                Faults += Scope.Faults;
            }
        }
        // Faults are gathered over all windows and reported together, so one run lists everything
        // to be changed in a language.
        QVERIFY2(Faults.isEmpty(), qPrintable(Faults.join(u'\n')));
    }
};

QTEST_MAIN(tst_uMnemonics)
#include "tst_uMnemonics.moc"
