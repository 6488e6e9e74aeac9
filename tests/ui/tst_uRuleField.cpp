// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRuleField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
const QString Shipped = QStringLiteral(VORNAK_SOURCE_DIR "/data/Rules/password-rules.json");
const QString PayPal = QStringLiteral(
    "minlength: 8; maxlength: 20; max-consecutive: 3; required: lower, upper; required: digit, [!@#$%^&*()];");
} // namespace

class tst_uRuleField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        FWindow = std::make_unique<QWidget>();
        auto* Layout = new QVBoxLayout(FWindow.get());
        FEdit = new QLineEdit;
        FBox = new QCheckBox(QStringLiteral("Digits"));
        FBox->setToolTip(QStringLiteral("designed tip"));
        Layout->addWidget(FEdit);
        Layout->addWidget(FBox);
        new TRuleField(FEdit, Shipped, {FBox});
        FWindow->show();
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        FEdit->setFocus();
    }
    void cleanup() { FWindow.reset(); }

    void PickingADomainByKeyboardTakesItsRules()
    {
        QTest::keyClicks(FEdit, QStringLiteral("paypal.c"));
        QAbstractItemView* Popup = FEdit->completer()->popup();
        QTRY_VERIFY(Popup->isVisible());
        QTest::keyClick(Popup, Qt::Key_Down);
        QTest::keyClick(Popup, Qt::Key_Return);
        QTRY_COMPARE(FEdit->text(), PayPal);
    }

    void ConfirmedText_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Result");
        QTest::newRow("a subdomain of a listed site") << "login.paypal.com" << PayPal;
        QTest::newRow("an unlisted domain stays") << "example.invalid"
                                                  << "example.invalid";
        QTest::newRow("rules stay as typed") << "minlength: 8"
                                             << "minlength: 8";
    }
    void ConfirmedText()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Result);
        FEdit->setText(Typed);
        QTest::keyClick(FEdit, Qt::Key_Return);
        QCOMPARE(FEdit->text(), Result);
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
    std::unique_ptr<QWidget> FWindow;
    QLineEdit* FEdit = nullptr;
    QCheckBox* FBox = nullptr;
};

QTEST_MAIN(tst_uRuleField)
#include "tst_uRuleField.moc"
