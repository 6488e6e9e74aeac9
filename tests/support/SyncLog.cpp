// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SyncLog.h"

#include <QFile>
#include <QFileInfo>

// Reads a log of sync and rename calls into records and judges from their order whether a save was
// durable. SyncOrderFault expects the list as ReadSyncLog returns it, in call order, and returns
// the first broken step as text.
QList<TSyncCall> ReadSyncLog(const QString& FileName)
{
    QList<TSyncCall> Calls;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return Calls;
    for (const QByteArray& Line : File.readAll().split('\n')) {
        const QList<QByteArray> Fields = Line.split('\t');
        // The newline that ends the log leaves an empty last piece with one field, dropped here.
        // An fsync line has two fields, so its NewPath stays empty.
        if (Fields.size() >= 2)
            Calls.append({QString::fromUtf8(Fields[0]), QString::fromUtf8(Fields[1]),
                          Fields.size() > 2 ? QString::fromUtf8(Fields[2]) : QString()});
    }
    return Calls;
}

QString SyncOrderFault(const QList<TSyncCall>& Calls, const QString& Target)
{
    qsizetype Renamed = Calls.size();
    // Searching from the end picks the last rename to Target when it was saved more than once;
    // without one, Renamed ends at -1.
    while (--Renamed >= 0 && !(Calls[Renamed].Call == QLatin1String("rename") && Calls[Renamed].NewPath == Target)) {
    }
    if (Renamed < 0)
        return QStringLiteral("%1 never took its name by a rename").arg(Target);
    const QString Temporary = Calls[Renamed].Path;
    // A file made without a name was synced before it was linked to its temporary name.
    QStringList Names{Temporary};
    for (qsizetype I = 0; I < Renamed; ++I)
        if (Calls[I].Call == QLatin1String("link") && Calls[I].NewPath == Temporary)
            Names.append(Calls[I].Path);
    bool SyncedBefore = false;
    for (qsizetype I = 0; I < Renamed; ++I)
        SyncedBefore = SyncedBefore || (Calls[I].Call == QLatin1String("fsync") && Names.contains(Calls[I].Path));
    if (!SyncedBefore)
        return QStringLiteral("%1 was not synced before its rename to %2").arg(Temporary, Target);
    const QString Folder = QFileInfo(Target).path();
    for (qsizetype I = Renamed + 1; I < Calls.size(); ++I)
        if (Calls[I].Call == QLatin1String("fsync") && Calls[I].Path == Folder)
            return QString();
    return QStringLiteral("the folder %1 was not synced after the rename to %2").arg(Folder, Target);
}
