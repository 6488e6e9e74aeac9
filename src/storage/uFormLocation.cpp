// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uFormLocation.h"

#include "storage/uIniFile.h"

namespace {
// Pos counts from 0 here; the token is empty when the text has run out.
bool NextToken(const QString& S, const QString& Delimiter, qsizetype& Pos, QString& Token)
{
    Token.clear();
    if (Pos >= S.size())
        return false;
    // The delimiter is stepped over but not returned, so a text that ends in one yields no last
    // empty token: "1," gives "1", then false.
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
    // Without valid bounds the text is the flag alone; with them it reads, for example,
    // "1,10,20,300,200,2".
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
        // Text that runs out leaves Piece empty, which does not convert, so "1,10,20" keeps
        // Remember but stays invalid with zero bounds. Bounds is read only after all four numbers
        // converted.
        AllConvert = TryStrToInt32(Piece, Number) && AllConvert;
    }
    if (!AllConvert)
        return;
    Valid = true;
    Left = Bounds[0];
    Top = Bounds[1];
    Width = Bounds[2];
    Height = Bounds[3];
    // The state is optional: when it is missing or no number, the bounds still count and wsNormal
    // from Clear stays. Its range is not tested.
    qint32 State;
    if (NextToken(S, Delimiter, Pos, Piece) && TryStrToInt32(Piece, State))
        WindowState = State;
}
