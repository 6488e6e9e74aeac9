// SPDX-License-Identifier: GPL-3.0-or-later
// What a --clipboard run and the process it starts to keep or clear the clipboard share: the
// marker that tells clipboard managers a text is a secret, and the environment variable that
// makes the program that process, with its one payload ("seconds,pid" and the role).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// KDE's hint, understood by Klipper and other clipboard managers: not to be kept in a history.
inline constexpr char SecretClipboardHint[] = "x-kde-passwordManagerHint";
// Set in the environment of the holder (X11, XWayland) and of the clearers (Windows, Wayland).
inline constexpr char ClipboardHolderVariable[] = "VORNAK_CLIPBOARD_HOLDER";

// What the started process does: keeps the text (the X11 holder; the clearer on Windows and
// macOS, where the clipboard keeps it itself), keeps it on Wayland through data-control, or
// clears what wl-copy serves on Wayland.
enum class TClipboardHelperRole
{
    Holder,
    WaylandHolder,
    WaylandClearer,
};

struct TClipboardHandOver
{
    TClipboardHelperRole Role = TClipboardHelperRole::Holder;
    // The delay of Options.ini; 0 keeps the text until another program takes the clipboard.
    int ClearAfterSeconds = 0;
    // The --clipboard run that started the process (the clearer waits for its end).
    qint64 CallerPid = 0;
};

// The variable's value for the started process: "seconds,pid", and ",data-control" for the
// Wayland holder or ",wayland" for the Wayland clearer.
QByteArray ClipboardHandOverPayload(const TClipboardHandOver& HandOver);
// The hand-over of this process's environment; none when the variable is unset or empty (not a
// holder). A field that does not read as a number is 0.
std::optional<TClipboardHandOver> ClipboardHandOverOfThisProcess();

// A clear of our text looks again this long after it, for a clipboard manager that brings the
// text back, and clears again, this many times at most.
inline constexpr int ClipboardLookAgainMs = 1000;
inline constexpr int ClipboardMostClears = 3;

// A salted SHA-256 of a clipboard text, by which a clearer recognises the passwords of a run
// without keeping a copy of them. Texts that differ only in their line ends (CR LF, LF) match: a
// clipboard manager may serve ours back with the other ones.
class TClipboardFingerprint
{
public:
    // The fingerprint of Text under a new random salt.
    static TClipboardFingerprint Of(QByteArrayView Text);
    // One in the form of Bytes(); none when Bytes is not of that form.
    static std::optional<TClipboardFingerprint> FromBytes(const QByteArray& Bytes);

    // Salt and digest, as handed over to the clearer.
    QByteArray Bytes() const { return FSalt + FDigest; }
    bool Matches(QByteArrayView Text) const;

private:
    TClipboardFingerprint(QByteArray Salt, QByteArray Digest) : FSalt(std::move(Salt)), FDigest(std::move(Digest)) {}
    static QByteArray Digest(QByteArrayView Text, const QByteArray& Salt);

    QByteArray FSalt;
    QByteArray FDigest;
};

#ifdef Q_OS_UNIX
// Tells the --clipboard run on standard output that the started process has taken over, then lets
// go of standard output and error, so that a caller that reads them until the end is not kept
// waiting by this process. False when the run is no longer there to be told.
bool ReportClipboardHelperReady();
#endif
