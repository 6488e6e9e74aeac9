// SPDX-License-Identifier: GPL-3.0-or-later
// Every window and dialog the main window opens, in every shipped language, lies inside the screen
// it opens on. ctest runs this on an 800 x 600 and a 1280 x 800 screen (VORNAK_TEST_SCREEN).
#include "support/ShippedWindows.h"

#include "support/TestFiles.h"
#include "ui/fCommandLineHelp.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace {
// Where Window sticks out of its screen's free area; empty when it does not.
QString Overflow(const QWidget* Window)
{
    const QRect Free = Window->screen()->availableGeometry();
    const QRect Outer = Window->frameGeometry();
    if (Free.contains(Outer))
        return {};
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6 on %7x%8")
        .arg(Window->objectName(), QString::fromLatin1(Window->metaObject()->className()))
        .arg(Outer.x())
        .arg(Outer.y())
        .arg(Outer.width())
        .arg(Outer.height())
        .arg(Free.width())
        .arg(Free.height());
}

// Runs Open and gives the window it shows modally to Check, then closes that window. Bounded: a
// window that never shows is a failure, not a hang.
bool CheckModal(const std::function<void()>& Open, const std::function<void(QWidget*)>& Check)
{
    bool Seen = false;
    QTimer Poll;
    Poll.setInterval(20);
    int Turns = 0;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (++Turns > 500 || (Modal && Seen))
            return;
        if (!Modal)
            return;
        Seen = true;
        // One more turn for the fit queued by the dialog's show.
        QTimer::singleShot(50, Modal, [&Check, Modal] {
            Check(Modal);
            Modal->close();
        });
    });
    Poll.start();
    Open();
    return Seen;
}
} // namespace

class tst_DialogsFitScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screen ctest asked for: a configuration that was not applied must not pass for one.
        const QString Wanted = qEnvironmentVariable("VORNAK_TEST_SCREEN");
        const QSize Size = QGuiApplication::primaryScreen()->size();
        if (!Wanted.isEmpty())
            QCOMPARE(QStringLiteral("%1x%2").arg(Size.width()).arg(Size.height()), Wanted);
    }

    void EveryWindowFits_data() { TShippedWindows::AddLanguageRows(); }
    void EveryWindowFits()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        TFormMain* Main = Windows.Main.get();
        const auto Action = [Main](const char* Name) { return FindComponent<QAction>(*Main, Name); };
        QStringList Overflows;
        const auto Note = [&Overflows](const QWidget* Window) {
            if (const QString Where = Overflow(Window); !Where.isEmpty())
                Overflows << Where;
        };
        Main->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main));
        Note(Main);

        // The windows that do not block the main window.
        Action("ActionAbout")->trigger();
        Action("MI_CommandLineHelp")->trigger();
        QCoreApplication::processEvents();
        for (QWidget* Window : {static_cast<QWidget*>(Main->AboutDialog()),
                                static_cast<QWidget*>(Main->CommandLineHelpDialog())}) {
            QVERIFY(Window->isVisible());
            Note(Window);
            Window->close();
        }

        // The modal ones: the dialogs, and the message boxes with the longest texts they show (a
        // duplicated password of the greatest length does not wrap).
        const QString Longest(MaxWindowCount, u'x');
        Main->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords"))->setPlainText(Longest + u'\n' + Longest);
        for (const char* Name :
             {"ActionSettings", "ActionManageProfiles", "ActionSaveProfile", "ActionCheckUniqueness"})
            QVERIFY2(CheckModal([&] { Action(Name)->trigger(); }, Note), Name);
        QVERIFY(CheckModal([Main] { Main->OpenDialog()->exec(); }, Note));
        QVERIFY(CheckModal([Main] { Main->SaveDialog()->exec(); }, Note));
        QVERIFY2(Overflows.isEmpty(), qPrintable(Overflows.join(u'\n')));
    }
};

QTEST_MAIN(tst_DialogsFitScreen)
#include "tst_DialogsFitScreen.moc"
