// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uMessages.h"

#include "base/uError.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Routes messages either to an installed sink or to a modal message box. The sink is one static
// function shared by ShowMessage and SetMessageSink, and an empty one means boxes. RunGuarded
// reports through ShowMessage, so errors it catches are diverted too.
TMessageSink& Sink()
{
    static TMessageSink Current;
    return Current;
}
} // namespace

void ShowMessage(TMessageKind Kind, const QString& Text, QWidget* Parent)
{
    if (Sink()) {
        Sink()(Kind, Text);
        return;
    }
    const QString Title = QApplication::applicationDisplayName();
    switch (Kind) {
    case TMessageKind::Information:
        QMessageBox::information(Parent, Title, Text);
        break;
    case TMessageKind::Warning:
        QMessageBox::warning(Parent, Title, Text);
        break;
    case TMessageKind::Error:
        QMessageBox::critical(Parent, Title, Text);
        break;
    }
}

TMessageSink SetMessageSink(TMessageSink NewSink)
{
    // The moved-from sink is in an unspecified state until the next line assigns it. Handing the
    // returned sink back later restores the earlier routing.
    TMessageSink Previous = std::move(Sink());
    Sink() = std::move(NewSink);
    return Previous;
}

bool RunGuarded(const std::function<void()>& Handler, QWidget* Parent)
{
    // An exception of any other type passes through to the caller.
    try {
        Handler();
        return true;
    } catch (const EVornakError& Error) {
        ShowMessage(TMessageKind::Error, Error.Message(), Parent);
    } catch (const std::exception& Error) {
        ShowMessage(TMessageKind::Error, QString::fromLocal8Bit(Error.what()), Parent);
    }
    return false;
}
