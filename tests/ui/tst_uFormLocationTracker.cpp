// SPDX-License-Identifier: GPL-3.0-or-later
// The tracker that ties a placement to a window: what it records on close and hide, what it applies
// when the window is shown, and that either may go first.
#include "ui/uFormLocationTracker.h"

#include "storage/uSettings.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {
// Spans all screens, because RestoreWhenShown_data measures its expected places against the whole
// desktop and not one screen.
QRect Desktop()
{
    QRect R;
    // Uniting a null rectangle with another gives the other, so the empty start value does not
    // pull the origin into the result.
    for (const QScreen* Screen : QGuiApplication::screens())
        R = R.united(Screen->geometry());
    return R;
}

// Differs from every placement text used below, so comparing with it tells whether a placement was
// applied.
const QRect Designed(50, 60, 200, 100);

// A top-level window at its designed place, as the main window is before it is shown.
std::unique_ptr<QWidget> NewWindow()
{
    auto Window = std::make_unique<QWidget>();
    Window->setGeometry(Designed);
    return Window;
}

// A new window with a tracker of its own, given the placement Text while the window is hidden.
struct TTrackedWindow
{
    // The members are initialised before this body runs, so the tracker already has its window
    // when the text arrives.
    explicit TTrackedWindow(const QString& Text) { Tracker.SetAsString(Text); }

    // The order of these members matters: Tracker is initialised from Placement and Window, so it
    // must come last, and it is then also the first to be destroyed.
    std::unique_ptr<QWidget> Window = NewWindow();
    TFormLocation Placement;
    TFormLocationTracker Tracker{Placement, Window.get()};
};
} // namespace

class tst_uFormLocationTracker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void RestoreWhenShown_data();
    void RestoreWhenShown();
    void MaximizedRestoresToStoredBounds();
    void HideAndCloseRecord();
    void MaximizeWithStateChange();
    void MaximizeWithoutStateChange();
    void WindowDestroyedFirst();
    void TrackerDestroyedFirst();
    void SetFormMovesToTheNewWindow();
    void SettingsKeepWhatTheTrackerRecorded();
};

// A placement text holds the remember flag, left, top, width, height and state. The states are 0
// normal, 1 minimized, 2 maximized and 3 full screen.
void tst_uFormLocationTracker::RestoreWhenShown_data()
{
    const QRect D = Desktop();
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QRect>("Expected");
    QTest::newRow("normal") << "1,10,20,300,200,0" << QRect(10, 20, 300, 200);
    QTest::newRow("not parsed: designed place") << "1,10,x,300,200,0" << Designed;
    QTest::newRow("remember off: designed place") << "0,10,20,300,200,0" << Designed;
    QTest::newRow("minimized: bounds only") << "1,10,20,300,200,1" << QRect(10, 20, 300, 200);
    QTest::newRow("full screen: bounds only") << "1,10,20,300,200,3" << QRect(10, 20, 300, 200);
    QTest::newRow("unknown state: bounds only") << "1,10,20,300,200,7" << QRect(10, 20, 300, 200);
    // Only the position gives way: -5000 becomes the desktop's left edge and the size stays 300 x
    // 200.
    QTest::newRow("left of the desktop") << "1,-5000,20,300,200,0" << QRect(D.x(), 20, 300, 200);
    // The width is cut to that of the desktop, and a window that wide fits only at the left edge,
    // so x becomes D.x() and not 10.
    QTest::newRow("wider than the desktop") << "1,10,20,50000,200,0" << QRect(D.x(), 20, D.width(), 200);
    // QRect::right() is x + width - 1, hence the + 1. On a desktop from 0 to 1919 the window goes
    // to 1920 - 300 = 1620 and ends flush with the edge.
    QTest::newRow("beyond bottom right") << "1,50000,50000,300,200,0"
                                         << QRect(D.right() + 1 - 300, D.bottom() + 1 - 200, 300, 200);
}

