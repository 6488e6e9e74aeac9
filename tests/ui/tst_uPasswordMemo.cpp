// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPasswordMemo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A drag takes its data from the same place as a copy; this opens that place to the test.
class TDraggableMemo : public TPasswordMemo
{
public:
    using TPasswordMemo::createMimeDataFromSelection;
};
} // namespace

// Tests that selected passwords leave the memo with exact characters and marked as secret,
// whichever way they are taken, and that Tab moves the focus instead of typing. The copy test
// prepares one selection, sends it down the path named in How, and then checks the resulting MIME
// data in one place for all paths.
class tst_uPasswordMemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void CopiedTextIsExactAndSecret_data();
    void CopiedTextIsExactAndSecret();
    void TabMovesTheFocusOn_data();
    void TabMovesTheFocusOn();
};

void tst_uPasswordMemo::CopiedTextIsExactAndSecret_data()
{
    QTest::addColumn<QString>("How");
    QTest::newRow("Ctrl+C") << "copy";
    QTest::newRow("Ctrl+X") << "cut";
    QTest::newRow("context menu") << "menu";
    QTest::newRow("drag") << "drag";
}

void tst_uPasswordMemo::CopiedTextIsExactAndSecret()
{
    QFETCH(QString, How);
    // A no-break space, a line separator and a tab inside passwords, none of them a line end.
    const QString First = QStringLiteral("fi\u00A0rst");
    const QString Second = QStringLiteral("se\u2028c\tond");
    TDraggableMemo Memo;
    Memo.setPlainText(First + u'\n' + Second + QStringLiteral("\nthird"));
    Memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Memo));
    // Emptied first, so that text left by an earlier row cannot pass for a successful copy.
    QGuiApplication::clipboard()->clear();
    QTextCursor Cursor = Memo.textCursor();
    Cursor.setPosition(0);
    // The end is 6 + 1 + 8 = 15: both passwords and the one line end between them, but not the
    // line end before "third".
    Cursor.setPosition(int(First.size() + 1 + Second.size()), QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only when it is set back.
    Memo.setTextCursor(Cursor);
    std::unique_ptr<QMimeData> Dragged;
    if (How == QLatin1String("copy")) {
        QTest::keyClick(&Memo, Qt::Key_C, Qt::ControlModifier);
    } else if (How == QLatin1String("cut")) {
        QTest::keyClick(&Memo, Qt::Key_X, Qt::ControlModifier);
        // The line end after the second password was not selected, so it stays as an empty first
        // line.
        QCOMPARE(Memo.toPlainText(), QStringLiteral("\nthird"));
    } else if (How == QLatin1String("menu")) {
        // The menu's Copy entry is the one that copies a selection.
        std::unique_ptr<QMenu> Menu(Memo.createStandardContextMenu());
        QAction* Copy = nullptr;
        for (QAction* Action : Menu->actions())
            if (Action->objectName() == QLatin1String("edit-copy"))
                Copy = Action;
        QVERIFY(Copy);
        Copy->trigger();
    } else {
        // The caller owns the returned object; a real drag would hand it to QDrag.
        Dragged.reset(Memo.createMimeDataFromSelection());
    }
    // Only the drag path fills Dragged; the others are judged by what reached the clipboard.
    const QMimeData* Data = Dragged ? Dragged.get() : QGuiApplication::clipboard()->mimeData();
    QVERIFY(Data);
    // Lines end as in a saved file.
    QCOMPARE(Data->text(), First + QStringLiteral("\r\n") + Second);
    // Clipboard managers that know this hint, such as KDE's, keep such content out of their
    // history.
    QCOMPARE(Data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

void tst_uPasswordMemo::TabMovesTheFocusOn_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("Modifiers");
    QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void tst_uPasswordMemo::TabMovesTheFocusOn()
{
    QFETCH(Qt::KeyboardModifiers, Modifiers);
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    auto* Before = new QLineEdit;
    auto* Memo = new TPasswordMemo;
    auto* After = new QLineEdit;
    // Adding the fields to the layout makes them children of Window, which then deletes them. The
    // order of adding also gives the tab order: Before, Memo, After.
    Layout->addWidget(Before);
    Layout->addWidget(Memo);
    Layout->addWidget(After);
    Memo->setPlainText(QStringLiteral("abc"));
    Window.show();
    // focusWidget() reports a widget only in an active window, so being exposed is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Memo->setFocus();
    Memo->moveCursor(QTextCursor::End);
    QTest::keyClick(Memo, Qt::Key_Tab, Modifiers);
    // The text must be unchanged, which shows that the key was not also typed as a tab character.
    QCOMPARE(Memo->toPlainText(), QStringLiteral("abc"));
    QCOMPARE(QApplication::focusWidget(), Modifiers & Qt::ShiftModifier ? Before : After);
}

QTEST_MAIN(tst_uPasswordMemo)
#include "tst_uPasswordMemo.moc"
