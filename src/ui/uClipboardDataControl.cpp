// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uClipboardDataControl.h"

#ifdef VORNAK_WAYLAND_DATA_CONTROL
#include "base/uClipboardHandOver.h"
#include "base/uSecretWipe.h"

#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The protocol's description, as wayland-scanner would write it from its XML (which Debian does
// not ship): the requests and events in their order, each with its signature.
extern const wl_interface ManagerInterface;
extern const wl_interface DeviceInterface;
extern const wl_interface SourceInterface;
extern const wl_interface OfferInterface;

// Not const: the message structure of libwayland takes them so.
const wl_interface* NoTypes[] = {nullptr, nullptr};
const wl_interface* SourceType[] = {&SourceInterface};
const wl_interface* OfferType[] = {&OfferInterface};
const wl_interface* DeviceOfSeatTypes[] = {&DeviceInterface, &wl_seat_interface};

const wl_message ManagerRequests[] = {{"create_data_source", "n", SourceType},
                                      {"get_data_device", "no", DeviceOfSeatTypes},
                                      {"destroy", "", NoTypes}};
const wl_message DeviceRequests[] = {
    {"set_selection", "?o", SourceType}, {"destroy", "", NoTypes}, {"set_primary_selection", "2?o", SourceType}};
const wl_message DeviceEvents[] = {{"data_offer", "n", OfferType},
                                   {"selection", "?o", OfferType},
                                   {"finished", "", NoTypes},
                                   {"primary_selection", "2?o", OfferType}};
const wl_message SourceRequests[] = {{"offer", "s", NoTypes}, {"destroy", "", NoTypes}};
const wl_message SourceEvents[] = {{"send", "sh", NoTypes}, {"cancelled", "", NoTypes}};
const wl_message OfferRequests[] = {{"receive", "sh", NoTypes}, {"destroy", "", NoTypes}};
const wl_message OfferEvents[] = {{"offer", "s", NoTypes}};

const wl_interface ManagerInterface = {"zwlr_data_control_manager_v1", 2, 3, ManagerRequests, 0, nullptr};
const wl_interface DeviceInterface = {"zwlr_data_control_device_v1", 2, 3, DeviceRequests, 4, DeviceEvents};
const wl_interface SourceInterface = {"zwlr_data_control_source_v1", 1, 2, SourceRequests, 2, SourceEvents};
const wl_interface OfferInterface = {"zwlr_data_control_offer_v1", 1, 2, OfferRequests, 1, OfferEvents};

enum TOpcode : uint32_t
{
    CreateDataSource = 0,
    GetDataDevice = 1,
    SetSelection = 0,
    Offer = 0,
    Receive = 0,
    DestroyDevice = 1,
    DestroySource = 1,
    DestroyOffer = 1,
    DestroyManager = 2,
};

// The text types of X11 and Wayland programs, offered beside the hint; the first is read back.
constexpr const char* TextTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"};

void Destroy(wl_proxy* Proxy, uint32_t Opcode)
{
    wl_proxy_marshal_flags(Proxy, Opcode, nullptr, wl_proxy_get_version(Proxy), WL_MARSHAL_FLAG_DESTROY);
}

// Writes all of Bytes to a reader's pipe, however slowly it reads, and closes it.
void WriteAll(int Descriptor, const QByteArray& Bytes)
{
    for (qsizetype Written = 0; Written < Bytes.size();) {
        const ssize_t Count = write(Descriptor, Bytes.constData() + Written, size_t(Bytes.size() - Written));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Written += Count;
    }
    close(Descriptor);
}

// An offer of another program, with the types it announced.
struct TOffer
{
    wl_proxy* Proxy;
    std::vector<std::string> Types;

    bool HasText() const
    {
        for (const std::string& Type : Types)
            if (Type == TextTypes[0])
                return true;
        return false;
    }
};

class TDataControlHolder
{
public:
    TDataControlHolder(QByteArray& Text, int ClearAfterSeconds)
        : FText(Text), FOurs(TClipboardFingerprint::Of(Text)), FClearAfterSeconds(ClearAfterSeconds)
    {
    }
    // Disconnecting frees none of the client's proxies: each is destroyed first.
    ~TDataControlHolder()
    {
        WipeInPlace(FText);
        if (!FDisplay)
            return;
        while (!FOffers.empty())
            Drop(FOffers.back()->Proxy);
        if (FSource)
            Destroy(FSource, DestroySource);
        if (FDevice)
            Destroy(FDevice, DestroyDevice);
        if (FManager)
            Destroy(FManager, DestroyManager);
        // Version 1 of the seat has no request to release it.
        if (FSeat)
            wl_proxy_destroy(FSeat);
        if (FRegistry)
            wl_registry_destroy(FRegistry);
        wl_display_disconnect(FDisplay);
    }
    TDataControlHolder(const TDataControlHolder&) = delete;
    TDataControlHolder& operator=(const TDataControlHolder&) = delete;

