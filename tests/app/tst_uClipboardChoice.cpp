// SPDX-License-Identifier: GPL-3.0-or-later
// Which clipboard backend takes a --clipboard run's passwords: each backend serves only its own
// system and session, the first that serves and copies wins, a later one that stands in says why,
// and no backend at all names the way to a file; and the fingerprint by which a clearer recognises
// the passwords, whatever line ends a clipboard manager served them back with.
#include "app/uClipboard.h"
#include "app/uClipboardMacOS.h"
#include "app/uClipboardWayland.h"
#include "app/uClipboardWaylandHolder.h"
#include "app/uClipboardWindows.h"
#include "app/uClipboardX11.h"
#include "base/uClipboardHandOver.h"
#include "base/uError.h"

#include <QTest>

namespace {
// A backend that records its copies and fails with Failure when that is set.
class TFakeBackend final : public TClipboardBackend
{
public:
    TFakeBackend(bool Serves, QString Failure = {}) : FServes(Serves), FFailure(std::move(Failure)) {}

    bool Serves(const TClipboardSession&) const override { return FServes; }
    void Copy(const QString& Text, int) const override
    {
        ++FCopies;
        if (!FFailure.isEmpty())
            throw EVornakError(FFailure);
        FCopied = Text;
    }
    QString StandInLine(const QString& Reason) const override { return "stood in: " + Reason; }

    mutable int FCopies = 0;
    mutable QString FCopied;

private:
    bool FServes;
    QString FFailure;
};

const TWaylandClipboardBackend Wayland;
const TWlCopyClipboardBackend WlCopy;
const TX11ClipboardBackend X11;
const TWindowsClipboardBackend Windows;
const TMacOSClipboardBackend MacOS;
} // namespace

Q_DECLARE_METATYPE(TClipboardSession)

class tst_uClipboardChoice : public QObject
{
    Q_OBJECT

private slots:
    // Which of the real backends serve a session: Wayland and X11 only on Unix and only with their
    // display (both beside each other under XWayland), Windows and macOS on their own system whatever
    // the variables say.
    void Serves_data()
    {
        QTest::addColumn<TClipboardSession>("Session");
        QTest::addColumn<QString>("Serving");
        using enum TClipboardPlatform;
        QTest::newRow("Unix, no display") << TClipboardSession{Unix, false, false} << QString();
        QTest::newRow("Unix, X11") << TClipboardSession{Unix, false, true} << QStringLiteral("x11");
        QTest::newRow("Unix, Wayland") << TClipboardSession{Unix, true, false} << QStringLiteral("wayland wl-copy");
        QTest::newRow("Unix, XWayland") << TClipboardSession{Unix, true, true} << QStringLiteral("wayland wl-copy x11");
        QTest::newRow("Windows") << TClipboardSession{Windows, false, false} << QStringLiteral("windows");
        QTest::newRow("Windows with DISPLAY") << TClipboardSession{Windows, true, true} << QStringLiteral("windows");
        QTest::newRow("macOS") << TClipboardSession{MacOS, false, false} << QStringLiteral("macos");
        QTest::newRow("macOS with XQuartz") << TClipboardSession{MacOS, false, true} << QStringLiteral("macos");
    }
    void Serves()
    {
        QFETCH(TClipboardSession, Session);
        QFETCH(QString, Serving);
        const std::pair<const TClipboardBackend*, QString> Named[] = {
            {&Wayland, "wayland"}, {&WlCopy, "wl-copy"}, {&X11, "x11"}, {&::Windows, "windows"}, {&::MacOS, "macos"}};
        QStringList Served;
        for (const auto& [Backend, Name] : Named)
            if (Backend->Serves(Session))
                Served << Name;
        QCOMPARE(Served.join(' '), Serving);
    }

    // The first that serves copies; one that does not serve is never tried; a failure passes the
    // passwords on to the next, which tells the first one's reason in its own words.
    void FirstThatServes()
    {
        const TFakeBackend Unserving(false);
        const TFakeBackend Failing(true, QStringLiteral("first reason"));
        const TFakeBackend AlsoFailing(true, QStringLiteral("second reason"));
        const TFakeBackend Working(true);
        const TClipboardBackend* const Order[] = {&Unserving, &Failing, &AlsoFailing, &Working};
        QCOMPARE(CopyWithFirstThatServes(Order, {}, QStringLiteral("pw"), 5), QStringLiteral("stood in: first reason"));
        QCOMPARE(Unserving.FCopies, 0);
        QCOMPARE(Failing.FCopies, 1);
        QCOMPARE(Working.FCopied, QStringLiteral("pw"));

        const TFakeBackend First(true);
        const TClipboardBackend* const Direct[] = {&First, &Working};
        QCOMPARE(CopyWithFirstThatServes(Direct, {}, QStringLiteral("pw"), 5), QString());
        QCOMPARE(Working.FCopies, 1);
    }

