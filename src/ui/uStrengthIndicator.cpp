// SPDX-License-Identifier: GPL-3.0-or-later
// The strength figure of the main window.
#include "ui/uStrengthIndicator.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "generator/uWordLists.h"
#include "ui/uMessages.h"
#include "ui/uRuleField.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Part of the main window's texts, so they sit with its other resource strings.
TResourceString sStrengthBits("fmain.sstrengthbits", "Strength: ≈ %s bits (%s)");
TResourceString sStrengthOfSite("fmain.sstrengthofsite", "%s — rules of %s");
TResourceString sStrengthWordsLeft("fmain.sstrengthwordsleft", "%s — %s of %s words left");
TResourceString sStrengthUnknown("fmain.sstrengthunknown", "Strength: unknown");
TResourceString sStrengthWorking("fmain.sstrengthworking", "Strength: working it out…");
TResourceString sStrengthWorkingHint("fmain.sstrengthworkinghint",
                                     "The figure of a big word list takes a few seconds; the window can be used "
                                     "meanwhile.");
TResourceString sStrengthHint("fmain.sstrengthhint",
                              "The entropy of one password: how many bits of chance these settings put into it. "
                              "Every bit doubles the number of passwords that someone who knows the settings has to "
                              "try; for equally likely passwords that number is 2 to the power of the figure. It is "
                              "worked out from the settings alone, so generating does not change it.");
TResourceString sStrengthLowerBound("fmain.sstrengthlowerbound",
                                    "With these settings some passwords can come about in more than one way, so the "
                                    "true figure may be somewhat higher.");

// Long enough to span the keystrokes of a typed name, short enough to feel live.
constexpr int ListReadPause = 300;
// How long the last figure may stand while a new word figure is worked out.
constexpr int WorkingPause = 250;

// Rich text, so that a long tip wraps; a translation may hold any character.
QString ToolTipText(const QStringList& Paragraphs)
{
    QString Html;
    for (const QString& Paragraph : Paragraphs)
        Html += QStringLiteral("<p>") + Paragraph.toHtmlEscaped() + QStringLiteral("</p>");
    return Html;
}

// The bar's size follows the font, so it scales with the text beside it.
QSize BarSize(const QFontMetrics& Metrics)
{
    return {Metrics.height() * 5, std::max(4, Metrics.height() / 2)};
}

int BarGap(const QFontMetrics& Metrics)
{
    return Metrics.height() / 2;
}

QString ListKey(const QString& FileName)
{
    const QFileInfo Info(FileName);
    return FileName + u'|' + QString::number(Info.size()) + u'|' +
           QString::number(Info.lastModified().toMSecsSinceEpoch());
}

} // namespace

// The word list of the last word figure, read once per file and profiled once per word case.
class TWordListFigure
{
public:
    // Throws EVornakError when there is no usable list.
    TPasswordStrength Strength(const TGenerationParameters& Parameters);
    int Reads() const { return FReads.load(); }
    // The words of the last figure, and those of its list before the excluded ones were left out.
    qsizetype WordsLeft() const { return FWordsLeft; }
    qsizetype WordsListed() const { return FWords.size(); }

private:
    // The list last read: its file with size and time, so an edited file is read again.
    QString FListKey;
    TWordList FWords;
    QString FListError;
    TWordListStrength FProfile;
    // The word case and the excluded characters FProfile is for; no case before the first profile
    // of the list.
    std::optional<TPwdGenCase> FProfileCase;
    QString FProfileExcluded;
    qsizetype FWordsLeft = 0;
    std::atomic<int> FReads = 0;
};

TPasswordStrength TWordListFigure::Strength(const TGenerationParameters& Parameters)
{
    const QString FileName = WordListFileOf(Parameters);
    const QString Key = ListKey(FileName);
    if (Key != FListKey) {
        FListKey = Key;
        FProfileCase.reset();
        FListError.clear();
        ++FReads;
        try {
            LoadWordList(FileName, FWords);
        } catch (const EVornakError& Error) {
            // Kept, so an unreadable file is not tried again on every change.
            FListError = Error.Message();
        }
    }
    if (!FListError.isEmpty())
        throw EVornakError(FListError);
    if (FWords.isEmpty())
        throw EVornakError(sWordListIsEmpty.Text());
    if (const QString Problem = ExclusionProblem(Parameters); !Problem.isEmpty())
        throw EVornakError(Problem);
    const std::unique_ptr<TPwdGenWords> Generator = WordGeneratorWithoutList(Parameters);
    const QString& Excluded = Generator->ExcludedChars();
    if (FProfileCase != Generator->WordCase() || FProfileExcluded != Excluded) {
        // The words a run draws from: those that hold no excluded character.
        TWordList Words = FWords;
        LeaveOutExcludedWords(Words, Excluded, Generator->WordCase());
        if (Words.isEmpty())
            throw EVornakError(NoWordLeftMessage(Excluded));
        FWordsLeft = Words.size();
        FProfile = TWordListStrength(Words, Generator->WordCase());
        FProfileCase = Generator->WordCase();
        FProfileExcluded = Excluded;
    }
    return FProfile.Strength(Generator->NumWords(), Generator->Delimiter(), Generator->AddRandomDigitAndSymbol(),
                             Excluded);
}

