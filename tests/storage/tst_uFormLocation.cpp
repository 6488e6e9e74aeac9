// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataRow.h"
#include "storage/uFormLocation.h"
#include "storage/uSettings.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {
QRect Desktop()
{
    QRect R;
    for (const QScreen* Screen : QGuiApplication::screens())
        R = R.united(Screen->geometry());
    return R;
}

const QRect Designed(50, 60, 200, 100);

// A top-level window at its designed place, as the main window is before it is shown.
std::unique_ptr<QWidget> NewWindow()
{
    auto Window = std::make_unique<QWidget>();
    Window->setGeometry(Designed);
    return Window;
}
} // namespace

class tst_uFormLocation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void PlacementText_data();
    void PlacementText();
    void RestoreWhenShown_data();
    void RestoreWhenShown();
    void MaximizedRestoresToStoredBounds();
    void HideAndCloseRecord();
    void MaximizeWithStateChange();
    void MaximizeWithoutStateChange();
    void WindowDestroyedFirst();
    void TrackerDestroyedFirst();
    void SetFormMovesToTheNewWindow();
    void SettingsRecordVisibleWindow();
};

void tst_uFormLocation::PlacementText_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Remember");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<QList<int>>("Numbers"); // Left, Top, Width, Height, WindowState
    QTest::addColumn<QString>("ReadBack");
    const QList<int> None{0, 0, 0, 0, 0};
    Row("empty", "", false, false, None, "0");
    Row("remember only", "1", true, false, None, "1");
    Row("five pieces", "1,10,20,300,200", true, true, QList<int>{10, 20, 300, 200, 0}, "1,10,20,300,200,0");
    Row("maximized", "1,10,20,300,200,2", true, true, QList<int>{10, 20, 300, 200, 2}, "1,10,20,300,200,2");
    Row("piece does not convert", "1,10,x,300,200,0", true, false, None, "1");
    Row("remember off keeps numbers", "0,10,20,300,200,0", false, true, QList<int>{10, 20, 300, 200, 0},
        "0,10,20,300,200,0");
    Row("yes is not remember", "yes,10,20,300,200,0", false, true, QList<int>{10, 20, 300, 200, 0},
        "0,10,20,300,200,0");
    Row("true is not remember", "true", false, false, None, "0");
    Row("empty first piece", ",10,20,300,200", false, true, QList<int>{10, 20, 300, 200, 0}, "0,10,20,300,200,0");
    Row("prefixed numbers", "1,$A,x1F,0x10,%11,&7", true, true, QList<int>{10, 31, 16, 3, 7}, "1,10,31,16,3,7");
    Row("negative", "1,-10,-20,300,200,3", true, true, QList<int>{-10, -20, 300, 200, 3}, "1,-10,-20,300,200,3");
    Row("leading blank", "1, 10,\t20,300,200", true, true, QList<int>{10, 20, 300, 200, 0}, "1,10,20,300,200,0");
    Row("trailing blank", "1,10 ,20,300,200", true, false, None, "1");
    Row("missing piece", "1,10,20,300", true, false, None, "1");
    Row("empty piece", "1,,20,300,200", true, false, None, "1");
    Row("remember and delimiter", "1,", true, false, None, "1");
    Row("state does not convert", "1,10,20,300,200,x", true, true, QList<int>{10, 20, 300, 200, 0},
        "1,10,20,300,200,0");
    Row("pieces after the sixth", "1,10,20,300,200,2,9,9", true, true, QList<int>{10, 20, 300, 200, 2},
        "1,10,20,300,200,2");
    Row("beyond 32 bits", "1,10,20,300,4294967296", true, false, None, "1");
}

void tst_uFormLocation::PlacementText()
{
    QFETCH(QString, Text);
    QFETCH(bool, Remember);
    QFETCH(bool, Valid);
    QFETCH(QList<int>, Numbers);
    QFETCH(QString, ReadBack);
    TFormLocation L;
    L.SetAsString(QStringLiteral("1,1,1,1,1,2")); // the previous content must not leak through
    L.SetAsString(Text);
    QCOMPARE(L.Remember, Remember);
    QCOMPARE(L.Valid, Valid);
    QCOMPARE((QList<int>{L.Left, L.Top, L.Width, L.Height, L.WindowState}), Numbers);
    QCOMPARE(L.AsString(), ReadBack);
}

void tst_uFormLocation::RestoreWhenShown_data()
{
    const QRect D = Desktop();
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QRect>("Expected");
    Row("normal", "1,10,20,300,200,0", QRect(10, 20, 300, 200));
    Row("not parsed: designed place", "1,10,x,300,200,0", Designed);
    Row("remember off: designed place", "0,10,20,300,200,0", Designed);
    Row("minimized: bounds only", "1,10,20,300,200,1", QRect(10, 20, 300, 200));
    Row("full screen: bounds only", "1,10,20,300,200,3", QRect(10, 20, 300, 200));
    Row("unknown state: bounds only", "1,10,20,300,200,7", QRect(10, 20, 300, 200));
    Row("left of the desktop", "1,-5000,20,300,200,0", QRect(D.x(), 20, 300, 200));
    Row("wider than the desktop", "1,10,20,50000,200,0", QRect(D.x(), 20, D.width(), 200));
    Row("beyond bottom right", "1,50000,50000,300,200,0", QRect(D.right() + 1 - 300, D.bottom() + 1 - 200, 300, 200));
}

