// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uSettings.h"
#include "ui/fSettings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

// Checks that the settings dialog copies Settings.MainLocation.Remember into its check box on
// showing and writes it back only when the dialog is accepted. The flag is global and outlives
// each form, so init() sets it to false before building a new one. Tests then change the flag or
// the box, show the dialog, leave it in one of several ways and compare box, result code and flag.
class tst_fSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ShowLoadsTheCheckBox_data();
    void ShowLoadsTheCheckBox();
    void OnlySaveChangesRemember_data();
    void OnlySaveChangesRemember();

private:
    QCheckBox* CheckBox() const
    {
        return FForm->findChild<QCheckBox*>(QStringLiteral("CheckBox_RememberLocationMainWindow"));
    }
    void ShowForm()
    {
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    }

    std::unique_ptr<TFormSettings> FForm;
};

void tst_fSettings::init()
{
    Settings.MainLocation.Remember = false;
    FForm = std::make_unique<TFormSettings>();
}

void tst_fSettings::cleanup()
{
    FForm.reset();
}

void tst_fSettings::ShowLoadsTheCheckBox_data()
{
    QTest::addColumn<bool>("Remember");
    QTest::newRow("remembered") << true;
    QTest::newRow("not remembered") << false;
}

void tst_fSettings::ShowLoadsTheCheckBox()
{
    QFETCH(bool, Remember);
    QCOMPARE(FForm->windowTitle(), QStringLiteral("Settings"));
    QVERIFY(FForm->isModal());
    // Changed after the form was built, and the box is set to the opposite, so the two can agree
    // only if showing the form loads the flag.
    Settings.MainLocation.Remember = Remember;
    CheckBox()->setChecked(!Remember);
    ShowForm();
    QCOMPARE(CheckBox()->isChecked(), Remember);
    QCOMPARE(CheckBox()->text(), QStringLiteral("&Remember location of the main window"));
}

void tst_fSettings::OnlySaveChangesRemember_data()
{
    // Names beginning with BB_ are the object names of buttons to click; the other words choose a
    // key press or closing the window.
    QTest::addColumn<QString>("How");
    QTest::addColumn<bool>("Saved");
    QTest::newRow("Save button") << "BB_Save" << true;
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("Cancel button") << "BB_Cancel" << false;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("window closed") << "close" << false;
}

void tst_fSettings::OnlySaveChangesRemember()
{
    QFETCH(QString, How);
    QFETCH(bool, Saved);
    ShowForm();
    QVERIFY(!CheckBox()->isChecked());
    QTest::mouseClick(CheckBox(), Qt::LeftButton);
    QVERIFY(CheckBox()->isChecked());
    // Return and Escape are sent to the check box, not to a button, so the dialog itself has to
    // turn them into accepting or rejecting.
    CheckBox()->setFocus();
    if (How == QLatin1String("Enter"))
        QTest::keyClick(CheckBox(), Qt::Key_Return);
    else if (How == QLatin1String("Escape"))
        QTest::keyClick(CheckBox(), Qt::Key_Escape);
    else if (How == QLatin1String("close"))
        FForm->close();
    else
        QTest::mouseClick(FForm->findChild<QPushButton*>(How), Qt::LeftButton);

    QVERIFY(!FForm->isVisible());
    // Closing the window must count as rejecting, just like Cancel and Escape.
    QCOMPARE(FForm->result(), Saved ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(Settings.MainLocation.Remember, Saved);
    // The next showing reloads the check box from the flag, whatever was left ticked.
    ShowForm();
    QCOMPARE(CheckBox()->isChecked(), Saved);
}

QTEST_MAIN(tst_fSettings)
#include "tst_fSettings.moc"
