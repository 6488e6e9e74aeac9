// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fCommandLineHelp.h"

#include "base/uCommandLineHelp.h"
#include "base/uResourceStrings.h"
#include "ui/uScreenFit.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
TResourceString sCopyHelp("fcommandlinehelp.scopyhelp", "&Copy");
TResourceString sCloseHelp("fcommandlinehelp.sclosehelp", "&Close");
// Enough lines to read a section at a glance; the rest scrolls.
constexpr int DesignedLines = 40;

// Whether Font draws every character at one width: a thin and a wide letter tell.
bool DrawsFixedPitch(const QFont& Font)
{
    const QFontMetrics Metrics(Font);
    return Metrics.horizontalAdvance(u'i') == Metrics.horizontalAdvance(u'M');
}

// The help is aligned in columns: a proportional font would break them. The platform's fixed
// font, else (a platform theme that names none gives the general font) the first installed family
// that draws fixed pitch.
QFont HelpFont()
{
    QFont Font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Font.setStyleHint(QFont::TypeWriter);
    Font.setFixedPitch(true);
    if (DrawsFixedPitch(Font))
        return Font;
    for (const QString& Family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(Family))
            continue;
        QFont Fixed = Font;
        Fixed.setFamily(Family);
        if (DrawsFixedPitch(Fixed))
            return Fixed;
    }
    return Font;
}
} // namespace

TFormCommandLineHelp::TFormCommandLineHelp(const QString& Title, QWidget* Parent)
    : QDialog(Parent), FText(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FormCommandLineHelp"));
    setWindowTitle(Title);
    FText->setObjectName(QStringLiteral("Memo_CommandLineHelp"));
    FText->setAccessibleName(Title);
    // Aligned in columns: a second wrap would break them.
    FText->setFont(HelpFont());
    FText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FText->setReadOnly(true);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FText->setPlainText(FullCommandLineHelp(CommandLineHelpWidth).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    auto* Buttons = new QDialogButtonBox(this);
    QPushButton* Copy = Buttons->addButton(sCopyHelp.Text(), QDialogButtonBox::ActionRole);
    Copy->setObjectName(QStringLiteral("BB_CopyHelp"));
    QPushButton* Close = Buttons->addButton(sCloseHelp.Text(), QDialogButtonBox::RejectRole);
    Close->setObjectName(QStringLiteral("BB_CloseHelp"));
    Close->setDefault(true);
    connect(Copy, &QPushButton::clicked, this, &TFormCommandLineHelp::CopyClick);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FText);
    Layout->addWidget(Buttons);
    resize(DesignedSize());
}

QSize TFormCommandLineHelp::DesignedSize() const
{
    const QFontMetrics Metrics(FText->font());
    const int Margins = 2 * int(std::ceil(FText->document()->documentMargin())) + FText->cursorWidth() +
                        2 * FText->frameWidth();
    const int TextWidth = Metrics.horizontalAdvance(QString(CommandLineHelpWidth, u'M')) + Margins +
                          FText->verticalScrollBar()->sizeHint().width();
    const int Lines = std::min(DesignedLines, FText->document()->blockCount());
    const int TextHeight = Lines * Metrics.lineSpacing() + Margins;
    const QSize Around = sizeHint() - FText->sizeHint();
    return QSize(TextWidth, TextHeight) + Around;
}

void TFormCommandLineHelp::CopyClick()
{
    QGuiApplication::clipboard()->setText(FText->toPlainText());
}
