// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told when something changes away from the focus: a new list, a copy and
// its clearing, the strength figure, a rule's mistake, the end of a long run. Qt 6.4 has no
// announcement event, so the announcer is an invisible notification of the window: shown anew with
// each text, which screen readers (Orca) speak whatever has the focus.
#pragma once

#include <QString>
#include <QWidget>

class TAnnouncer : public QWidget
{
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* Window);

    // Says Text; an empty text says nothing.
    void Announce(const QString& Text);
    // The last text said.
    QString LastAnnouncement() const { return accessibleName(); }
};
