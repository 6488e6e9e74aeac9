// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under a right-to-left language, looked at as painted: the Generate button's
// icon and text side by side in the middle, the check boxes' samples in their own order.
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uRightToLeft.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {
// The first and last column of Image that holds a pixel Wanted accepts, or {-1, -1}.
template <typename Predicate> std::pair<int, int> ColumnsWith(const QImage& Image, Predicate Wanted)
{
    int First = -1;
    int Last = -1;
    for (int X = 0; X < Image.width(); ++X)
        for (int Y = 0; Y < Image.height(); ++Y)
            if (Wanted(Image.pixelColor(X, Y))) {
                First = First < 0 ? X : First;
                Last = X;
                break;
            }
    return {First, Last};
}

bool IsText(const QColor& Pixel)
{
    return Pixel.lightness() < 110 && Pixel.hsvSaturation() < 60;
}

bool IsIcon(const QColor& Pixel)
{
    return Pixel.hsvSaturation() > 90 && Pixel.alpha() > 0;
}

// How many rows of Image hold text pixels in the given column.
int TextHeightAt(const QImage& Image, int X)
{
    int Rows = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        Rows += IsText(Image.pixelColor(X, Y));
    return Rows;
}
} // namespace

class tst_uRightToLeft : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormMain> FForm;

private slots:
    void initTestCase()
    {
        Settings.Reset();
        Languages.Initialize(QStringLiteral(VORNAK_FIXTURES_DIR "/ui/Languages"), QStringLiteral("he"), QString());
        // As the window library does before the first window.
        QCOMPARE(Languages.LayoutDirection(), std::optional(Qt::RightToLeft));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        FForm = std::make_unique<TFormMain>();
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        // The icons come right after the first frame.
        QTRY_VERIFY(!FForm->findChild<QPushButton*>(QStringLiteral("BB_Generate"))->icon().isNull());
    }
    void cleanupTestCase()
    {
        FForm.reset();
        RemoveTranslators();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void GenerateButton_IconBesideTextInTheMiddle()
    {
        auto* Button = FForm->findChild<QPushButton*>(QStringLiteral("BB_Generate"));
        QCOMPARE(Button->text(), QStringLiteral("&צור סיסמאות"));
        const QImage Shot = Button->grab().toImage();
        // The frame's own dark pixels lie at the edges; look inside it.
        const QImage Inside = Shot.copy(Shot.rect().adjusted(4, 4, -4, -4));
        const auto [IconLeft, IconRight] = ColumnsWith(Inside, IsIcon);
        const auto [TextLeft, TextRight] = ColumnsWith(Inside, IsText);
        QVERIFY(IconLeft >= 0 && TextLeft >= 0);
        // Mirrored: the icon comes first in reading order, so it stands right of the text.
        QVERIFY2(
            TextRight < IconLeft,
            qPrintable(
                QStringLiteral("text %1-%2, icon %3-%4").arg(TextLeft).arg(TextRight).arg(IconLeft).arg(IconRight)));
        QVERIFY(IconLeft - TextRight <= 10);
        const int LeftMargin = TextLeft;
        const int RightMargin = Inside.width() - 1 - IconRight;
        QVERIFY2(std::abs(LeftMargin - RightMargin) <= 10,
                 qPrintable(QStringLiteral("margins %1 and %2").arg(LeftMargin).arg(RightMargin)));
    }

    void SampleCheckBoxes_KeepTheirOrder_data()
    {
        QTest::addColumn<QString>("Name");
        for (const char* Name : {"CB_UseLowerLetters", "CB_UseUpperLetters", "CB_DoubleDigitProbability"})
            QTest::newRow(Name) << QString::fromLatin1(Name);
    }
    void SampleCheckBoxes_KeepTheirOrder()
    {
        QFETCH(QString, Name);
        auto* Box = FForm->findChild<QCheckBox*>(Name);
        QVERIFY(Box->text().endsWith(QLatin1String("...")));
        // Shown from left to right, the sample begins with a full character and ends in its low dots.
        QStyleOptionButton Option;
        Option.initFrom(Box);
        const QRect TextArea = Box->style()->subElementRect(QStyle::SE_CheckBoxContents, &Option, Box);
        const QImage Shot = Box->grab(TextArea).toImage();
        const auto [TextLeft, TextRight] = ColumnsWith(Shot, IsText);
        QVERIFY(TextLeft >= 0);
        const int FirstHeight = std::max(
            {TextHeightAt(Shot, TextLeft), TextHeightAt(Shot, TextLeft + 1), TextHeightAt(Shot, TextLeft + 2)});
        const int LastHeight = std::max(TextHeightAt(Shot, TextRight), TextHeightAt(Shot, TextRight - 1));
        QVERIFY2(FirstHeight > LastHeight && LastHeight <= 2,
                 qPrintable(QStringLiteral("first %1, last %2 rows high").arg(FirstHeight).arg(LastHeight)));
    }

    void WindowDirection_ReverseOnTheCommandLineWins_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<std::optional<Qt::LayoutDirection>>("Language");
        QTest::addColumn<std::optional<Qt::LayoutDirection>>("Expected");
        const std::optional<Qt::LayoutDirection> None;
        QTest::newRow("-reverse over a left-to-right language")
            << QStringList{"vornak", "-reverse"} << std::optional(Qt::LeftToRight) << std::optional(Qt::RightToLeft);
        QTest::newRow("--reverse with no direction set")
            << QStringList{"vornak", "--LANG", "de", "--reverse"} << None << std::optional(Qt::RightToLeft);
        QTest::newRow("no -reverse: the language's")
            << QStringList{"vornak", "-style", "Fusion"} << std::optional(Qt::LeftToRight)
            << std::optional(Qt::LeftToRight);
        QTest::newRow("the program's own name is no option") << QStringList{"-reverse"} << None << None;
    }
    void WindowDirection_ReverseOnTheCommandLineWins()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(std::optional<Qt::LayoutDirection>, Language);
        QFETCH(std::optional<Qt::LayoutDirection>, Expected);
        QCOMPARE(WindowLayoutDirection(Arguments, Language), Expected);
    }
};

QTEST_MAIN(tst_uRightToLeft)
#include "tst_uRightToLeft.moc"
