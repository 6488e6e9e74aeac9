// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uClipboardHolder.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "base/uClipboardHandOver.h"
#include "base/uSecretWipe.h"
#include "ui/uClipboardDataControl.h"
#include "ui/uClipboardLastingClear.h"
#include "ui/uDisplayProbe.h"
#include "ui/uQuietStart.h"
#include "ui/uSecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {
// The secret of the holder: one copy, wiped before the process ends on any path.
QString& HeldText()
{
    static QString Text;
    return Text;
}

// Reads all of standard input. A buffer that grows is moved by hand, so no smaller one is left
// behind in the heap with the beginning of the text.
QByteArray ReadStandardInput()
{
    QByteArray Bytes;
    qsizetype Size = 0;
    for (;;) {
        if (Size == Bytes.size()) {
            QByteArray Larger(qMax<qsizetype>(4096, Bytes.size() * 2), '\0');
            std::memcpy(Larger.data(), Bytes.constData(), size_t(Size));
            WipeInPlace(Bytes);
            Bytes.swap(Larger);
        }
        const ssize_t Count = read(STDIN_FILENO, Bytes.data() + Size, size_t(Bytes.size() - Size));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Size += Count;
    }
    Bytes.truncate(Size);
    return Bytes;
}

// libxcb copies a request into its output queue (16 KiB) when it fits, and leaves it there once
// sent: the text of the last paste stays until later requests write over it. One request of zeros
// as long as the queue, sent on an empty queue, writes over all of it. The zeros go into a
// property of a window of our own that nobody sees.
class TRequestQueueWipe
{
public:
    explicit TRequestQueueWipe(xcb_connection_t* Connection)
        : FConnection(Connection), FWindow(xcb_generate_id(Connection))
    {
        const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
        xcb_create_window(Connection, XCB_COPY_FROM_PARENT, FWindow, Screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    void operator()() const
    {
        // The request's own header takes the first bytes of the queue.
        constexpr std::size_t QueueSize = 16384;
        constexpr std::size_t HeaderSize = 24;
        static const std::vector<char> Zeros(QueueSize - HeaderSize, '\0');
        xcb_flush(FConnection);
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_CUT_BUFFER0, XCB_ATOM_STRING, 8,
                            std::uint32_t(Zeros.size()), Zeros.data());
        xcb_flush(FConnection);
    }

private:
    xcb_connection_t* FConnection;
    xcb_window_t FWindow;
};

// The held text as the clipboard serves it. Qt converts the text to UTF-8 for every paste and
// frees that copy without overwriting it; here each conversion is made by this class, kept, and
// wiped as soon as nothing else refers to it (a long text sent in pieces keeps its copy until the
// last piece has gone).
class TServedSecret : public QMimeData
{
public:
    explicit TServedSecret(std::function<void()> WipeRequests) : FWipeRequests(std::move(WipeRequests))
    {
        SetSecretText(*this, HeldText());
        FWipe.setInterval(0);
        QObject::connect(&FWipe, &QTimer::timeout, [this] { WipeServed(); });
    }
    ~TServedSecret() override
    {
        for (const QByteArray& Bytes : FServed)
            WipeInPlace(Bytes);
    }

protected:
    QVariant retrieveData(const QString& MimeType, QMetaType Type) const override
    {
        const QVariant Value = QMimeData::retrieveData(MimeType, Type);
        if (Type.id() != QMetaType::QByteArray || Value.metaType().id() != QMetaType::QString)
            return Value;
        FServed.push_back(Value.toString().toUtf8());
        FWipe.start();
        return FServed.back();
    }

private:
    void WipeServed()
    {
        std::erase_if(FServed, [](QByteArray& Bytes) {
            if (!Bytes.isDetached())
                return false;
            WipeInPlace(Bytes);
            return true;
        });
        // A copy still in use (a long text sent in pieces) is looked at again a little later.
        FWipe.setInterval(FServed.empty() ? 0 : 100);
        if (FServed.empty()) {
            FWipe.stop();
            FWipeRequests();
        }
    }

    std::function<void()> FWipeRequests;
    mutable std::vector<QByteArray> FServed;
    mutable QTimer FWipe;
};

// Ends the process within a quarter second of the display going away. Qt's own reaction to a
// broken X connection runs the exit handlers while its other threads still hold locks, which can
// leave the holder hanging with the text in memory; this path touches nothing but the text.
void WatchDisplay(xcb_connection_t* Connection)
{
    const int Socket = xcb_get_file_descriptor(Connection);
    std::thread([Connection, Socket] {
        for (;;) {
            pollfd Poll{Socket, 0, 0};
            const int Ready = poll(&Poll, 1, 250);
            if (xcb_connection_has_error(Connection) ||
                (Ready > 0 && (Poll.revents & (POLLHUP | POLLERR | POLLNVAL)))) {
                WipeInPlace(HeldText());
                _exit(0);
            }
        }
    }).detach();
}

// After the delay the holder keeps the empty text that cleared the passwords: clipboard managers
// put their last item back once the clipboard has no owner. It ends when another text takes the
// clipboard, or when the passwords keep coming back.
class TClearAfterDelay
{
public:
    TClearAfterDelay(const TClipboardFingerprint& Ours, int ClearAfterSeconds)
        : FOurs(Ours), FClearAfterSeconds(ClearAfterSeconds), FClear(QClipboard::Clipboard, Ours)
    {
        QObject::connect(&FClear, &TClipboardLastingClear::Finished, [](bool Cleared) {
            if (!Cleared)
                QCoreApplication::quit();
        });
        if (ClearAfterSeconds > 0)
            QTimer::singleShot(ClearAfterSeconds * 1000, &FClear, [this] {
                FDelayOver = true;
                ClearWhileOurs();
            });
    }

