// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
// The announcer's role for assistive technologies: a notification, whose appearance is spoken.
class TAnnouncerAccessible : public QAccessibleWidget
{
public:
    explicit TAnnouncerAccessible(QWidget* Widget) : QAccessibleWidget(Widget, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncerAccessible(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("TAnnouncer") && Object && Object->isWidgetType())
        return new TAnnouncerAccessible(static_cast<QWidget*>(Object));
    return nullptr;
}
} // namespace

TAnnouncer::TAnnouncer(QWidget* Window) : QWidget(Window)
{
    static const bool Installed = [] {
        QAccessible::installFactory(AnnouncerAccessible);
        return true;
    }();
    Q_UNUSED(Installed);
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Outside every layout and of no size: nothing to see, nothing to click.
    setGeometry(0, 0, 0, 0);
    hide();
}

void TAnnouncer::Announce(const QString& Text)
{
    if (Text.isEmpty())
        return;
    // The text first, then the appearance that makes a screen reader read it; hidden only now, so
    // the last one is still there when the reader asks for its text.
    hide();
    setAccessibleName(Text);
    show();
}
