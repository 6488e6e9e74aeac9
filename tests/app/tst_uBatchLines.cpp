// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program's --file batch: control characters, line separators and characters
// that do not show (format characters, U+FFFD, unassigned code points) in the custom characters, a
// template, the word delimiter or a word list never reach a password, so every password stays
// exactly one line of the file and shows every character it holds. A Tab in the delimiter stays.
#include "support/ProgramFolder.h"

#include <QRegularExpression>

namespace {
// Every control and separator that could break or hide in a line, as UTF-8.
const QByteArray Breaking("\x01\x1B\x7F\xC2\x80\xC2\x85\xC2\x9F\xE2\x80\xA8\xE2\x80\xA9", 16);
// Characters that show nothing or turn the text around: the soft hyphen, a zero width space, the
// right-to-left mark and override, an isolate, the word joiner, the byte-order mark, U+FFFD and
// the unassigned U+0378, as UTF-8.
const QByteArray Hidden("\xC2\xAD\xE2\x80\x8B\xE2\x80\x8F\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA0\xEF\xBB\xBF"
                        "\xEF\xBF\xBD\xCD\xB8");
const QByteArray Undrawable = Breaking + Hidden;
} // namespace

class tst_uBatchLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void EveryPasswordIsOneLine_data();
    void EveryPasswordIsOneLine();
    void BrokenFormatArgumentDrawsNothingHidden();
    void NothingLeftToDrawIsAnError_data();
    void NothingLeftToDrawIsAnError();
};

void tst_uBatchLines::EveryPasswordIsOneLine_data()
{
    QTest::addColumn<QByteArray>("Settings");
    QTest::addColumn<QByteArray>("WordList");
    QTest::addColumn<QString>("Password");
    const QByteArray CharactersOnly("[General]\r\nNumberOfPasswords=20\r\nUseUpperLetters=0\r\nUseDigits=0\r\n");
    QTest::newRow("custom characters")
        << CharactersOnly + "UseLowerLetters=0\r\nPasswordLength=40\r\nUseCustomChars=1\r\nCustomChars=a" + Undrawable +
               "b\tc\r\n"
        << QByteArray() << "[abc]{40}";
    QTest::newRow("template literals")
        << CharactersOnly + "UseLowerLetters=1\r\nPasswordLength=8\r\nUseCustomFormat=1\r\nCustomFormat=4" +
               Undrawable + "-4" + Undrawable + "\r\n"
        << QByteArray() << "[a-z]{4}-[a-z]{4}";
    const QByteArray Words("[General]\r\nGeneratorType=2\r\nWordListName=Lines\r\nNumberOfWords=3\r\n"
                           "NumberOfPasswords=20\r\n");
    QTest::newRow("word list lines and delimiter")
        << Words + "WordDelimiter=\"+" + Undrawable + "\"\r\n"
        << QByteArray("alpha\r\nbr" + Breaking.left(1) +
                      "avo\r\nchar\x7Flie\r\nde\xC2\x85lta\r\necho\xE2\x80\xA8"
                      "x\r\n"
                      "fox\xE2\x80\xA9trot\r\ngolf\r\nho\xC2\xADtel\r\nin\xE2\x80\x8B"
                      "dia\r\n\xE2\x80\xAEjuliet\r\nkilo\xEF\xBF\xBD\r\nli\xCD\xB8ma\r\n")
        << "(alpha|golf)\\+(alpha|golf)\\+(alpha|golf)";
    QTest::newRow("a Tab in the word delimiter")
        << Words + "WordDelimiter=\"\t\"\r\n"
        << QByteArray("alpha\r\ngolf\r\n") << "(alpha|golf)\t(alpha|golf)\t(alpha|golf)";
}

void tst_uBatchLines::EveryPasswordIsOneLine()
{
    QFETCH(QByteArray, Settings);
    QFETCH(QByteArray, WordList);
    QFETCH(QString, Password);
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    Folder.WriteFile(QStringLiteral("Settings.ini"), Settings);
    if (!WordList.isEmpty())
        Folder.WriteFile(QStringLiteral("Words/Lines.wordlist"), WordList);
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")});
    QCOMPARE(Run.ExitCode, 0);
    const QString Text = QString::fromUtf8(Folder.ReadFile(QStringLiteral("out.txt")));
    // The list format: lines joined by CR LF; one may follow the last line.
    QStringList Lines = Text.split(QStringLiteral("\r\n"));
    if (Lines.last().isEmpty())
        Lines.removeLast();
    QCOMPARE(Lines.size(), 20);
    const QRegularExpression Shape(QRegularExpression::anchoredPattern(Password));
    for (const QString& Line : Lines)
        QVERIFY2(Shape.match(Line).hasMatch(), qPrintable(Line.toUtf8().toPercentEncoding()));
}

void tst_uBatchLines::BrokenFormatArgumentDrawsNothingHidden()
{
    // Bytes that are no UTF-8 arrive as U+FFFD; with them a right-to-left override and a zero
    // width space, typed or pasted into the template.
#ifdef Q_OS_WIN
    QSKIP("the broken argument is made by a POSIX shell, and Windows passes its command line as UTF-16");
#endif
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    Folder.WriteFile(QStringLiteral("Settings.ini"), "[General]\r\nNumberOfPasswords=20\r\nPasswordLength=8\r\n");
    Folder.WriteFile(QStringLiteral("template.sh"),
                     "exec \"$@\" \"$(printf '4\\377\\342\\200\\256-\\342\\200\\2134')\"\n");
    const TRunResult Run = Folder.Run({QStringLiteral("--stdout"), QStringLiteral("--format")}, {},
                                      QStringLiteral("bash ") + Folder.Path(QStringLiteral("template.sh")));
    QCOMPARE(Run.ExitCode, 0);
    const QStringList Lines = QString::fromUtf8(Run.Out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(Lines.size(), 20);
    const QRegularExpression Shape(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{4}-[A-Za-z0-9]{4}")));
    for (const QString& Line : Lines)
        QVERIFY2(Shape.match(Line).hasMatch(), qPrintable(Line.toUtf8().toPercentEncoding()));
}

void tst_uBatchLines::NothingLeftToDrawIsAnError_data()
{
    QTest::addColumn<QByteArray>("Settings");
    QTest::addColumn<QByteArray>("Message");
    QTest::newRow("custom characters that are all controls or hidden")
        << "[General]\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\nUseCustomChars=1\r\n"
           "CustomChars=" +
               Undrawable + "\r\n"
        << QByteArray("do not allow any characters");
    QTest::newRow("a word list of breaking lines only")
        << QByteArray("[General]\r\nGeneratorType=2\r\nWordListName=Lines\r\n") << QByteArray("Word list is empty.");
}

void tst_uBatchLines::NothingLeftToDrawIsAnError()
{
    QFETCH(QByteArray, Settings);
    QFETCH(QByteArray, Message);
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    Folder.WriteFile(QStringLiteral("Settings.ini"), Settings);
    Folder.WriteFile(QStringLiteral("Words/Lines.wordlist"), "a" + Breaking + "b\r\nc\x7F\r\n");
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")});
    QCOMPARE(Run.ExitCode, 1);
    QVERIFY2(Run.Err.contains(Message), Run.Err.constData());
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("out.txt"))));
}

QTEST_GUILESS_MAIN(tst_uBatchLines)
#include "tst_uBatchLines.moc"