void tst_uFormLocation::RestoreWhenShown()
{
    QFETCH(QString, Text);
    QFETCH(QRect, Expected);
    auto Window = NewWindow();
    TFormLocationTracker Tracker(Window.get());
    Tracker.SetAsString(Text); // hidden: nothing is applied yet
    QCOMPARE(Window->geometry(), Designed);
    Window->show();
    QCOMPARE(Window->geometry(), Expected);
    QCOMPARE(Window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
}

void tst_uFormLocation::MaximizedRestoresToStoredBounds()
{
    auto Window = NewWindow();
    TFormLocationTracker Tracker(Window.get());
    Tracker.SetAsString(QStringLiteral("1,10,20,300,200,2"));
    Window->show();
    QVERIFY(Window->isMaximized());
    Window->showNormal();
    QCOMPARE(Window->geometry(), QRect(10, 20, 300, 200));
}

void tst_uFormLocation::HideAndCloseRecord()
{
    auto Window = NewWindow();
    TFormLocationTracker Tracker(Window.get());
    Tracker.SetAsString(QStringLiteral("1,10,20,300,200,0"));
    Window->show();
    // Moving alone records nothing; hiding does.
    Window->setGeometry(30, 40, 310, 210);
    QCOMPARE(Tracker.Location().AsString(), QStringLiteral("1,10,20,300,200,0"));
    Window->hide();
    QCOMPARE(Tracker.Location().AsString(), QStringLiteral("1,30,40,310,210,0"));
    Window->show();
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
    QCOMPARE(Window->geometry(), QRect(32, 42, 312, 212));
    QVERIFY(Window->close());
    QCOMPARE(Tracker.AsString(), QStringLiteral("0,32,42,312,212,0"));
}

void tst_uFormLocation::MaximizeWithStateChange()
{
    auto Window = NewWindow();
    TFormLocationTracker Tracker(Window.get());
    Tracker.SetAsString(QStringLiteral("1,10,20,300,200,0"));
    Window->show();
    Window->setGeometry(30, 40, 310, 210);
    QVERIFY(!Tracker.WindowStateChanged());
    Window->setWindowState(Qt::WindowMaximized);
    QVERIFY(Tracker.WindowStateChanged());
    QTRY_VERIFY(Window->geometry() != QRect(30, 40, 310, 210));
    QVERIFY(Window->close());
    QCOMPARE(Tracker.AsString(), QStringLiteral("1,30,40,310,210,2"));
}

void tst_uFormLocation::MaximizeWithoutStateChange()
{
    // Maximized before it was attached: no state change is reported, so the bounds recorded
    // before are kept and only the state is taken.
    auto Window = NewWindow();
    Window->setWindowState(Qt::WindowMaximized);
    TFormLocationTracker Tracker(Window.get());
    Tracker.SetAsString(QStringLiteral("0,10,20,300,200,0"));
    Window->show();
    QVERIFY(Window->isMaximized());
    QVERIFY(Window->close());
    QVERIFY(!Tracker.WindowStateChanged());
    QCOMPARE(Tracker.AsString(), QStringLiteral("0,10,20,300,200,2"));
}

void tst_uFormLocation::WindowDestroyedFirst()
{
    TFormLocationTracker Tracker;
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
    QVERIFY(Tracker.AsString().startsWith(QLatin1String("1,")));
}

void tst_uFormLocation::TrackerDestroyedFirst()
{
    auto Window = NewWindow();
    {
        TFormLocationTracker Tracker(Window.get());
        Tracker.SetAsString(QStringLiteral("1,10,20,300,200,2"));
        Window->show();
        QVERIFY(Window->isMaximized());
    }
    // The window goes on without it: nothing is applied or recorded any more.
    Window->setWindowState(Qt::WindowNoState);
    Window->hide();
    Window->setGeometry(Designed);
    Window->show();
    QCOMPARE(Window->geometry(), Designed);
    QVERIFY(Window->close());
}

void tst_uFormLocation::SetFormMovesToTheNewWindow()
{
    auto First = NewWindow();
    auto Second = NewWindow();
    TFormLocationTracker Tracker(First.get());
    Tracker.SetAsString(QStringLiteral("1,10,20,300,200,0"));
    First->setWindowState(Qt::WindowMaximized);
    QVERIFY(Tracker.WindowStateChanged());
    Tracker.SetForm(Second.get());
    QVERIFY(!Tracker.WindowStateChanged());
    First->show();
    QVERIFY(First->geometry().topLeft() != QPoint(10, 20));
    First->close();
    QCOMPARE(Tracker.Location().AsString(), QStringLiteral("1,10,20,300,200,0"));
    Second->show();
    QCOMPARE(Second->geometry(), QRect(10, 20, 300, 200));
    Tracker.SetForm(nullptr);
    QCOMPARE(Tracker.Form(), nullptr);
}

void tst_uFormLocation::SettingsRecordVisibleWindow()
{
    TSettings S;
    S.Reset();
    auto Window = NewWindow();
    S.LocationTracker->SetForm(Window.get());
    S.LocationTracker->SetRemember(true);
    Window->show();
    Window->setGeometry(30, 40, 310, 210);
    QVERIFY(S.SaveToBytes().endsWith("[Location]\r\nMain=1,30,40,310,210,0\r\n"));
    // A load while the window is visible applies the placement at once.
    QByteArray Bytes("[Location]\r\nMain=1,11,21,301,201,0\r\n");
    QBuffer Buffer(&Bytes);
    QVERIFY(Buffer.open(QIODevice::ReadOnly));
    S.LoadFromStream(Buffer);
    QCOMPARE(Window->geometry(), QRect(11, 21, 301, 201));
    // Reset clears the placement, as the settings reset does.
    S.Reset();
    QVERIFY(!S.LocationTracker->Remember());
    QVERIFY(!S.LocationTracker->Location().Valid);
}

QTEST_MAIN(tst_uFormLocation)
#include "tst_uFormLocation.moc"
