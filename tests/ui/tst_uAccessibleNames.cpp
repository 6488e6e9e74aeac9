// SPDX-License-Identifier: GPL-3.0-or-later
// Screen readers: in every shipped language, every control that takes the focus has a name of
// words, check boxes named by what they switch rather than by their samples.
#include "ui/uAccessibleNames.h"

#include "support/ShippedWindows.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

namespace {
// Every focusable, visible control below Interface that has no name worth reading, as
// "role 'name'" lines, and the names of the check boxes.
void Walk(QAccessibleInterface* Interface, QStringList& Unnamed, QHash<QObject*, QString>& Names)
{
    // At least two letters in a row: a word, not a sample such as " 1, i, I, l, 0, o, O".
    static const QRegularExpression Word(QStringLiteral("\\p{L}{2}"));
    for (int Child = 0; Child < Interface->childCount(); ++Child) {
        QAccessibleInterface* Control = Interface->child(Child);
        if (!Control || Control->state().invisible)
            continue;
        const QString Name = Control->text(QAccessible::Name);
        if (Control->state().focusable) {
            Names.insert(Control->object(), Name);
            if (!Name.contains(Word))
                Unnamed << QString::fromLatin1(Control->object()->metaObject()->className()) + u' ' +
                               Control->object()->objectName() + QLatin1String(" '") + Name + u'\'';
        }
        Walk(Control, Unnamed, Names);
    }
}
} // namespace

class tst_uAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void NameFromLabel_data()
    {
        QTest::addColumn<QString>("Label");
        QTest::addColumn<QString>("Name");
        QTest::newRow("mnemonic and colon") << "Use l&ower letters:"
                                            << "Use lower letters";
        QTest::newRow("French colon after a no-break space") << "M&inuscules\u00A0:"
                                                             << "Minuscules";
        QTest::newRow("a literal ampersand") << "R&&D &list"
                                             << "R&D list";
        QTest::newRow("a colon inside stays") << "&Time: start"
                                              << "Time: start";
    }
    void NameFromLabel()
    {
        QFETCH(QString, Label);
        QFETCH(QString, Name);
        QCOMPARE(::NameFromLabel(Label), Name);
    }

    void EveryFocusableControlIsNamed_data() { TShippedWindows::AddLanguageRows(); }
    void EveryFocusableControlIsNamed()
    {
        QFETCH(QString, Code);
        const TShippedWindows Windows(Code);
        QStringList Unnamed;
        for (QWidget* Window : Windows.All()) {
            Window->show();
            QVERIFY(QTest::qWaitForWindowExposed(Window));
            auto* Pages = Window->findChild<QTabWidget*>();
            for (int Page = 0; Page < (Pages ? Pages->count() : 1); ++Page) {
                if (Pages)
                    Pages->setCurrentIndex(Page);
                QHash<QObject*, QString> Names;
                Walk(QAccessible::queryAccessibleInterface(Window), Unnamed, Names);
                // A check box beside a label says what the label says, whatever its own text.
                for (const QLabel* Label : Window->findChildren<QLabel*>())
                    if (auto* Box = qobject_cast<QCheckBox*>(Label->buddy()); Box && Names.contains(Box))
                        QCOMPARE(Names[Box], ::NameFromLabel(Label->text()));
            }
            Window->hide();
        }
        QVERIFY2(Unnamed.isEmpty(), qPrintable(Unnamed.join(u'\n')));
    }
};

QTEST_MAIN(tst_uAccessibleNames)
#include "tst_uAccessibleNames.moc"
