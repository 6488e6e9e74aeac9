// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uClipboardHandOver.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
constexpr char WaylandHolderRole[] = "data-control";
constexpr char WaylandClearerRole[] = "wayland";
// The salt goes after the text and fills a whole block of the hash, which then holds no piece of
// the text once it is done.
constexpr qsizetype SaltSize = 64;
constexpr qsizetype DigestSize = 32;
} // namespace

QByteArray ClipboardHandOverPayload(const TClipboardHandOver& HandOver)
{
    const QByteArray Payload = QByteArray::number(HandOver.ClearAfterSeconds) + ',' + QByteArray::number(HandOver.CallerPid);
    switch (HandOver.Role) {
    case TClipboardHelperRole::Holder:
        break;
    case TClipboardHelperRole::WaylandHolder:
        return Payload + ',' + WaylandHolderRole;
    case TClipboardHelperRole::WaylandClearer:
        return Payload + ',' + WaylandClearerRole;
    }
    return Payload;
}

std::optional<TClipboardHandOver> ClipboardHandOverOfThisProcess()
{
    const QByteArray Payload = qgetenv(ClipboardHolderVariable);
    if (Payload.isEmpty())
        return std::nullopt;
    const QList<QByteArray> Fields = Payload.split(',');
    const QByteArray RoleName = Fields.value(2);
    const TClipboardHelperRole Role = RoleName == WaylandClearerRole  ? TClipboardHelperRole::WaylandClearer
                                      : RoleName == WaylandHolderRole ? TClipboardHelperRole::WaylandHolder
                                                                      : TClipboardHelperRole::Holder;
    return TClipboardHandOver{Role, Fields.value(0).toInt(), Fields.value(1).toLongLong()};
}

TClipboardFingerprint TClipboardFingerprint::Of(QByteArrayView Text)
{
    QByteArray Salt(SaltSize, '\0');
    QRandomGenerator::system()->generate(Salt.begin(), Salt.end());
    QByteArray Digest = TClipboardFingerprint::Digest(Text, Salt);
    return {std::move(Salt), std::move(Digest)};
}

std::optional<TClipboardFingerprint> TClipboardFingerprint::FromBytes(const QByteArray& Bytes)
{
    if (Bytes.size() != SaltSize + DigestSize)
        return std::nullopt;
    return TClipboardFingerprint(Bytes.left(SaltSize), Bytes.mid(SaltSize));
}

bool TClipboardFingerprint::Matches(QByteArrayView Text) const
{
    return Digest(Text, FSalt) == FDigest;
}

// Hashes the text piece by piece with every CR before an LF left out, so that no changed copy of
// it is made.
QByteArray TClipboardFingerprint::Digest(QByteArrayView Text, const QByteArray& Salt)
{
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    qsizetype Start = 0;
    for (qsizetype At = Text.indexOf("\r\n"); At >= 0; At = Text.indexOf("\r\n", At + 2)) {
        Hash.addData(Text.sliced(Start, At - Start));
        Start = At + 1;
    }
    Hash.addData(Text.sliced(Start));
    Hash.addData(Salt);
    return Hash.result();
}

#ifdef Q_OS_UNIX
bool ReportClipboardHelperReady()
{
    if (write(STDOUT_FILENO, "1", 1) != 1)
        return false;
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    close(Null);
    return true;
}
#endif