double StrengthBarFill(double Bits)
{
    return std::clamp(Bits / FullBarBits, 0.0, 1.0);
}

QColor StrengthBandColor(TStrengthBand Band)
{
    switch (Band) {
    case sbWeak:
        return {0xd3, 0x2f, 0x2f};
    case sbFair:
        return {0xf5, 0x7c, 0x00};
    case sbStrong:
        return {0x7c, 0xb3, 0x42};
    case sbVeryStrong:
        break;
    }
    return {0x2e, 0x7d, 0x32};
}

TStrengthIndicator::TStrengthIndicator(QWidget* Parent)
    : QLabel(Parent), FWordFigure(std::make_unique<TWordListFigure>())
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { Refresh(); }, window()); });
    FWorkingTimer.setSingleShot(true);
    FWorkingTimer.setInterval(WorkingPause);
    connect(&FWorkingTimer, &QTimer::timeout, this, [this] { ShowWorking(); });
}

TStrengthIndicator::~TStrengthIndicator()
{
    if (FWordWorker)
        FWordWorker->wait();
}

int TStrengthIndicator::WordListReads() const
{
    return FWordFigure->Reads();
}

void TStrengthIndicator::SetParameters(const TGenerationParameters& Parameters)
{
    FParameters = Parameters;
    if (!isVisible()) {
        FStale = true;
        return;
    }
    bool NewList = false;
    if (FParameters.GeneratorType == gtWords) {
        try {
            NewList = ListKey(WordListFileOf(FParameters)) != FListKey;
        } catch (const EVornakError&) {
            // No list to read: Refresh shows why, at once.
        }
    }
    FTimer.start(NewList ? ListReadPause : 0);
}

void TStrengthIndicator::showEvent(QShowEvent* Event)
{
    QLabel::showEvent(Event);
    if (FStale)
        SetParameters(FParameters);
}

void TStrengthIndicator::Refresh()
{
    FTimer.stop();
    if (FParameters.GeneratorType != gtWords)
        FWorkingTimer.stop();
    FStale = false;
    try {
        switch (FParameters.GeneratorType) {
        case gtCharacters:
            // The pipeline's own generator, with its refusal of an empty set; it reads no file.
            ShowStrength(GeneratorStrength(*FCreateGenerator(FParameters)));
            break;
        case gtWords:
            StartWordFigure();
            break;
        default:
            clear();
            SetHint({});
            SetBar(std::nullopt);
            break;
        }
    } catch (const EVornakError& Error) {
        ShowUnknown(Error.Message());
    }
}

void TStrengthIndicator::StartWordFigure()
{
    if (FWordWorker)
        return;
    // No list chosen or found: said at once, on this thread. Thrown on the worker, this error left
    // the Windows build hanging at its exit (in the C++ runtime's unload) under Wine.
    try {
        FListKey = ListKey(WordListFileOf(FParameters));
    } catch (const EVornakError& Error) {
        FWorkingTimer.stop();
        ShowUnknown(Error.Message());
        return;
    }
    const TGenerationParameters Parameters = FParameters;
    auto Strength = std::make_shared<std::optional<TPasswordStrength>>();
    auto Error = std::make_shared<QString>();
    FWordWorker.reset(QThread::create([Figure = FWordFigure.get(), Parameters, Strength, Error] {
        try {
            *Strength = Figure->Strength(Parameters);
        } catch (const EVornakError& Failure) {
            *Error = Failure.Message();
        } catch (const std::exception& Failure) {
            *Error = QString::fromLocal8Bit(Failure.what());
        }
    }));
    connect(FWordWorker.get(), &QThread::finished, this,
            [this, Parameters, Strength, Error] { WordFigureEnded(Parameters, *Strength, *Error); });
    FWordWorker->start();
    FWorkingTimer.start();
}

