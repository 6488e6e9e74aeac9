// SPDX-License-Identifier: GPL-3.0-or-later
// The log that the preloaded sync shim (SyncLogShim.cpp) writes: the fsync and rename calls of a
// process in their order, and the check that a saved file was synced before it took its name.
#pragma once

#include <QList>
#include <QString>

struct TSyncCall
{
    QString Call; // "fsync", "rename" or "link"
    QString Path;
    QString NewPath; // of a rename or a link
};

// The calls logged in FileName; none when there is no log.
QList<TSyncCall> ReadSyncLog(const QString& FileName);

// Empty when the file now at Target (an absolute path without links) was synced under its
// temporary name (or before it got that name by a link) before it was renamed to Target, and its folder after; else what is wrong.
QString SyncOrderFault(const QList<TSyncCall>& Calls, const QString& Target);
