// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the program: it carries a message that is already translated and
// ready to be shown to the user.
#pragma once

#include <QString>
#include <stdexcept>

class EVornakError : public std::runtime_error
{
public:
    explicit EVornakError(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};