    // Another program has the clipboard: the holder has nothing left to serve, and stays only
    // while that program (a clipboard manager) serves the passwords on.
    void TakenOver()
    {
        if (QGuiApplication::clipboard()->ownsClipboard())
            return;
        WipeInPlace(HeldText());
        if (FClearAfterSeconds == 0)
            QCoreApplication::quit();
        else if (FDelayOver)
            ClearWhileOurs();
        else if (!ClipboardHolds(QClipboard::Clipboard, FOurs))
            QCoreApplication::quit();
    }

private:
    void ClearWhileOurs()
    {
        if (!ClipboardHolds(QClipboard::Clipboard, FOurs) || ++FClears > ClipboardMostClears)
            QCoreApplication::quit();
        else
            FClear.Start();
    }

    const TClipboardFingerprint& FOurs;
    const int FClearAfterSeconds;
    TClipboardLastingClear FClear;
    bool FDelayOver = false;
    int FClears = 0;
};

int HoldClipboard(int* Argc, char** Argv, int ClearAfterSeconds)
{
    // Well within the time the batch run waits for the holder, so that the run can say why.
    const TX11Probe Display(std::chrono::seconds(3));
    if (!Display.Answered())
        return 3;
    qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    const std::unique_ptr<QGuiApplication> App = StartQuietly<QGuiApplication>(Argc, Argv);
    auto* X11 = App->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->connection())
        return 3;
    WatchDisplay(X11->connection());
    const TClipboardFingerprint Ours = [] {
        const QByteArray Bytes = HeldText().toUtf8();
        TClipboardFingerprint Fingerprint = TClipboardFingerprint::Of(Bytes);
        WipeInPlace(Bytes);
        return Fingerprint;
    }();
    QClipboard* Clipboard = QGuiApplication::clipboard();
    Clipboard->setMimeData(new TServedSecret(TRequestQueueWipe(X11->connection())));
    if (!Clipboard->ownsClipboard() || !ReportClipboardHelperReady())
        return 1;
    TClearAfterDelay Clear(Ours, ClearAfterSeconds);
    // Out of the signal: reading what another program serves waits for its answer.
    QObject::connect(Clipboard, &QClipboard::dataChanged, App.get(), [&] { Clear.TakenOver(); }, Qt::QueuedConnection);
    App->exec();
    // Ending the process gives up the clipboard (the X server drops the selection of a client
    // that is gone); the exit handlers are skipped, as on the display watch's path.
    WipeInPlace(HeldText());
    _exit(0);
}
} // namespace

int RunClipboardHolder(int* Argc, char** Argv)
{
    const TClipboardHandOver HandOver = ClipboardHandOverOfThisProcess().value_or(TClipboardHandOver{});
    QByteArray Bytes = ReadStandardInput();
    if (HandOver.Role == TClipboardHelperRole::WaylandHolder)
        return HoldWithDataControl(Bytes, HandOver.ClearAfterSeconds);
    HeldText() = QString::fromUtf8(Bytes);
    WipeInPlace(Bytes);
    const int Status = HoldClipboard(Argc, Argv, HandOver.ClearAfterSeconds);
    WipeInPlace(HeldText());
    return Status;
}

#elif defined(Q_OS_MACOS)
#include "base/uClipboardHandOver.h"
#include "base/uSecretWipe.h"
#include "ui/uSecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace {
// The fingerprint of the secret text the pasteboard holds now; none when it holds no secret.
std::optional<TClipboardFingerprint> FingerprintOfSecret(const QClipboard& Clipboard)
{
    if (!IsSecretMimeData(Clipboard.mimeData()))
        return std::nullopt;
    const QByteArray Bytes = Clipboard.text().toUtf8();
    TClipboardFingerprint Fingerprint = TClipboardFingerprint::Of(Bytes);
    WipeInPlace(Bytes);
    return Fingerprint;
}

bool Holds(const QClipboard& Clipboard, const TClipboardFingerprint& Fingerprint)
{
    const QByteArray Bytes = Clipboard.text().toUtf8();
    const bool Matches = Fingerprint.Matches(Bytes);
    WipeInPlace(Bytes);
    return Matches;
}
} // namespace

// macOS keeps the text of the --clipboard run that started this process: it reads it back from
// the pasteboard (so it is handed no copy) and replaces it by an empty secret text after the
// delay, if the pasteboard still holds it.
int RunClipboardHolder(int* Argc, char** Argv)
{
    const int ClearAfterSeconds = ClipboardHandOverOfThisProcess().value_or(TClipboardHandOver{}).ClearAfterSeconds;
    const QGuiApplication App(*Argc, Argv);
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    const std::optional<TClipboardFingerprint> Ours = FingerprintOfSecret(*Clipboard);
    if (!Ours || ClearAfterSeconds <= 0)
        return 0;
    QTimer::singleShot(ClearAfterSeconds * 1000, &App, [&] {
        if (Holds(*Clipboard, *Ours))
            CopySecretText(QString());
        QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}
#else
int RunClipboardHolder(int*, char**)
{
    return 1;
}
#endif
