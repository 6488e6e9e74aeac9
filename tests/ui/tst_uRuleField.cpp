// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRuleField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Tests TRuleField on a small window of its own: a line edit, an error label and one check box
// standing for the controls that rules override. The text of the edit is either password rules or
// a website whose rules are looked up in the project's list. The tests put text in, then compare
// Site, Rules and RulesError with what the widgets show. Errors appear after a pause in typing, so
// some checks wait while others demand an immediate effect.
const QString Shipped = QStringLiteral(VORNAK_SOURCE_DIR "/data/Rules/password-rules.json");
// Must equal the list's entry for paypal.com word for word; a change of that entry has to be made
// here too.
const QString PayPal = QStringLiteral(
    "minlength: 8; maxlength: 20; max-consecutive: 3; required: lower, upper; required: digit, [!@#$%^&*()];");
} // namespace

class tst_uRuleField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and every row, so no text or error carries over.
    void init()
    {
        FWindow = std::make_unique<QWidget>();
        auto* Layout = new QVBoxLayout(FWindow.get());
        FEdit = new QLineEdit;
        // Both tips are set before the field is built, since it has to bring them back once its
        // own no longer apply.
        FEdit->setToolTip(QStringLiteral("designed field tip"));
        FError = new QLabel;
        FBox = new QCheckBox(QStringLiteral("Digits"));
        FBox->setToolTip(QStringLiteral("designed tip"));
        Layout->addWidget(FEdit);
        Layout->addWidget(FError);
        Layout->addWidget(FBox);
        FField = new TRuleField(FEdit, FError, Shipped, {FBox});
        FWindow->show();
        FWindow->activateWindow();
        // The completer's popup needs an active window and a focused edit.
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        FEdit->setFocus();
    }
    // Deletes the widgets along with the window. The plain pointers are stale until the next init
    // sets them.
    void cleanup() { FWindow.reset(); }

    void PickingADomainKeepsItShownWithItsRules()
    {
        // Sent as key presses because a completer reacts to typing, not to setText.
        QTest::keyClicks(FEdit, QStringLiteral("paypal.c"));
        QAbstractItemView* Popup = FEdit->completer()->popup();
        QTRY_VERIFY(Popup->isVisible());
        // The keys go to the popup: Down moves to the first suggestion, Return takes it.
        QTest::keyClick(Popup, Qt::Key_Down);
        QTest::keyClick(Popup, Qt::Key_Return);
        QTRY_COMPARE(FEdit->text(), QStringLiteral("paypal.com"));
        QCOMPARE(FField->Site(), QStringLiteral("paypal.com"));
        QCOMPARE(FField->Rules(), PayPal);
        QCOMPARE(FEdit->toolTip(), "The rules of paypal.com: " + PayPal);
        QVERIFY(!FBox->isEnabled());
        // Back to typed rules, back to the designed tip.
        FEdit->setText(QStringLiteral("minlength: 8"));
        QCOMPARE(FEdit->toolTip(), QStringLiteral("designed field tip"));
    }

    // What a text stands for as it is typed, and what confirming it with Enter makes of it.
    void TypedAndConfirmedText_data()
    {
        // An empty Site means the text counts as rules, or as a website the list lacks.
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Site");
        QTest::addColumn<QString>("Confirmed");
        QTest::newRow("a listed domain, any case") << "PayPal.COM"
                                                   << "paypal.com"
                                                   << "paypal.com";
        // Scheme, port, path and query are all stripped before the lookup.
        QTest::newRow("a pasted web address") << "https://www.paypal.com:443/signin?x=1"
                                              << "paypal.com"
                                              << "paypal.com";
        // As --site takes it; Enter shows the listed domain.
        QTest::newRow("a subdomain of a listed site") << "login.paypal.com"
                                                      << "paypal.com"
                                                      << "paypal.com";
        QTest::newRow("an unlisted domain stays") << "example.invalid"
                                                  << ""
                                                  << "example.invalid";
        QTest::newRow("rules stay as typed") << "minlength: 8"
                                             << ""
                                             << "minlength: 8";
        // A domain inside a rule does not turn the text into a website.
        QTest::newRow("rules naming a site's domain") << "allowed: [paypal.com]"
                                                      << ""
                                                      << "allowed: [paypal.com]";
    }
    void TypedAndConfirmedText()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Site);
        QFETCH(QString, Confirmed);
        FEdit->setText(Typed);
        // Recognising a site must not rewrite the text: "PayPal.COM" stays as typed until Enter.
        QCOMPARE(FEdit->text(), Typed);
        QCOMPARE(FField->Site(), Site);
        // With no site found, Rules hands back the text itself, even for an unlisted domain.
        QCOMPARE(FField->Rules(), Site.isEmpty() ? Typed : PayPal);
        QTest::keyClick(FEdit, Qt::Key_Return);
        QCOMPARE(FEdit->text(), Confirmed);
    }

    void ErrorsAreNamedOnceTheTypingPauses_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Error");
        // Positions count from 1: "minlength: 8;" takes 13 characters and the blank is the 14th,
        // so the wrong name starts at 15.
        QTest::newRow("a misspelt property") << "minlength: 8; maxlenght: 9"
                                             << "Unknown property \"maxlenght\" at character 15 of the password rules.";
        // The message names the bare host in lower case, not the address as typed.
        QTest::newRow("a website the list lacks")
            << "https://www.Example.invalid/login"
            << "No rules are listed for the website \"example.invalid\"; type its password rules instead.";
    }
    void ErrorsAreNamedOnceTheTypingPauses()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Error);
        // Wide enough for the message to fit on one line, so that showing it need not move the
        // check box below.
        FWindow->resize(2000, FWindow->height());
        const int Below = FBox->y();
        QTest::keyClicks(FEdit, Typed);
        // Half-typed rules are no mistake yet.
        QVERIFY(!FError->isVisible());
        // RulesError answers at once; just the display waits for the pause.
        QCOMPARE(FField->RulesError(), Error);
        QTRY_VERIFY(FError->isVisible());
        QCOMPARE(FError->text(), Error);
        QCOMPARE(FError->accessibleName(), Error);
        // Its row was kept while it had nothing to say.
        QCOMPARE(FBox->y(), Below);
        // Mended, the message goes at once.
        FEdit->setText(QStringLiteral("minlength: 8"));
        QVERIFY(!FError->isVisible());
        QCOMPARE(FBox->y(), Below);
    }

    void ALongErrorTakesTheLinesItNeeds()
    {
        FWindow->resize(200, FWindow->height());
        FEdit->setText(QStringLiteral("minlength: 8; maxlenght: 9"));
        // Shows the error without waiting for the pause.
        FField->CheckRules();
        const QString Whole = FField->RulesError();
        QVERIFY(FError->isVisible());
        QCOMPARE(FError->text(), Whole);
        QCOMPARE(FError->accessibleName(), Whole);
        // Lets the layout act on the new text before heights are measured.
        QCoreApplication::processEvents();
        // Makes sure the message really needs more than one line at this width; otherwise the next
        // check would prove little.
        QVERIFY(FError->heightForWidth(FError->width()) > FError->fontMetrics().lineSpacing());
        QVERIFY(FError->height() >= FError->heightForWidth(FError->width()));
    }

    void PopupShowsWholeNamesInWholeRows()
    {
        // A dot stands inside a domain, not at its start, so names must be matched in the middle
        // too.
        QTest::keyClicks(FEdit, QStringLiteral("."));
        QAbstractItemView* Popup = FEdit->completer()->popup();
        QTRY_VERIFY(Popup->isVisible());
        const QAbstractItemModel* Model = Popup->model();
        QModelIndex Longest;
        for (int Row = 0; Row < Model->rowCount(); ++Row) {
            const QModelIndex Index = Model->index(Row, 0);
            // The invalid starting index lets the first row in; of names equally long, the first
            // is kept. Length is counted in characters, not pixels.
            if (!Longest.isValid() || Index.data().toString().size() > Longest.data().toString().size())
                Longest = Index;
        }
        const int TextWidth = Popup->fontMetrics().horizontalAdvance(Longest.data().toString());
        QVERIFY2(Popup->viewport()->width() >= TextWidth,
                 qPrintable(QStringLiteral("%1 < %2").arg(Popup->viewport()->width()).arg(TextWidth)));
        QVERIFY(!Popup->horizontalScrollBar()->isVisible());
    }

    void OverriddenControlsShowIt()
    {
        QVERIFY(FBox->isEnabled());
        FEdit->setText(QStringLiteral("required: digit"));
        QVERIFY(!FBox->isEnabled());
        QCOMPARE(FBox->toolTip(), QStringLiteral("The password rules decide this while they are set."));
        // Blanks are no rules.
        FEdit->setText(QStringLiteral("  "));
        QVERIFY(FBox->isEnabled());
        QCOMPARE(FBox->toolTip(), QStringLiteral("designed tip"));
    }

private:
    // Owns the edit, the label and the box, which became its children when the layout took them
    // in.
    std::unique_ptr<QWidget> FWindow;
    QLineEdit* FEdit = nullptr;
    QLabel* FError = nullptr;
    QCheckBox* FBox = nullptr;
    TRuleField* FField = nullptr;
};

QTEST_MAIN(tst_uRuleField)
#include "tst_uRuleField.moc"
