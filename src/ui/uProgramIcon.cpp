// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uProgramIcon.h"

#ifdef Q_OS_WIN
#include <QDir>
#endif

QIcon ProgramIcon()
{
    // The resource lives in a static library, so nothing would link its registration into the
    // program unless it is asked for by name. (The macro must not be used inside a namespace.)
    static const bool Registered = [] {
        Q_INIT_RESOURCE(vornak);
        return true;
    }();
    Q_UNUSED(Registered);
#ifdef Q_OS_WIN
    // No SVG engine on Windows: the build renders the icon in several sizes instead.
    QIcon Icon;
    const QDir Sizes(QStringLiteral(":/icons"));
    for (const QString& File : Sizes.entryList())
        Icon.addFile(Sizes.filePath(File));
    return Icon;
#else
    return QIcon(QStringLiteral(":/icons/vornak.svg"));
#endif
}
