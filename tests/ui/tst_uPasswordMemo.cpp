// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPasswordMemo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

class tst_uPasswordMemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void CopiedTextIsMarkedSecret_data();
    void CopiedTextIsMarkedSecret();
};

void tst_uPasswordMemo::CopiedTextIsMarkedSecret_data()
{
    QTest::addColumn<QString>("How");
    QTest::newRow("Ctrl+C") << "copy";
    QTest::newRow("Ctrl+X") << "cut";
    QTest::newRow("context menu") << "menu";
}

void tst_uPasswordMemo::CopiedTextIsMarkedSecret()
{
    QFETCH(QString, How);
    TPasswordMemo Memo;
    Memo.setPlainText(QStringLiteral("first\nsecond\nthird"));
    Memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Memo));
    QGuiApplication::clipboard()->clear();
    QTextCursor Cursor = Memo.textCursor();
    Cursor.setPosition(0);
    Cursor.setPosition(12, QTextCursor::KeepAnchor);
    Memo.setTextCursor(Cursor);
    if (How == QLatin1String("copy")) {
        QTest::keyClick(&Memo, Qt::Key_C, Qt::ControlModifier);
    } else if (How == QLatin1String("cut")) {
        QTest::keyClick(&Memo, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Memo.toPlainText(), QStringLiteral("\nthird"));
    } else {
        // The menu's Copy entry is the one that copies a selection.
        std::unique_ptr<QMenu> Menu(Memo.createStandardContextMenu());
        QAction* Copy = nullptr;
        for (QAction* Action : Menu->actions())
            if (Action->objectName() == QLatin1String("edit-copy"))
                Copy = Action;
        QVERIFY(Copy);
        Copy->trigger();
    }
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(Data);
    QCOMPARE(Data->text(), QStringLiteral("first\nsecond"));
    QCOMPARE(Data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

QTEST_MAIN(tst_uPasswordMemo)
#include "tst_uPasswordMemo.moc"
