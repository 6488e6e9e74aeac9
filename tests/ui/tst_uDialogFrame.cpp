// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fAbout.h"
#include "ui/fSettings.h"
#include "ui/uDialogFrame.h"

#include <QTest>

// Shows the dialogs built by TFormAbout and TFormSettings and checks that their title bars offer a
// close button but neither maximize nor minimize. Each data row names one dialog; the test builds
// it under a temporary owner, shows it, and reads the flags only once the window is exposed.
class tst_uDialogFrame : public QObject
{
    Q_OBJECT

private slots:
    void FixedDialogsCanOnlyBeClosed_data()
    {
        QTest::addColumn<QString>("Dialog");
        QTest::newRow("About") << "About";
        QTest::newRow("Settings") << "Settings";
    }
    void FixedDialogsCanOnlyBeClosed()
    {
        QFETCH(QString, Dialog);
        QWidget Owner;
        // Declared after Owner, so the dialog is deleted first and leaves its parent's child list.
        // In the other order Owner would delete it and this pointer would delete it again.
        const std::unique_ptr<QDialog> Window(Dialog == QLatin1String("About")
                                                  ? static_cast<QDialog*>(new TFormAbout(&Owner))
                                                  : static_cast<QDialog*>(new TFormSettings(&Owner)));
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        const Qt::WindowFlags Flags = Window->windowFlags();
        // Only with the customize hint does the window manager leave out the buttons not asked for.
        QVERIFY(Flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(Flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(Flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(Window->windowType(), Qt::Dialog);
    }
};

QTEST_MAIN(tst_uDialogFrame)
#include "tst_uDialogFrame.moc"