    int Run()
    {
        FDisplay = wl_display_connect(nullptr);
        if (!FDisplay)
            return DataControlDisplayUnreachable;
        FRegistry = wl_display_get_registry(FDisplay);
        wl_registry_add_listener(FRegistry, &RegistryListener, this);
        if (wl_display_roundtrip(FDisplay) < 0)
            return DataControlDisplayUnreachable;
        if (!FManager)
            return DataControlMissing;
        if (!FSeat)
            return 1;
        FDevice = wl_proxy_marshal_flags(FManager, GetDataDevice, &DeviceInterface, wl_proxy_get_version(FManager), 0,
                                         nullptr, FSeat);
        wl_proxy_add_listener(FDevice, reinterpret_cast<void (**)()>(const_cast<TDeviceListener*>(&DeviceListener)),
                              this);
        SetSource(FText);
        if (wl_display_roundtrip(FDisplay) < 0 || !FSource || !ReportClipboardHelperReady())
            return 1;
        Serve();
        return 0;
    }

private:
    using TClock = std::chrono::steady_clock;

    struct TDeviceListener
    {
        void (*DataOffer)(void*, wl_proxy*, wl_proxy*);
        void (*Selection)(void*, wl_proxy*, wl_proxy*);
        void (*Finished)(void*, wl_proxy*);
        void (*PrimarySelection)(void*, wl_proxy*, wl_proxy*);
    };
    struct TSourceListener
    {
        void (*Send)(void*, wl_proxy*, const char*, int32_t);
        void (*Cancelled)(void*, wl_proxy*);
    };
    struct TOfferListener
    {
        void (*Offer)(void*, wl_proxy*, const char*);
    };