void TStrengthIndicator::WordFigureEnded(const TGenerationParameters& Parameters,
                                         const std::optional<TPasswordStrength>& Strength, const QString& Error)
{
    FWordWorker->wait();
    FWordWorker.reset();
    FWorkingTimer.stop();
    // Changes made meanwhile: their refresh is still due (after the pause for a new list), or it
    // came while this one ran and has waited for it.
    if (Parameters != FParameters) {
        if (!FTimer.isActive() && FParameters.GeneratorType == gtWords && isVisible())
            StartWordFigure();
        return;
    }
    if (!Strength) {
        ShowUnknown(Error);
        return;
    }
    ShowStrength(*Strength);
    // A figure of few words is no surprise when the user sees how few the exclusion left.
    if (FWordFigure->WordsLeft() < FWordFigure->WordsListed())
        setText(FormatMessage(sStrengthWordsLeft.Text(), {text(), QString::number(FWordFigure->WordsLeft()),
                                                          QString::number(FWordFigure->WordsListed())}));
}

void TStrengthIndicator::ShowWorking()
{
    setText(sStrengthWorking.Text());
    SetHint({sStrengthWorkingHint.Text()});
    SetBar(std::nullopt);
}

void TStrengthIndicator::ShowStrength(const TPasswordStrength& Strength)
{
    // Rounded down, so the figure shown is never more than the one computed; the tiny allowance
    // keeps an exact 32 from showing as 31 through rounding in the sums.
    const double Shown = std::floor(Strength.Bits + 1e-9);
    QString Text =
        FormatMessage(sStrengthBits.Text(), {QString::number(Shown, 'f', 0), StrengthBandName(StrengthBand(Shown))});
    QStringList Tip{sStrengthHint.Text()};
    if (!Strength.Exact)
        Tip.append(sStrengthLowerBound.Text());
    // Which site's rules the figure is for, so the status bar says what the field no longer spells out.
    if (RulesApply(FParameters) && !FParameters.PasswordSite.isEmpty()) {
        Text = FormatMessage(sStrengthOfSite.Text(), {Text, FParameters.PasswordSite});
        Tip.append(FormatMessage(sRulesOfSite.Text(), {FParameters.PasswordSite, FParameters.PasswordRules}));
    }
    setText(Text);
    SetHint(Tip);
    SetBar(Shown);
    emit FigureShown(Text);
}

void TStrengthIndicator::ShowUnknown(const QString& Reason)
{
    setText(sStrengthUnknown.Text());
    SetHint({Reason});
    SetBar(std::nullopt);
    emit FigureShown(text());
}

void TStrengthIndicator::SetHint(const QStringList& Paragraphs)
{
    setToolTip(Paragraphs.isEmpty() ? QString() : ToolTipText(Paragraphs));
    // A screen reader reads the description as it stands, so it gets the words, not the markup.
    setAccessibleDescription(Paragraphs.join(u' '));
}

void TStrengthIndicator::SetBar(std::optional<double> Bits)
{
    FBarBits = Bits;
    // The bar sits before the text in reading order, and its room is kept while there is no
    // figure, so neither moves when the text grows, shrinks or is translated.
    const int Room = BarGap(fontMetrics()) + BarSize(fontMetrics()).width();
    if (layoutDirection() == Qt::RightToLeft)
        setContentsMargins(0, 0, Room, 0);
    else
        setContentsMargins(Room, 0, 0, 0);
    update();
}

QRect TStrengthIndicator::BarRect() const
{
    if (!FBarBits)
        return {};
    const QSize Size = BarSize(fontMetrics());
    // Where the text would start without the bar, so the bar lines up with what is above it.
    const QRect Bar(QPoint(std::max(indent(), 0), (height() - Size.height()) / 2), Size);
    return QStyle::visualRect(layoutDirection(), rect(), Bar);
}

void TStrengthIndicator::paintEvent(QPaintEvent* Event)
{
    QLabel::paintEvent(Event);
    if (!FBarBits)
        return;
    QPainter Painter(this);
    const QRect Bar = BarRect();
    Painter.setPen(palette().color(QPalette::Mid));
    Painter.setBrush(palette().color(QPalette::Base));
    Painter.drawRect(Bar.adjusted(0, 0, -1, -1));
    QRect Filled = Bar.adjusted(1, 1, -1, -1);
    Filled.setWidth(int(std::lround(Filled.width() * StrengthBarFill(*FBarBits))));
    Painter.fillRect(QStyle::visualRect(layoutDirection(), Bar.adjusted(1, 1, -1, -1), Filled),
                     StrengthBandColor(StrengthBand(*FBarBits)));
}

void TStrengthIndicator::changeEvent(QEvent* Event)
{
    QLabel::changeEvent(Event);
    if (Event->type() == QEvent::LayoutDirectionChange || Event->type() == QEvent::FontChange)
        SetBar(FBarBits);
}
