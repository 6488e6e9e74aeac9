// SPDX-License-Identifier: GPL-3.0-or-later
// The uniqueness check exactly as it is defined, every ordered pair of lines compared: the test
// checks the fast FindDuplicateLine against it, the benchmark times it.
#pragma once

#include <QString>
#include <QStringList>

inline bool PairwiseDuplicateLine(const QStringList& Lines, bool IgnoreEmpty, QString& Duplicate)
{
    Duplicate.clear();
    bool Result = true;
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        for (qsizetype J = 0; J < Lines.size(); ++J) {
            if (J == I)
                continue;
            if (IgnoreEmpty && (Lines[I].isEmpty() || Lines[J].isEmpty()))
                continue;
            if (Lines[J] == Lines[I]) {
                Duplicate = Lines[I];
                Result = false;
                break;
            }
        }
    }
    return Result;
}