    static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version)
    {
        auto* Self = static_cast<TDataControlHolder*>(Data);
        if (std::strcmp(Interface, ManagerInterface.name) == 0 && !Self->FManager)
            Self->FManager = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &ManagerInterface, qMin(Version, 2u)));
        else if (std::strcmp(Interface, wl_seat_interface.name) == 0 && !Self->FSeat)
            Self->FSeat = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener RegistryListener = {Global, GlobalRemove};

    static void DataOffer(void* Data, wl_proxy*, wl_proxy* Proxy)
    {
        auto* Offer = new TOffer{Proxy, {}};
        wl_proxy_add_listener(Proxy, reinterpret_cast<void (**)()>(const_cast<TOfferListener*>(&OfferListener)),
                              Offer);
        static_cast<TDataControlHolder*>(Data)->FOffers.push_back(Offer);
    }
    static void OfferType(void* Data, wl_proxy*, const char* Type) { static_cast<TOffer*>(Data)->Types.emplace_back(Type); }
    // The clipboard's offer replaces the one before; the primary selection is of no concern.
    static void Selection(void* Data, wl_proxy*, wl_proxy* Proxy) { static_cast<TDataControlHolder*>(Data)->Select(Proxy); }
    static void PrimarySelection(void* Data, wl_proxy*, wl_proxy* Proxy)
    {
        if (Proxy)
            static_cast<TDataControlHolder*>(Data)->Drop(Proxy);
    }
    static void DeviceFinished(void* Data, wl_proxy*) { static_cast<TDataControlHolder*>(Data)->FFinished = true; }
    static constexpr TDeviceListener DeviceListener = {DataOffer, Selection, DeviceFinished, PrimarySelection};
    static constexpr TOfferListener OfferListener = {OfferType};

    static void Send(void* Data, wl_proxy* Source, const char* Type, int32_t Descriptor)
    {
        auto* Self = static_cast<TDataControlHolder*>(Data);
        const bool Hint = std::strcmp(Type, SecretClipboardHint) == 0;
        WriteAll(Descriptor, Hint ? QByteArrayLiteral("secret") : Source == Self->FSource && !Self->FSourceIsEmpty ? Self->FText : QByteArray());
    }
    static void Cancelled(void* Data, wl_proxy* Source)
    {
        auto* Self = static_cast<TDataControlHolder*>(Data);
        Destroy(Source, DestroySource);
        if (Source == Self->FSource)
            Self->FSource = nullptr;
    }
    static constexpr TSourceListener SourceListener = {Send, Cancelled};

    void Select(wl_proxy* Proxy)
    {
        if (FSelection)
            Drop(FSelection->Proxy);
        for (TOffer* Offer : FOffers)
            if (Offer->Proxy == Proxy)
                FSelection = Offer;
    }
    void Drop(wl_proxy* Proxy)
    {
        std::erase_if(FOffers, [&](TOffer* Offer) {
            if (Offer->Proxy != Proxy)
                return false;
            if (Offer == FSelection)
                FSelection = nullptr;
            Destroy(Offer->Proxy, DestroyOffer);
            delete Offer;
            return true;
        });
    }

    // A new source of ours on the clipboard: the passwords, or (Text empty) the empty text that
    // clears them.
    void SetSource(const QByteArray& Text)
    {
        wl_proxy* Source =
            wl_proxy_marshal_flags(FManager, CreateDataSource, &SourceInterface, wl_proxy_get_version(FManager), 0, nullptr);
        wl_proxy_add_listener(Source, reinterpret_cast<void (**)()>(const_cast<TSourceListener*>(&SourceListener)),
                              this);
        for (const char* Type : TextTypes)
            wl_proxy_marshal_flags(Source, Offer, nullptr, wl_proxy_get_version(Source), 0, Type);
        wl_proxy_marshal_flags(Source, Offer, nullptr, wl_proxy_get_version(Source), 0, SecretClipboardHint);
        wl_proxy_marshal_flags(FDevice, SetSelection, nullptr, wl_proxy_get_version(FDevice), 0, Source);
        FSource = Source;
        FSourceIsEmpty = Text.isEmpty();
    }

    // Whether the clipboard holds the passwords, ours or served by another program.
    bool HoldsOurs()
    {
        if (FSource)
            return !FSourceIsEmpty;
        if (!FSelection || !FSelection->HasText())
            return false;
        int Pipe[2];
        if (pipe2(Pipe, O_CLOEXEC) != 0)
            return false;
        wl_proxy_marshal_flags(FSelection->Proxy, Receive, nullptr, wl_proxy_get_version(FSelection->Proxy), 0,
                               TextTypes[0], Pipe[1]);
        close(Pipe[1]);
        wl_display_flush(FDisplay);
        QByteArray Bytes;
        char Buffer[4096];
        for (pollfd Poll{Pipe[0], POLLIN, 0}; poll(&Poll, 1, 2000) == 1;) {
            const ssize_t Count = read(Pipe[0], Buffer, sizeof Buffer);
            if (Count < 0 && errno == EINTR)
                continue;
            if (Count <= 0)
                break;
            Bytes.append(Buffer, Count);
        }
        close(Pipe[0]);
        std::memset(Buffer, 0, sizeof Buffer);
        const bool Holds = !Bytes.isEmpty() && FOurs.Matches(Bytes);
        WipeInPlace(Bytes);
        return Holds;
    }

    // Handles what came within Timeout; false when the connection is gone.
    bool Dispatch(TClock::duration Timeout)
    {
        if (wl_display_flush(FDisplay) < 0 && errno != EAGAIN)
            return false;
        const int Ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(Timeout).count());
        pollfd Poll{wl_display_get_fd(FDisplay), POLLIN, 0};
        if (poll(&Poll, 1, qMax(0, Ms)) > 0 && wl_display_dispatch(FDisplay) < 0)
            return false;
        return wl_display_dispatch_pending(FDisplay) >= 0 && !FFinished;
    }

    // Serves until the delay is over (then clears), or until another text has taken the clipboard.
    void Serve()
    {
        const bool Delayed = FClearAfterSeconds > 0;
        const TClock::time_point End = TClock::now() + std::chrono::seconds(FClearAfterSeconds);
        while (FSource || Delayed) {
            if (!Dispatch(Delayed ? End - TClock::now() : std::chrono::hours(24)))
                return;
            if (!FSource) {
                // Nothing left to serve: a manager that took the passwords over keeps them only
                // until the delay is over.
                WipeInPlace(FText);
                // The cancel comes first, the new owner's offer right after it.
                if (!Delayed || wl_display_roundtrip(FDisplay) < 0 || !HoldsOurs())
                    return;
            }
            if (Delayed && TClock::now() >= End)
                break;
        }
        WipeInPlace(FText);
        // The empty text that clears the passwords stays ours until another program takes the
        // clipboard (managers put their last item back on a clipboard without owner); one that
        // brings the passwords back finds them cleared again, a few times at most.
        for (int Clears = 0;;) {
            if (FSource && FSourceIsEmpty) {
                if (!Dispatch(std::chrono::hours(24)))
                    return;
                continue;
            }
            if (!FSource && (wl_display_roundtrip(FDisplay) < 0 || !HoldsOurs()))
                return;
            if (++Clears > ClipboardMostClears)
                return;
            SetSource(QByteArray());
        }
    }

    QByteArray& FText;
    const TClipboardFingerprint FOurs;
    const int FClearAfterSeconds;
    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_proxy* FManager = nullptr;
    wl_proxy* FSeat = nullptr;
    wl_proxy* FDevice = nullptr;
    // Our source on the clipboard; none once another program has taken it.
    wl_proxy* FSource = nullptr;
    bool FSourceIsEmpty = false;
    std::vector<TOffer*> FOffers;
    TOffer* FSelection = nullptr;
    bool FFinished = false;
};
} // namespace

int HoldWithDataControl(QByteArray& Text, int ClearAfterSeconds)
{
    // A reader that goes away early must not end the holder.
    signal(SIGPIPE, SIG_IGN);
    TDataControlHolder Holder(Text, ClearAfterSeconds);
    return Holder.Run();
}
#else
#include "base/uSecretWipe.h"

int HoldWithDataControl(QByteArray& Text, int)
{
    WipeInPlace(Text);
    return DataControlMissing;
}
#endif
