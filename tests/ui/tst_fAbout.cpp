// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uBuildConfig.h"
#include "base/uVersionInfo.h"
#include "i18n/uTranslationKit.h"
#include "support/TestFiles.h"
#include "support/UrlRecorder.h"
#include "ui/fAbout.h"
#include "ui/uMessages.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Tests the About window: its texts, their translation, copying the version line, closing by
// Escape and opening its links. Version and date are fixed once before the first test, then each
// test gets a newly built form that is destroyed after it. The URL recorder is a member and serves
// the whole run, so links clicked here end up in its list.
class tst_fAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void Texts();
    void TranslatedTextsKeepTheirTranslation();
    void RightClickOnHeaderCopiesVersionLine_data();
    void RightClickOnHeaderCopiesVersionLine();
    void EscapeClosesWhateverHasFocus();
    void LinksOpenMailAndWebsite();

private:
    QLabel* Label(const char* Name) const { return FindComponent<QLabel>(*FForm, Name); }

    std::unique_ptr<TFormAbout> FForm;
    TUrlRecorder FRecorder{{QStringLiteral("https"), QStringLiteral("mailto")}};
};

void tst_fAbout::initTestCase()
{
    OverrideVersionInfo({1, 4, 0, 3}, QDate(2021, 3, 5));
    // A message sent to the sink during a test is recorded as a failure with its text.
    SetMessageSink([](TMessageKind, const QString& Text) { QFAIL(qPrintable(Text)); });
}

void tst_fAbout::init()
{
    FForm = std::make_unique<TFormAbout>();
    // The recorder outlives the single test, so URLs left from an earlier one would be counted
    // again.
    FRecorder.Urls.clear();
}

void tst_fAbout::cleanup()
{
    FForm.reset();
}

void tst_fAbout::Texts()
{
    QCOMPARE(FForm->windowTitle(), QStringLiteral("About"));
    QCOMPARE(Label("Label_Title")->text(), QStringLiteral("Vornak"));
    QCOMPARE(Label("Label_Version")->text(), QStringLiteral("Version: 1.4.0.3 Beta"));
    QCOMPARE(Label("Label_Date")->text(), QStringLiteral("Date: 2021-03-05"));
    QCOMPARE(Label("Label_Author2")->text(), QStringLiteral("Author:"));
    QCOMPARE(Label("Label_Email2")->text(), QStringLiteral("Email:"));
    QCOMPARE(Label("Label_Website2")->text(), QStringLiteral("Website:"));
    QCOMPARE(Label("Label_Author")->text(), QStringLiteral(VORNAK_AUTHOR));
    QCOMPARE(Label("Label_Email")->text(), QStringLiteral(VORNAK_SUPPORT_EMAIL));
    QCOMPARE(Label("Label_Website")->text(), QStringLiteral(VORNAK_WEBSITE_HOST));
    QVERIFY(!Label("Image_Icon")->pixmap().isNull());
    QVERIFY(FForm->findChild<QFrame*>(QStringLiteral("Bevel_Header")));
}

void tst_fAbout::TranslatedTextsKeepTheirTranslation()
{
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Vornak.de.po"));
    // The catalogue translates only the words before the colon; the number and the date are not in
    // it, so the expected texts show that they are joined to the translated word.
    QVERIFY(WriteTestFile(FileName, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                    "#: tformabout.label_version.caption\nmsgid \"Version:\"\nmsgstr \"Fassung:\"\n\n"
                                    "#: tformabout.label_date.caption\nmsgid \"Date:\"\nmsgstr \"Datum:\"\n"));
    QVERIFY(InstallTranslator(FileName));
    TFormAbout Translated;
    // Removed before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the translator would stay installed for later tests. The form must keep the texts it was
    // built with.
    RemoveTranslators();
    QCOMPARE(Translated.findChild<QLabel*>(QStringLiteral("Label_Version"))->text(),
             QStringLiteral("Fassung: 1.4.0.3 Beta"));
    QCOMPARE(Translated.findChild<QLabel*>(QStringLiteral("Label_Date"))->text(), QStringLiteral("Datum: 2021-03-05"));
}

void tst_fAbout::RightClickOnHeaderCopiesVersionLine_data()
{
    QTest::addColumn<QString>("Target");
    QTest::addColumn<Qt::MouseButton>("Button");
    QTest::addColumn<QString>("Expected");
    const QString Line = QStringLiteral("Vornak 1.4.0.3 Beta (2021-03-05)");
    QTest::newRow("right on the header") << "Panel_Header" << Qt::RightButton << Line;
    QTest::newRow("right on the title") << "Label_Title" << Qt::RightButton << Line;
    // The left and middle button rows use the same widget as the first row, so only the button can
    // make the difference.
    QTest::newRow("left on the header") << "Panel_Header" << Qt::LeftButton << "untouched";
    QTest::newRow("middle on the header") << "Panel_Header" << Qt::MiddleButton << "untouched";
    QTest::newRow("right below the header") << "Label_Author" << Qt::RightButton << "untouched";
}

void tst_fAbout::RightClickOnHeaderCopiesVersionLine()
{
    QFETCH(QString, Target);
    QFETCH(Qt::MouseButton, Button);
    QFETCH(QString, Expected);
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // A known text is put in first: if the click copies nothing it is still there, which is what
    // the "untouched" rows expect.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QWidget* Widget = FForm->findChild<QWidget*>(Target);
    QVERIFY(Widget);
    QTest::mouseClick(Widget, Button, {}, QPoint(2, 2));
    QCOMPARE(QGuiApplication::clipboard()->text(), Expected);
}

void tst_fAbout::EscapeClosesWhateverHasFocus()
{
    // Give every control a focus it would not normally take, so none of them can swallow Escape.
    const QList<QWidget*> Children = FForm->findChildren<QWidget*>();
    // The search also finds nested children. The lower bound keeps the loop from passing because
    // it had hardly anything to try.
    QVERIFY(Children.size() >= 12);
    for (QWidget* Child : Children) {
        // Escape closed the form in the round before, so it is shown again before the next child
        // takes the focus.
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        Child->setFocusPolicy(Qt::StrongFocus);
        Child->setFocus();
        QTest::keyClick(Child, Qt::Key_Escape);
        // The child's object name in the failure tells which control kept the form open.
        QVERIFY2(!FForm->isVisible(), qPrintable(Child->objectName()));
    }
    // The counter-check: a key other than Escape must leave the form open, otherwise the loop
    // above would also pass for a form that closes on any key.
    FForm->show();
    QTest::keyClick(FForm.get(), Qt::Key_A);
    QVERIFY(FForm->isVisible());
}

void tst_fAbout::LinksOpenMailAndWebsite()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // The right click comes first, while the list is still empty, so the two URLs counted later
    // can come only from the left clicks.
    QTest::mouseClick(Label("Label_Email"), Qt::RightButton);
    QVERIFY(FRecorder.Urls.isEmpty());
    QTest::mouseClick(Label("Label_Email"), Qt::LeftButton);
    QTest::mouseClick(Label("Label_Website"), Qt::LeftButton);
    QCOMPARE(FRecorder.Urls.size(), 2);
    // The URLs are recorded in the order of the clicks, mail before website.
    QCOMPARE(FRecorder.Urls[0].toString(), QStringLiteral("mailto:" VORNAK_SUPPORT_EMAIL "?subject=Vornak"));
    QCOMPARE(FRecorder.Urls[1].toString(), QStringLiteral("https://" VORNAK_WEBSITE_HOST "/"));
}

QTEST_MAIN(tst_fAbout)
#include "tst_fAbout.moc"
