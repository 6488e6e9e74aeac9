// SPDX-License-Identifier: GPL-3.0-or-later
// The default window in every shipped language: the longest five-word passphrase of every
// shipped word list shows whole, without scrolling sideways.
#include "support/ShippedWindows.h"

#include "base/uTextFile.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

namespace {
// The five longest words of a list, joined by the default delimiter, with a digit and a symbol.
QString LongestPassphrase(const QString& FileName)
{
    QString Text;
    ReadTextFile(FileName, Text);
    QStringList Words;
    for (const QString& Line : Text.split(u'\n')) {
        const QString Word = Line.trimmed();
        if (!Word.isEmpty() && !Word.startsWith(QLatin1String("###")))
            Words.append(Word);
    }
    std::sort(Words.begin(), Words.end(), [](const QString& A, const QString& B) { return A.size() > B.size(); });
    return Words.mid(0, 5).join(u'-') + QStringLiteral("7$");
}
} // namespace

class tst_fMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void LongestPassphraseShowsWhole_data() { TShippedWindows::AddLanguageRows(); }
    void LongestPassphraseShowsWhole()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        Windows.Main->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows.Main.get()));
        auto* Memo = Windows.Main->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords"));
        const QDir Lists(QStringLiteral(VORNAK_SOURCE_DIR "/data/Words"));
        const QStringList Files = Lists.entryList({QStringLiteral("*.wordlist")});
        QVERIFY(!Files.isEmpty());
        for (const QString& File : Files) {
            const QString Passphrase = LongestPassphrase(Lists.filePath(File));
            Memo->setPlainText(Passphrase);
            QCoreApplication::processEvents();
            QVERIFY2(Memo->horizontalScrollBar()->maximum() == 0,
                     qPrintable(File + QLatin1String(": ") + Passphrase));
        }
    }
};

QTEST_MAIN(tst_fMainLayout)
#include "tst_fMainLayout.moc"
