// SPDX-License-Identifier: GPL-3.0-or-later
// The statistical check of the generators' tests: counts that a correct generator fits, with a
// threshold it exceeds less than once in a billion runs.
#pragma once

#include <QList>
#include <QTest>
#include <cmath>

// The smallest x for which the Chernoff bound P(X >= x) <= (x/d)^(d/2) e^((d-x)/2) of a
// chi-square variable with d degrees of freedom falls to Probability.
inline double ChiSquareThreshold(int Degrees, double Probability)
{
    const double D = Degrees;
    const auto LogBound = [&](double X) { return D / 2.0 * (std::log(X / D) + 1.0 - X / D); };
    double Low = D;
    double High = 100.0 * D + 100.0;
    for (int I = 0; I < 200; ++I) {
        const double Middle = (Low + High) / 2.0;
        (LogBound(Middle) > std::log(Probability) ? Low : High) = Middle;
    }
    return High;
}

// Fails unless the observed counts fit the expected ones: a correct generator exceeds the
// threshold less than once in a billion runs.
inline void VerifyChiSquare(const QList<qint64>& Observed, const QList<double>& Expected)
{
    double ChiSquare = 0.0;
    for (qsizetype I = 0; I < Observed.size(); ++I)
        ChiSquare += (Observed[I] - Expected[I]) * (Observed[I] - Expected[I]) / Expected[I];
    const double Threshold = ChiSquareThreshold(int(Observed.size()) - 1, 1e-9);
    QVERIFY2(ChiSquare < Threshold, qPrintable(QStringLiteral("%1 >= %2").arg(ChiSquare).arg(Threshold)));
}
