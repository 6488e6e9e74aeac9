// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uOneLineText.h"

#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

// Checks that line breaks vanish from text that is pasted, dropped or set into a field, while
// blanks and tabs survive. The data function crosses the three ways with the sample texts, and the
// test runs each pair on a plain line edit and on the one inside an editable combo box, both
// handed to KeepOnOneLine first. Enter tells the ways apart by the same strings that fill the How
// column, and treats what is neither "paste" nor "drop" as "set".
class tst_uOneLineText : public QObject
{
    Q_OBJECT
private:
    // Puts Text into Edit, between "ab" and "cd", the way How names.
    static void Enter(QLineEdit* Edit, const QString& How, const QString& Text)
    {
        Edit->setText(QStringLiteral("abcd"));
        Edit->setCursorPosition(2);
        if (How == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(Text);
            QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
        } else if (How == QLatin1String("drop")) {
            QMimeData Data;
            Data.setText(Text);
            QPoint Between(0, Edit->height() / 2);
            // A drop inserts at the pointer, so the point moves right pixel by pixel until it maps
            // to cursor position 2, between "b" and "c".
            while (Edit->cursorPositionAt(Between) < 2)
                Between.rx()++;
            // sendEvent returns only after the event is handled, so Data and both events can live
            // on the stack.
            QDragEnterEvent Enter(Between, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Edit, &Enter);
            QDropEvent Drop(QPointF(Between), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Edit, &Drop);
        } else {
            // Setting replaces the whole content, so "ab" and "cd" must be part of the new text to
            // end in the same expected string.
            Edit->setText(QStringLiteral("ab") + Text + QStringLiteral("cd"));
        }
    }

private Q_SLOTS:
    void LineBreaksAreDropped_data()
    {
        QTest::addColumn<QString>("How");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Expected");
        const struct
        {
            const char* Name;
            QString Text;
            QString Expected;
        } Texts[] = {
            {"an INI line after LF", QStringLiteral("x\nPasswordLength=3"), QStringLiteral("xPasswordLength=3")},
            {"CR LF and a trailing CR", QStringLiteral("x\r\ny\r"), QStringLiteral("xy")},
            {"VT, FF and NEL", QStringLiteral("x\vy\fz\u0085"), QStringLiteral("xyz")},
            {"line and paragraph separators", QStringLiteral("\u2028x\u2029y"), QStringLiteral("xy")},
            {"only line breaks", QStringLiteral("\n\r\n"), QString()},
            {"blanks and tabs stay", QStringLiteral("\u00A0x\ty "), QStringLiteral("\u00A0x\ty ")},
        };
        for (const char* How : {"paste", "drop", "set"})
            for (const auto& Row : Texts)
                QTest::addRow("%s, %s", How, Row.Name) << QString::fromLatin1(How) << Row.Text << Row.Expected;
    }
    void LineBreaksAreDropped()
    {
        QFETCH(QString, How);
        QFETCH(QString, Text);
        QFETCH(QString, Expected);
        QLineEdit Edit;
        KeepOnOneLine(&Edit);
        QComboBox Box;
        // A combo box has a line edit only while it is editable, so this comes before anything
        // that needs lineEdit().
        Box.setEditable(true);
        KeepOnOneLine(&Box);
        for (QLineEdit* Field : {&Edit, Box.lineEdit()}) {
            Field->window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(Field->window()));
            Enter(Field, How, Text);
            // For "x\r\ny\r" the field must hold "abxycd", with the cursor at 2 + 2 = 4 after a
            // paste or drop and at 4 + 2 = 6 after setting.
            QCOMPARE(Field->text(), QStringLiteral("ab") + Expected + QStringLiteral("cd"));
            // The cursor stays after what was put in (a set text puts it at the end).
            QCOMPARE(Field->cursorPosition(), Expected.size() + (How == QLatin1String("set") ? 4 : 2));
        }
        QCOMPARE(Box.currentText(), QStringLiteral("ab") + Expected + QStringLiteral("cd"));
    }
};

QTEST_MAIN(tst_uOneLineText)
#include "tst_uOneLineText.moc"
