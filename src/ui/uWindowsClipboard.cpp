// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uWindowsClipboard.h"

#include "ui/uSecretClipboard.h"

#include <QGuiApplication>
#include <QPointer>
// Qt 6.4 has no public clipboard converter API on Windows yet (QWindowsMimeConverter came with
// 6.7); its private one is the interface the Windows platform plugin calls.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindowsmime_p.h>

#include <windows.h>

namespace {
using QNativeInterface::Private::QWindowsApplication;
using QNativeInterface::Private::QWindowsMime;

// The names Windows documents. The first works by being there at all; the other two carry a
// DWORD 0, "not allowed". The last is the older convention that clipboard managers such as CopyQ
// and Ditto honour, also by being there. Every one of them gets a zero DWORD.
constexpr const wchar_t* SecretFormatNames[] = {L"ExcludeClipboardContentFromMonitorProcessing",
                                                L"CanIncludeInClipboardHistory", L"CanUploadToCloudClipboard",
                                                L"Clipboard Viewer Ignore"};

class TSecretFormats final : public QWindowsMime
{
public:
    TSecretFormats()
    {
        for (const wchar_t* Name : SecretFormatNames)
            FFormats.append(RegisterClipboardFormatW(Name));
    }

    bool canConvertFromMime(const FORMATETC& Format, const QMimeData* Data) const override
    {
        return FFormats.contains(Format.cfFormat) && (Format.tymed & TYMED_HGLOBAL) && IsSecretMimeData(Data);
    }
    bool convertFromMime(const FORMATETC& Format, const QMimeData* Data, STGMEDIUM* Medium) const override
    {
        if (!canConvertFromMime(Format, Data))
            return false;
        const HGLOBAL Zero = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DWORD));
        if (!Zero)
            return false;
        Medium->tymed = TYMED_HGLOBAL;
        Medium->hGlobal = Zero;
        Medium->pUnkForRelease = nullptr;
        return true;
    }
    // Offered beside the text, which every secret mime data has.
    QList<FORMATETC> formatsForMime(const QString& MimeType, const QMimeData* Data) const override
    {
        QList<FORMATETC> Formats;
        if (MimeType == QLatin1String("text/plain") && IsSecretMimeData(Data))
            for (const UINT Format : FFormats)
                Formats.append(FORMATETC{CLIPFORMAT(Format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return Formats;
    }

    // Written only: nothing of the clipboard is read back as these formats.
    bool canConvertToMime(const QString&, IDataObject*) const override { return false; }
    QVariant convertToMime(const QString&, IDataObject*, QMetaType) const override { return QVariant(); }
    QString mimeForFormat(const FORMATETC&) const override { return QString(); }

private:
    QList<UINT> FFormats;
};
} // namespace

void OfferWindowsSecretFormats()
{
    // The platform plugin keeps converters for as long as its application object lives, without
    // owning them; a later application object (a batch run's, then an error box's) needs it again.
    static TSecretFormats Formats;
    static QPointer<QCoreApplication> RegisteredWith;
    if (RegisteredWith && RegisteredWith == QCoreApplication::instance())
        return;
    auto* Windows = qGuiApp ? qGuiApp->nativeInterface<QWindowsApplication>() : nullptr;
    if (!Windows)
        return;
    Windows->registerMime(&Formats);
    RegisteredWith = QCoreApplication::instance();
}
