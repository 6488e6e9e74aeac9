// SPDX-License-Identifier: GPL-3.0-or-later
// Links go to the desktop's opener, and its failure is said: a stand-in xdg-open on PATH records
// what it was given and answers as the real one does, here through the About dialog's links.
#include "base/uBuildConfig.h"
#include "support/TestFiles.h"
#include "ui/fAbout.h"
#include "ui/uDesktopOpener.h"
#include "ui/uFunctions.h"
#include "ui/uMessages.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class tst_uDesktopOpener : public QObject
{
    Q_OBJECT

private:
    struct TMessage
    {
        TMessageKind Kind;
        QString Text;
    };
    QList<TMessage> FMessages;
    QTemporaryDir FBin;
    QByteArray FPath;

    // An xdg-open that writes its arguments to a file beside itself and ends with Status.
    void InstallOpener(int Status)
    {
        const QString Script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"\n"
                                              "[ %1 -eq 0 ] || echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                              "exit %1\n")
                                   .arg(Status);
        QVERIFY(WriteTestFile(FBin.filePath(QStringLiteral("xdg-open")), Script.toUtf8()));
        QVERIFY(QFile::setPermissions(FBin.filePath(QStringLiteral("xdg-open")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString Opened() const
    {
        return QString::fromUtf8(ReadTestFile(FBin.filePath(QStringLiteral("opened")))).trimmed();
    }

private slots:
    void initTestCase()
    {
        SetMessageSink([this](TMessageKind Kind, const QString& Text) { FMessages.append({Kind, Text}); });
        FPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(FBin.path()) + ':' + FPath);
        InstallOpener(0);
        TDesktopOpener::Install();
    }
    void cleanupTestCase()
    {
        qputenv("PATH", FPath);
        SetMessageSink(nullptr);
    }
    void init()
    {
        FMessages.clear();
        QFile::remove(FBin.filePath(QStringLiteral("opened")));
    }

    void AboutLinks_WarnWhenNothingOpensThem_data()
    {
        QTest::addColumn<QString>("Label");
        QTest::addColumn<int>("Status");
        QTest::addColumn<QString>("Url");
        const QString Website = WebsiteUrl(QStringLiteral("/"));
        const QString Mail = QStringLiteral("mailto:" VORNAK_SUPPORT_EMAIL "?subject=Vornak");
        QTest::newRow("website opened") << "Label_Website" << 0 << Website;
        QTest::newRow("website, no method available") << "Label_Website" << 3 << Website;
        QTest::newRow("mail, the opener failed") << "Label_Email" << 4 << Mail;
    }
    void AboutLinks_WarnWhenNothingOpensThem()
    {
        QFETCH(QString, Label);
        QFETCH(int, Status);
        QFETCH(QString, Url);
        InstallOpener(Status);
        TFormAbout About;
        About.show();
        QTest::mouseClick(FindComponent<QLabel>(About, qPrintable(Label)), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Opened().isEmpty(), 10000);
        QCOMPARE(Opened(), QUrl(Url).toString(QUrl::FullyEncoded));
        if (Status == 0) {
            // The opener's end arrives; it brings no message.
            QTest::qWait(200);
            QVERIFY(FMessages.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(FMessages.size(), 1, 10000);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Warning);
        QCOMPARE(FMessages[0].Text, QStringLiteral("Could not open the following file:\r\n\r\n") + Url);
    }

    void NoOpenerInstalled_Warns()
    {
        QFile::remove(FBin.filePath(QStringLiteral("xdg-open")));
        qputenv("PATH", QFile::encodeName(FBin.path()));
        ShellOpen(QStringLiteral("https://example.org/"));
        qputenv("PATH", QFile::encodeName(FBin.path()) + ':' + FPath);
        QTRY_COMPARE_WITH_TIMEOUT(FMessages.size(), 1, 10000);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Warning);
    }
};

QTEST_MAIN(tst_uDesktopOpener)
#include "tst_uDesktopOpener.moc"
