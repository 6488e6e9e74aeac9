// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uMacOSClipboard.h"

#include <QMimeData>
#include <QVariant>
// Qt 6.4 has no public pasteboard converter API yet (QUtiMimeConverter came with 6.5); its
// private one is the interface the Cocoa platform plugin calls.
#include <QtGui/private/qmacmime_p.h>

namespace {
constexpr char ConcealedType[] = "org.nspasteboard.ConcealedType";

// The marker carries no data: being there is what counts. Written only, never read back as text.
class TConcealedType final : public QMacInternalPasteboardMime
{
public:
    TConcealedType() : QMacInternalPasteboardMime(MIME_CLIP) {}

    // Not every 6.x release declares a name; defined either way.
    QString convertorName() { return QStringLiteral("VornakConcealedType"); }
    bool canConvert(const QString& Mime, const QString& Flavor) override
    {
        return Mime == QLatin1String(ConcealedMimeType) && Flavor == QLatin1String(ConcealedType);
    }
    QString mimeFor(const QString& Flavor) override
    {
        return Flavor == QLatin1String(ConcealedType) ? QString::fromLatin1(ConcealedMimeType) : QString();
    }
    QString flavorFor(const QString& Mime) override
    {
        return Mime == QLatin1String(ConcealedMimeType) ? QString::fromLatin1(ConcealedType) : QString();
    }
    QVariant convertToMime(const QString&, const QList<QByteArray>&, const QString&) override { return {}; }
    QList<QByteArray> convertFromMime(const QString&, const QVariant&, const QString&) override
    {
        return {QByteArray()};
    }
};
} // namespace

void OfferMacOSConcealedType()
{
    // Qt's registry keeps the converter from its construction on, without owning it.
    static TConcealedType Converter;
}
