// SPDX-License-Identifier: GPL-3.0-or-later
// The strength figure of the main window: the entropy of one password for the current parameters
// in bits with a plain word band, recomputed as the parameters change, without generating. A short
// bar beside the text shows the same figure at a glance: filled by the bits, coloured by the band.
// The text stays whole, for screen readers and for anyone who does not tell the colours apart.
#pragma once

#include "generator/uGenerationParameters.h"
#include "generator/uPasswordStrength.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// The bar's share for a figure: full from FullBarBits on, so the strongest band still grows.
constexpr double FullBarBits = 128.0;
double StrengthBarFill(double Bits);
QColor StrengthBandColor(TStrengthBand Band);

class QThread;
class TWordListFigure;

class TStrengthIndicator : public QLabel
{
    Q_OBJECT

public:
    explicit TStrengthIndicator(QWidget* Parent);
    // Waits for a word figure still being worked out.
    ~TStrengthIndicator() override;

    // Makes the character generator whose strength is shown, and throws EVornakError with the
    // reason there is none: the window's own, so the figure gives the reason its Generate would.
    using TGeneratorFactory = std::function<std::unique_ptr<TPwdGen>(const TGenerationParameters& Parameters)>;
    void SetGeneratorFactory(TGeneratorFactory Factory) { FCreateGenerator = std::move(Factory); }

    // The window hands over its parameters on every change. Recomputes on the next turn of the
    // event loop (one batch of changes, one figure), but waits for a pause before it reads a new
    // word list, so a name typed letter by letter does not read a file per keystroke. Nothing is
    // computed while the indicator is hidden. The figure of word passwords is worked out off the
    // window's thread: for a list of a million words that takes seconds.
    void SetParameters(const TGenerationParameters& Parameters);
    // Recomputes now; for word passwords, starts working out the figure, which follows.
    void Refresh();
    // How often a word list file was read: once per list, not per change.
    int WordListReads() const;

Q_SIGNALS:
    // A figure, or its absence, is shown: not sent while one is being worked out.
    void FigureShown(const QString& Text);

public:
    // The figure the bar shows, none while there is no figure.
    std::optional<double> BarBits() const { return FBarBits; }
    // Where the bar is drawn, empty while there is none.
    QRect BarRect() const;

protected:
    void showEvent(QShowEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // Starts working out the word figure of FParameters, unless one is being worked out: when
    // that ends, it starts again for the parameters then.
    void StartWordFigure();
    void WordFigureEnded(const TGenerationParameters& Parameters, const std::optional<TPasswordStrength>& Strength,
                         const QString& Error);
    void ShowWorking();
    void ShowStrength(const TPasswordStrength& Strength);
    void ShowUnknown(const QString& Reason);
    // The tip of the figure, wrapped for the eye and plain for a screen reader.
    void SetHint(const QStringList& Paragraphs);
    // Shows the bar for Bits, or none; the label keeps room for it before the text either way.
    void SetBar(std::optional<double> Bits);

    TGeneratorFactory FCreateGenerator = [](const TGenerationParameters& Parameters) {
        return CreateGenerator(Parameters);
    };
    TGenerationParameters FParameters;
    QTimer FTimer;
    bool FStale = true;
    // The list of the last word figure started: its file with size and time.
    QString FListKey;
    // Used by one worker at a time, and by nothing else while it runs.
    std::unique_ptr<TWordListFigure> FWordFigure;
    std::unique_ptr<QThread> FWordWorker;
    // Says that the figure is being worked out, once that takes longer than a moment.
    QTimer FWorkingTimer;
    std::optional<double> FBarBits;
};
