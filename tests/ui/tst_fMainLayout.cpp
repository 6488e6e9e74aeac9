// SPDX-License-Identifier: GPL-3.0-or-later
// The default window in every shipped language: the longest five-word passphrase of every
// shipped word list shows whole, without scrolling sideways; the rule field shows the longest
// shipped site and its placeholder whole, and its message on as many lines as it needs; nothing
// moves as one types.
#include "support/ShippedWindows.h"

#include "base/uTextFile.h"
#include "generator/uSiteRules.h"
#include "support/TestFiles.h"
#include "ui/uRuleField.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

namespace {
// The five longest words of a list, joined by the default delimiter, with a digit and a symbol.
QString LongestPassphrase(const QString& FileName)
{
    QString Text;
    ReadTextFile(FileName, Text);
    QStringList Words;
    for (const QString& Line : Text.split(u'\n')) {
        const QString Word = Line.trimmed();
        if (!Word.isEmpty() && !Word.startsWith(QLatin1String("###")))
            Words.append(Word);
    }
    std::sort(Words.begin(), Words.end(), [](const QString& A, const QString& B) { return A.size() > B.size(); });
    return Words.mid(0, 5).join(u'-') + QStringLiteral("7$");
}

QString LongestSite()
{
    TSiteRules Sites;
    Sites.LoadFromFile(QStringLiteral(VORNAK_SOURCE_DIR "/data/Rules/password-rules.json"));
    QStringList Domains = Sites.Domains();
    return *std::max_element(Domains.begin(), Domains.end(),
                             [](const QString& A, const QString& B) { return A.size() < B.size(); });
}

// True when Edit shows its whole text: with the cursor at the end, nothing was scrolled away.
bool ShowsWhole(QLineEdit* Edit, const QString& Text)
{
    Edit->setText(Text);
    Edit->end(false);
    QCoreApplication::processEvents();
    const QRect Cursor = Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The rectangle is centred on the cursor.
    return Cursor.center().x() >= Edit->fontMetrics().horizontalAdvance(Text);
}

// Where every control of the window is, by name (a label may change its own width with its text).
QMap<QString, QPoint> Places(const QWidget* Window)
{
    QMap<QString, QPoint> Result;
    for (const QWidget* Child : Window->findChildren<QWidget*>())
        if (!Child->objectName().isEmpty() && Child->isVisible() && !Child->isWindow())
            Result.insert(Child->objectName(), Child->mapTo(Window, QPoint(0, 0)));
    return Result;
}

// The shown window, once the icons and the fields' clear buttons that come after the first frame are there.
void ShowWithIcons(QWidget* Window)
{
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window));
    QTRY_VERIFY(FindComponent<QLineEdit>(*Window, "Edit_PasswordRules")->isClearButtonEnabled());
}
} // namespace

class tst_fMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void LongestPassphraseShowsWhole_data() { TShippedWindows::AddLanguageRows(); }
    void LongestPassphraseShowsWhole()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        Windows.Main->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows.Main.get()));
        auto* Memo = Windows.Main->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords"));
        const QDir Lists(QStringLiteral(VORNAK_SOURCE_DIR "/data/Words"));
        const QStringList Files = Lists.entryList({QStringLiteral("*.wordlist")});
        QVERIFY(!Files.isEmpty());
        for (const QString& File : Files) {
            const QString Passphrase = LongestPassphrase(Lists.filePath(File));
            Memo->setPlainText(Passphrase);
            QCoreApplication::processEvents();
            QVERIFY2(Memo->horizontalScrollBar()->maximum() == 0,
                     qPrintable(File + QLatin1String(": ") + Passphrase));
        }
    }

    void RuleField_ShowsTheLongestSiteAndItsPlaceholderWhole_data() { TShippedWindows::AddLanguageRows(); }
    void RuleField_ShowsTheLongestSiteAndItsPlaceholderWhole()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        ShowWithIcons(Windows.Main.get());
        auto* Field = FindComponent<QLineEdit>(*Windows.Main, "Edit_PasswordRules");
        // Shown as a text, beside the clear button a text brings.
        for (const QString& Text : {LongestSite(), QStringLiteral("bankofamerica.com"), Field->placeholderText()})
            QVERIFY2(ShowsWhole(Field, Text), qPrintable(Text));
    }

    // A rule text grows letter by letter: no control moves, no clear button shifts the list, and a
    // site name on its way to a listed one is no mistake.
    void Typing_MovesNothing_data() { TShippedWindows::AddLanguageRows(); }
    void Typing_MovesNothing()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        TFormMain* Main = Windows.Main.get();
        ShowWithIcons(Main);
        auto* Field = FindComponent<QLineEdit>(*Main, "Edit_PasswordRules");
        auto* Error = FindComponent<QLabel>(*Main, "Label_PasswordRulesError");
        const QMap<QString, QPoint> Before = Places(Main);
        const auto Unmoved = [&] {
            // The clear button fades in: the layout follows once it is there.
            QTest::qWait(400);
            QMap<QString, QPoint> Now = Places(Main);
            for (auto It = Before.begin(); It != Before.end(); ++It)
                if (Now.value(It.key()) != It.value() && It.key() != Error->objectName())
                    return It.key();
            return QString();
        };
        for (const char* Name : {"Edit_ExcludedChars", "Edit_PasswordRules"}) {
            auto* Edit = FindComponent<QLineEdit>(*Main, Name);
            Edit->setFocus();
            QTest::keyClicks(Edit, QStringLiteral("a"));
            QCOMPARE(Unmoved(), QString());
            Edit->clear();
        }
        QTest::keyClicks(Field, QStringLiteral("appl"));
        QTest::qWait(TRuleField::ErrorPause + 200);
        QVERIFY2(!Error->isVisible(), qPrintable(Error->text()));
        QCOMPARE(Unmoved(), QString());

        // A mistake is said whole, and the controls stay where they were.
        Field->clear();
        QTest::keyClicks(Field, QStringLiteral("minlength: 8; lenght: 9"));
        QTRY_VERIFY(Error->isVisible());
        QVERIFY(Error->text().contains(QStringLiteral("lenght")));
        QVERIFY(Error->text().endsWith(u'.'));
        QVERIFY2(Error->height() >= Error->heightForWidth(Error->width()), qPrintable(Error->text()));
        QCOMPARE(Unmoved(), QString());
    }
};

QTEST_MAIN(tst_fMainLayout)
#include "tst_fMainLayout.moc"
