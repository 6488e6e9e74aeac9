// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fAbout.h"

#include "base/uBuildConfig.h"
#include "base/uConfig.h"
#include "base/uVersionInfo.h"
#include "ui/uAccessibleNames.h"
#include "ui/uDialogFrame.h"
#include "ui/uFunctions.h"
#include "ui/uProgramIcon.h"
#include "ui/uWindowTranslator.h"

#include "ui_fAbout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

// Builds the About dialog and answers its input through one event filter instead of handlers on
// each control. The constructor creates the widgets, translates them, sets colours and fonts,
// installs the filter and then fills in the product texts. From then on key presses and mouse
// releases pass through eventFilter, which hands them to the small handlers for closing, copying
// the version line and opening the contact links. Each show also queues a step that takes the
// focus off the controls.
TFormAbout::TFormAbout(QWidget* Parent) : QDialog(Parent), FUi(std::make_unique<Ui::TFormAbout>())
{
    FUi->setupUi(this);
    UseFixedDialogFrame(this);
    // Before FormCreate, which appends to the translated "Version:" and "Date:".
    TranslateWindow(this);
    NameControlsForScreenReaders(this);
    // The header is white whatever the theme, so its texts must be dark.
    QPalette HeaderPalette = FUi->Panel_Header->palette();
    HeaderPalette.setColor(QPalette::Window, Qt::white);
    HeaderPalette.setColor(QPalette::WindowText, Qt::black);
    FUi->Panel_Header->setPalette(HeaderPalette);
    for (QLabel* Link : {FUi->Label_Email, FUi->Label_Website}) {
        QPalette LinkPalette = Link->palette();
        // A label draws plain text in the WindowText colour, so the theme's link colour is copied
        // there.
        LinkPalette.setColor(QPalette::WindowText, LinkPalette.color(QPalette::Link));
        Link->setPalette(LinkPalette);
    }
    QFont TitleFont = FUi->Label_Title->font();
    TitleFont.setPixelSize(29);
    FUi->Label_Title->setFont(TitleFont);
    FUi->Image_Icon->setPixmap(ProgramIcon().pixmap(FUi->Image_Icon->minimumSize()));

    // Key preview: Escape closes the dialog whichever control has the focus.
    installEventFilter(this);
    // The search covers nested children too, but a widget created after this loop would not pass
    // its keys through the filter.
    for (QWidget* Child : findChildren<QWidget*>())
        Child->installEventFilter(this);

    FormCreate();
}

TFormAbout::~TFormAbout() = default;

QString TFormAbout::VersionLine()
{
    return QString::fromLatin1(Config::ApplicationName) + u' ' + GetVersionString() + QStringLiteral(" (") +
           ReleaseDateText() + u')';
}

// The version and date are appended to the labels' present text, so a second call would show them
// twice.
void TFormAbout::FormCreate()
{
    FUi->Label_Title->setText(QString::fromLatin1(Config::ApplicationName));
    FUi->Label_Version->setText(FUi->Label_Version->text() + u' ' + GetVersionString());
    FUi->Label_Date->setText(FUi->Label_Date->text() + u' ' + ReleaseDateText());
    FUi->Label_Author->setText(QStringLiteral(VORNAK_AUTHOR));
    FUi->Label_Email->setText(QStringLiteral(VORNAK_SUPPORT_EMAIL));
    FUi->Label_Website->setText(QStringLiteral(VORNAK_WEBSITE_HOST));
}

void TFormAbout::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TFormAbout::FormShow()
{
    // Queued, so it runs after the window system has shown the dialog and given it focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Leaves no control focused when the dialog appears; with this as the context, the
            // queued call is dropped if the dialog is destroyed first.
            if (QWidget* Focused = focusWidget())
                Focused->clearFocus();
        },
        Qt::QueuedConnection);
}

bool TFormAbout::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        // True swallows the key before the control sees it; other keys return false and go on to
        // the control.
        return FormKeyPress(static_cast<QKeyEvent*>(Event));
    case QEvent::MouseButtonRelease: {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        if (Watched == FUi->Panel_Header)
            Panel_HeaderMouseUp(Mouse);
        else if (Mouse->button() == Qt::LeftButton && Watched == FUi->Label_Email)
            Label_EmailClick();
        else if (Mouse->button() == Qt::LeftButton && Watched == FUi->Label_Website)
            Label_WebsiteClick();
        break;
    }
    default:
        break;
    }
    // Mouse releases end up here even when handled, so a click is observed and not consumed.
    return QDialog::eventFilter(Watched, Event);
}

bool TFormAbout::FormKeyPress(const QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TFormAbout::Panel_HeaderMouseUp(const QMouseEvent* Event)
{
    if (Event->button() == Qt::RightButton)
        QGuiApplication::clipboard()->setText(VersionLine());
}

void TFormAbout::Label_EmailClick()
{
    // The address is joined to its neighbours at compile time, so the macro must be a string
    // literal.
    ShellOpen(QStringLiteral("mailto:" VORNAK_SUPPORT_EMAIL "?subject=") +
              QString::fromLatin1(Config::ApplicationName));
}

void TFormAbout::Label_WebsiteClick()
{
    ShellOpen(WebsiteUrl(QStringLiteral("/")));
}
