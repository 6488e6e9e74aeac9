// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uBuildConfig.h"
#include "base/uVersionInfo.h"

#include <QTest>

// Checks how version numbers become text and that the version and date reported at run time match
// the build's constants. The formatting rows need only the numbers, while the last two slots read
// the program-wide version and date. Their order matters: Qt Test runs slots as declared, and
// nothing here undoes the override, so the build's own values must be checked first.
class tst_uVersionInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void FormatVersion_data();
    void FormatVersion();
    void BuildVersionAndDate();
    void OverriddenVersionAndDate();
};

void tst_uVersionInfo::FormatVersion_data()
{
    QTest::addColumn<int>("Major");
    QTest::addColumn<int>("Minor");
    QTest::addColumn<int>("Release");
    QTest::addColumn<int>("Build");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("beta") << 1 << 4 << 0 << 3 << "1.4.0.3 Beta";
    QTest::newRow("release and build zero") << 1 << 4 << 0 << 0 << "1.4";
    QTest::newRow("release only") << 1 << 4 << 1 << 0 << "1.4.1";
    // A build number other than zero forces all four parts and the Beta suffix; without it, a zero
    // release is dropped as well.
    QTest::newRow("major zero minor zero") << 3 << 0 << 0 << 7 << "3.0.0.7 Beta";
    QTest::newRow("largest numbers") << 65535 << 65535 << 65535 << 65535 << "65535.65535.65535.65535 Beta";
    QTest::newRow("no leading zeros") << 10 << 2 << 30 << 0 << "10.2.30";
}

void tst_uVersionInfo::FormatVersion()
{
    QFETCH(int, Major);
    QFETCH(int, Minor);
    QFETCH(int, Release);
    QFETCH(int, Build);
    QFETCH(QString, Expected);
    // The casts are needed because braces refuse to narrow an int; 65535 is the largest value they
    // keep.
    const TFileVersion Version{std::uint16_t(Major), std::uint16_t(Minor), std::uint16_t(Release),
                               std::uint16_t(Build)};
    // The leading :: reaches the free function, which the slot of the same name hides.
    QCOMPARE(::FormatVersion(Version), Expected);
}

void tst_uVersionInfo::BuildVersionAndDate()
{
    TVersionInfo Info;
    Info.Load();
    const TFileVersion Build = Info.FixedInfo();
    QCOMPARE(Build.Major, VORNAK_VERSION_MAJOR);
    QCOMPARE(Build.Build, VORNAK_VERSION_BUILD);
    const QString First = GetVersionString();
    QCOMPARE(First, ::FormatVersion(Build));
    // Asking again must give the same text.
    QCOMPARE(GetVersionString(), First);
    QVERIFY(ReleaseDate().isValid());
    QCOMPARE(ReleaseDateText(), QStringLiteral(VORNAK_RELEASE_DATE));
}

void tst_uVersionInfo::OverriddenVersionAndDate()
{
    OverrideVersionInfo({1, 4, 0, 3}, QDate(2021, 3, 5));
    QCOMPARE(GetVersionString(), QStringLiteral("1.4.0.3 Beta"));
    // Month and day are padded to two digits.
    QCOMPARE(ReleaseDateText(), QStringLiteral("2021-03-05"));
}

QTEST_GUILESS_MAIN(tst_uVersionInfo)
#include "tst_uVersionInfo.moc"
