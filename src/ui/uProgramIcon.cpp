// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uProgramIcon.h"

QIcon ProgramIcon()
{
    // The resource lives in a static library, so nothing would link its registration into the
    // program unless it is asked for by name. (The macro must not be used inside a namespace.)
    static const bool Registered = [] {
        Q_INIT_RESOURCE(vornak);
        return true;
    }();
    Q_UNUSED(Registered);
    return QIcon(QStringLiteral(":/icons/vornak.svg"));
}