void tst_uFormLocationTracker::RestoreWhenShown()
{
    QFETCH(QString, Text);
    QFETCH(QRect, Expected);
    TTrackedWindow Tracked(Text); // hidden: nothing is applied yet
    QWidget* const Window = Tracked.Window.get();
    QCOMPARE(Window->geometry(), Designed);
    Window->show();
    QCOMPARE(Window->geometry(), Expected);
    // Whether the window became active is up to the platform, so that bit is masked out. What
    // remains must be the normal state even for the rows that store 1, 3 or 7.
    QCOMPARE(Window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
}

// A stored state of 2 must do two things at once: show the window maximized and leave the stored
// bounds as its normal geometry, so that showNormal() goes back to them and not to the designed
// place.
void tst_uFormLocationTracker::MaximizedRestoresToStoredBounds()
{
    TTrackedWindow Tracked(QStringLiteral("1,10,20,300,200,2"));
    QWidget* const Window = Tracked.Window.get();
    Window->show();
    QVERIFY(Window->isMaximized());
    Window->showNormal();
    QCOMPARE(Window->geometry(), QRect(10, 20, 300, 200));
}

void tst_uFormLocationTracker::HideAndCloseRecord()
{
    TTrackedWindow Tracked(QStringLiteral("1,10,20,300,200,0"));
    QWidget* const Window = Tracked.Window.get();
    TFormLocationTracker& Tracker = Tracked.Tracker;
    Window->show();
    // Moving alone records nothing; hiding does.
    Window->setGeometry(30, 40, 310, 210);
    // Location() gives the placement as last recorded, so it still holds the loaded bounds after
    // the move.
    QCOMPARE(Tracker.Location().AsString(), QStringLiteral("1,10,20,300,200,0"));
    Window->hide();
    QCOMPARE(Tracker.Location().AsString(), QStringLiteral("1,30,40,310,210,0"));
    Window->show();
    // The second show applies what the hide recorded, not the text loaded at the start.
    QCOMPARE(Window->geometry(), QRect(30, 40, 310, 210));
    // Visible: reading the text records first.
    Window->setGeometry(31, 41, 311, 211);
    QCOMPARE(Tracker.AsString(), QStringLiteral("1,31,41,311,211,0"));
    Window->setGeometry(32, 42, 312, 212);
    QVERIFY(Window->close());
    QCOMPARE(Tracker.AsString(), QStringLiteral("1,32,42,312,212,0"));
    // Remember off: not applied, but still recorded and written back with "0".
    Tracker.SetAsString(QStringLiteral("0,10,20,300,200,0"));
    Window->show();
    // The window stays where it was closed; 10,20,300,200 from the text is not applied.
    QCOMPARE(Window->geometry(), QRect(32, 42, 312, 212));
    QVERIFY(Window->close());
    QCOMPARE(Tracker.AsString(), QStringLiteral("0,32,42,312,212,0"));
}

// The tracker watches the window while it is maximized, so it must record the bounds from just
// before, 30,40,310,210, together with state 2.
void tst_uFormLocationTracker::MaximizeWithStateChange()
{
    TTrackedWindow Tracked(QStringLiteral("1,10,20,300,200,0"));
    QWidget* const Window = Tracked.Window.get();
    TFormLocationTracker& Tracker = Tracked.Tracker;
    Window->show();
    Window->setGeometry(30, 40, 310, 210);
    // Showing and moving the window do not count as a state change.
    QVERIFY(!Tracker.WindowStateChanged());
    Window->setWindowState(Qt::WindowMaximized);
    QVERIFY(Tracker.WindowStateChanged());
    // The maximized size may arrive later through the event loop. Closing before it does would not
    // show that the recorded bounds differ from the window's current ones.
    QTRY_VERIFY(Window->geometry() != QRect(30, 40, 310, 210));
    QVERIFY(Window->close());
    QCOMPARE(Tracker.AsString(), QStringLiteral("1,30,40,310,210,2"));
}

void tst_uFormLocationTracker::MaximizeWithoutStateChange()
{
    // Maximized before it was attached: no state change is reported, so the bounds recorded
    // before are kept and only the state is taken.
    auto Window = NewWindow();
    Window->setWindowState(Qt::WindowMaximized);
    TFormLocation Placement;
    TFormLocationTracker Tracker(Placement, Window.get());
    // With the remember flag at 0 the show applies nothing, so the window is maximized by its own
    // state alone. The text must come back with its bounds untouched and only the last number
    // changed from 0 to 2.
    Tracker.SetAsString(QStringLiteral("0,10,20,300,200,0"));
    Window->show();
    QVERIFY(Window->isMaximized());
    QVERIFY(Window->close());
    QVERIFY(!Tracker.WindowStateChanged());
    QCOMPARE(Tracker.AsString(), QStringLiteral("0,10,20,300,200,2"));
}

// The tracker outlives its window here. Form() must then give null, Restore() must report false,
// and Store() and AsString() must still work without a window.
void tst_uFormLocationTracker::WindowDestroyedFirst()
{
    TFormLocation Placement;
    TFormLocationTracker Tracker(Placement);
    Tracker.SetAsString(QStringLiteral("1,10,20,300,200,0"));
    {
        auto Window = NewWindow();
        Tracker.SetForm(Window.get());
        Window->show();
        Window->setGeometry(30, 40, 310, 210);
    } // destroyed while visible
    QCOMPARE(Tracker.Form(), nullptr);
    QVERIFY(!Tracker.Restore());
    Tracker.Store();
    // Only the remember flag is checked; which bounds remain from a window destroyed while visible
    // is left open.
    QVERIFY(Tracker.AsString().startsWith(QLatin1String("1,")));
}

void tst_uFormLocationTracker::TrackerDestroyedFirst()
{
    auto Window = NewWindow();
    {
        TFormLocation Placement;
        // Declared after Placement, so the tracker goes first when the block ends and never refers
        // to a destroyed placement.
        TFormLocationTracker Tracker(Placement, Window.get());
        Tracker.SetAsString(QStringLiteral("1,10,20,300,200,2"));
        Window->show();
        QVERIFY(Window->isMaximized());
    }
    // The window goes on without it: nothing is applied or recorded any more.
    Window->setWindowState(Qt::WindowNoState);
    Window->hide();
    // Put back while hidden, so that a placement still being applied by the next show would move
    // the window away from here and be noticed.
    Window->setGeometry(Designed);
    Window->show();
    QCOMPARE(Window->geometry(), Designed);
    QVERIFY(Window->close());
}

void tst_uFormLocationTracker::SetFormMovesToTheNewWindow()
{
    auto First = NewWindow();
    auto Second = NewWindow();
    TFormLocation Placement;
    TFormLocationTracker Tracker(Placement, First.get());
    Tracker.SetAsString(QStringLiteral("1,10,20,300,200,0"));
    // Raises the flag on the first window, so that the check after SetForm() shows it being
    // cleared for the new one.
    First->setWindowState(Qt::WindowMaximized);
    QVERIFY(Tracker.WindowStateChanged());
    Tracker.SetForm(Second.get());
    QVERIFY(!Tracker.WindowStateChanged());
    First->show();
    // The first window is no longer tracked: showing it must not move it to 10,20, and closing it
    // must not change the recorded text.
    QVERIFY(First->geometry().topLeft() != QPoint(10, 20));
    First->close();
    QCOMPARE(Tracker.Location().AsString(), QStringLiteral("1,10,20,300,200,0"));
    Second->show();
    QCOMPARE(Second->geometry(), QRect(10, 20, 300, 200));
    Tracker.SetForm(nullptr);
    QCOMPARE(Tracker.Form(), nullptr);
}

void tst_uFormLocationTracker::SettingsKeepWhatTheTrackerRecorded()
{
    TSettings S;
    S.Reset();
    auto Window = NewWindow();
    // The tracker works on S.MainLocation with no copying step in the test, so what it records on
    // close must appear in the saved bytes, and what a load puts there must reach the window.
    TFormLocationTracker Tracker(S.MainLocation, Window.get());
    S.MainLocation.Remember = true;
    Window->show();
    Window->setGeometry(30, 40, 310, 210);
    QVERIFY(Window->close());
    // Comparing the end of the output also fixes the place of the section: [Location] with its
    // Main line comes last.
    QVERIFY(S.SaveToBytes().endsWith("[Location]\r\nMain=1,30,40,310,210,0\r\n"));
    // What a load puts into the settings is what the window gets when it is shown again.
    QByteArray Bytes("[Location]\r\nMain=1,11,21,301,201,0\r\n");
    // QBuffer works on Bytes itself and does not copy it, so the array has to outlive the buffer.
    QBuffer Buffer(&Bytes);
    QVERIFY(Buffer.open(QIODevice::ReadOnly));
    S.LoadFromStream(Buffer);
    Window->show();
    QCOMPARE(Window->geometry(), QRect(11, 21, 301, 201));
}

QTEST_MAIN(tst_uFormLocationTracker)
#include "tst_uFormLocationTracker.moc"
