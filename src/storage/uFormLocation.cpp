// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uFormLocation.h"

#include "storage/uIniFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// Pos counts from 0 here; the token is empty when the text has run out.
bool NextToken(const QString& S, const QString& Delimiter, qsizetype& Pos, QString& Token)
{
    Token.clear();
    if (Pos >= S.size())
        return false;
    const qsizetype D = S.indexOf(Delimiter, Pos);
    if (D >= 0) {
        Token = S.mid(Pos, D - Pos);
        Pos = D + Delimiter.size();
    } else {
        Token = S.mid(Pos);
        Pos = S.size();
    }
    return true;
}

qint32 StateNumber(Qt::WindowStates State)
{
    if (State & Qt::WindowMinimized)
        return wsMinimized;
    if (State & Qt::WindowFullScreen)
        return wsFullScreen;
    if (State & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

// The rectangle that bounds all screens, not the work area of one.
QRect DesktopRect()
{
    QRect Desktop;
    for (const QScreen* Screen : QGuiApplication::screens())
        Desktop = Desktop.united(Screen->geometry());
    return Desktop;
}
} // namespace

void TFormLocation::Clear()
{
    Remember = false;
    Valid = false;
    Left = 0;
    Top = 0;
    Width = 0;
    Height = 0;
    WindowState = wsNormal;
}

QString TFormLocation::AsString() const
{
    QString S = Remember ? QStringLiteral("1") : QStringLiteral("0");
    if (Valid)
        for (qint32 Number : {Left, Top, Width, Height, WindowState})
            S += Delimiter + QString::number(Number);
    return S;
}

void TFormLocation::SetAsString(const QString& S)
{
    Clear();
    qsizetype Pos = 0;
    QString Piece;
    if (!NextToken(S, Delimiter, Pos, Piece))
        return;
    Remember = Piece == QLatin1String("1");
    qint32 Bounds[4];
    bool AllConvert = true;
    for (qint32& Number : Bounds) {
        NextToken(S, Delimiter, Pos, Piece);
        AllConvert = TryStrToInt32(Piece, Number) && AllConvert;
    }
    if (!AllConvert)
        return;
    Valid = true;
    Left = Bounds[0];
    Top = Bounds[1];
    Width = Bounds[2];
    Height = Bounds[3];
    qint32 State;
    if (NextToken(S, Delimiter, Pos, Piece) && TryStrToInt32(Piece, State))
        WindowState = State;
}

void TFormLocation::Capture(const QWidget* Window, bool UseRestoredBounds)
{
    WindowState = StateNumber(Window->windowState());
    if (WindowState != wsNormal && !UseRestoredBounds)
        return;
    const QRect Bounds = WindowState != wsNormal ? Window->normalGeometry() : Window->geometry();
    Left = Bounds.x();
    Top = Bounds.y();
    Width = Bounds.width();
    Height = Bounds.height();
    Valid = true;
}

bool TFormLocation::Restore(QWidget* Window, bool Fit) const
{
    if (!Valid || !Remember)
        return false;
    // Qt keeps a window's restored bounds only as the geometry it had before it was maximized,
    // so the bounds are set in the normal state and the previous state is put back afterwards.
    const Qt::WindowStates Previous = Window->windowState();
    const Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (Previous & Enlarged)
        Window->setWindowState(Previous & ~Enlarged);
    Window->setGeometry(Left, Top, Width, Height);
    if (Fit)
        FitToDesktop(Window);
    if (WindowState == wsNormal)
        Window->setWindowState(Previous & ~(Enlarged | Qt::WindowMinimized));
    else if (WindowState == wsMaximized)
        Window->setWindowState((Previous & ~(Enlarged | Qt::WindowMinimized)) | Qt::WindowMaximized);
    else if (Previous & Enlarged)
        Window->setWindowState(Previous);
    return true;
}

void TFormLocation::FitToDesktop(QWidget* Window) const
{
    const QRect D = DesktopRect();
    const qint64 Right = qint64(D.x()) + D.width();
    const qint64 Bottom = qint64(D.y()) + D.height();
    QRect R = Window->geometry();
    if (D.width() < R.width())
        R.setWidth(D.width());
    if (D.height() < R.height())
        R.setHeight(D.height());
    if (R.x() < D.x())
        R.moveLeft(D.x());
    if (R.y() < D.y())
        R.moveTop(D.y());
    if (qint64(R.x()) + R.width() > Right)
        R.moveLeft(int(Right - R.width()));
    if (qint64(R.y()) + R.height() > Bottom)
        R.moveTop(int(Bottom - R.height()));
    if (R != Window->geometry())
        Window->setGeometry(R);
}

class TFormLocationTracker::TEventFilter : public QObject
{
public:
    explicit TEventFilter(TFormLocationTracker& Tracker) : FTracker(Tracker) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        QWidget* Window = FTracker.FForm;
        if (Watched == Window) {
            switch (Event->type()) {
            case QEvent::WindowStateChange:
                FTracker.FormWindowStateChange(Window);
                break;
            case QEvent::Close:
                FTracker.FormClose(Window);
                break;
            case QEvent::Show:
            case QEvent::Hide:
                // Spontaneous ones come from minimizing and restoring, which change no visibility.
                if (!Event->spontaneous())
                    FTracker.FormVisibleChanged(Window);
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    TFormLocationTracker& FTracker;
};

TFormLocationTracker::TFormLocationTracker(QWidget* Window)
{
    SetForm(Window);
}

TFormLocationTracker::~TFormLocationTracker()
{
    SetForm(nullptr);
}

void TFormLocationTracker::SetForm(QWidget* Window)
{
    if (FForm) {
        QObject::disconnect(FDestroyedConnection);
        FForm->removeEventFilter(FFilter.get());
        FFilter.reset();
    }
    FForm = Window;
    FWindowStateChanged = false;
    if (FForm) {
        FFilter = std::make_unique<TEventFilter>(*this);
        FForm->installEventFilter(FFilter.get());
        FDestroyedConnection =
            QObject::connect(FForm, &QObject::destroyed, [this](QObject* Sender) { FormBeforeDestruction(Sender); });
    }
}

void TFormLocationTracker::Store()
{
    if (FForm)
        FLocation.Capture(FForm, FWindowStateChanged);
}

bool TFormLocationTracker::Restore()
{
    return FForm && FLocation.Restore(FForm, FKeepOnDesktop);
}

QString TFormLocationTracker::AsString()
{
    if (FForm && FForm->isVisible())
        Store();
    return FLocation.AsString();
}

void TFormLocationTracker::SetAsString(const QString& S)
{
    FLocation.SetAsString(S);
    if (FForm && FForm->isVisible())
        Restore();
}

void TFormLocationTracker::FormWindowStateChange(QWidget*)
{
    FWindowStateChanged = true;
}

void TFormLocationTracker::FormClose(QWidget*)
{
    Store();
}

void TFormLocationTracker::FormVisibleChanged(QWidget*)
{
    if (!FForm)
        return;
    if (FForm->isVisible())
        Restore();
    else
        Store();
}

void TFormLocationTracker::FormBeforeDestruction(QObject* Sender)
{
    if (Sender != FForm)
        return;
    // The window is part way through its destructor: forget it without calling into it. The
    // filter goes too; the dying window only keeps a guarded pointer to it.
    QObject::disconnect(FDestroyedConnection);
    FForm = nullptr;
    FFilter.reset();
    FWindowStateChanged = false;
}
