// SPDX-License-Identifier: GPL-3.0-or-later
// Files that tests prepare and read back, and the components of a window found by name.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Writes the whole file, making the folders it needs; false on any failure.
bool WriteTestFile(const QString& FileName, const QByteArray& Bytes);
// The whole content; empty when the file cannot be read.
QByteArray ReadTestFile(const QString& FileName);

// The child of Parent with that objectName; a missing one ends the test program, as no test of
// that window could go on.
template <typename T> T* FindComponent(const QObject& Parent, const char* Name)
{
    T* Component = Parent.findChild<T*>(QLatin1String(Name));
    if (!Component)
        qFatal("no component %s", Name);
    return Component;
}