    // Every one that serves failed: the first one's reason reaches the user; none serves: the run
    // is told that a file would do.
    void NoneCopies()
    {
        const TFakeBackend Failing(true, QStringLiteral("first reason"));
        const TFakeBackend AlsoFailing(true, QStringLiteral("second reason"));
        const TClipboardBackend* const Failures[] = {&Failing, &AlsoFailing};
        try {
            CopyWithFirstThatServes(Failures, {}, QStringLiteral("pw"), 5);
            QFAIL("no failure");
        } catch (const EVornakError& Error) {
            QCOMPARE(Error.Message(), QStringLiteral("first reason"));
        }
        const TFakeBackend Unserving(false);
        const TClipboardBackend* const None[] = {&Unserving};
        try {
            CopyWithFirstThatServes(None, {}, QStringLiteral("pw"), 5);
            QFAIL("no failure");
        } catch (const EVornakError& Error) {
            QVERIFY2(Error.Message().contains("--file NAME"), qPrintable(Error.Message()));
        }
    }

    // X11 standing in under Wayland says where the passwords are and why, wl-copy warns of its
    // file; the backends that always come first never stand in, so they say nothing.
    void StandInLines()
    {
        const QString Line = X11.StandInLine(QStringLiteral("no data-control"));
        QVERIFY2(Line.contains("X11 clipboard only") && Line.endsWith("no data-control"), qPrintable(Line));
        const QString WlCopyLine = WlCopy.StandInLine(QStringLiteral("no data-control"));
        QVERIFY2(WlCopyLine.contains("keeps a copy of them in a file") && WlCopyLine.endsWith("no data-control"),
                 qPrintable(WlCopyLine));
        QCOMPARE(Wayland.StandInLine(QStringLiteral("why")), QString());
        QCOMPARE(::Windows.StandInLine(QStringLiteral("why")), QString());
        QCOMPARE(::MacOS.StandInLine(QStringLiteral("why")), QString());
    }

    // Managers serve a list back with LF where it was copied with CR LF, or the other way round:
    // still ours. Any other change, a lone CR, or a text under another salt is not.
    void Fingerprint_data()
    {
        QTest::addColumn<QByteArray>("Copied");
        QTest::addColumn<QByteArray>("Served");
        QTest::addColumn<bool>("Matches");
        QTest::newRow("same") << QByteArray("a1\r\nb2") << QByteArray("a1\r\nb2") << true;
        QTest::newRow("LF served") << QByteArray("a1\r\nb2\r\nc3") << QByteArray("a1\nb2\nc3") << true;
        QTest::newRow("CR LF served") << QByteArray("a1\nb2") << QByteArray("a1\r\nb2") << true;
        QTest::newRow("lone CR") << QByteArray("a1\r\nb2") << QByteArray("a1\rb2") << false;
        QTest::newRow("other text") << QByteArray("a1\r\nb2") << QByteArray("a1\r\nb3") << false;
        QTest::newRow("empty") << QByteArray("a1") << QByteArray() << false;
    }
    void Fingerprint()
    {
        QFETCH(QByteArray, Copied);
        QFETCH(QByteArray, Served);
        QFETCH(bool, Matches);
        const TClipboardFingerprint Ours = TClipboardFingerprint::Of(Copied);
        const std::optional<TClipboardFingerprint> HandedOver = TClipboardFingerprint::FromBytes(Ours.Bytes());
        QVERIFY(HandedOver);
        QCOMPARE(HandedOver->Matches(Served), Matches);
        // A new salt each time: two fingerprints of one text share no bytes that tell it.
        QVERIFY(TClipboardFingerprint::Of(Copied).Bytes() != Ours.Bytes());
        QVERIFY(!TClipboardFingerprint::FromBytes(Ours.Bytes().chopped(1)));
    }
};

QTEST_GUILESS_MAIN(tst_uClipboardChoice)
#include "tst_uClipboardChoice.moc"
