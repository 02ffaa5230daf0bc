// The new names of renamed styles, as pages look their styles up in a run
// with several visits of the style wizard.
#include "styles/stylerenames.h"

#include <QTest>

using namespace velmora;

namespace {

// One visit written as "Old>New" (renamed or kept), "+New" (added) and
// "-Old" (deleted), separated by commas.
QList<StyleNameChange> visit(const QString &text)
{
    QList<StyleNameChange> changes;
    // Empty parts between commas are skipped, so a visit text may be empty.
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        StyleNameChange change;
        // An added style has no name before the visit and a deleted one has none after it; a part
        // with neither sign must hold a > between the two names.
        if (part.startsWith(u'+')) {
            change.after = part.mid(1);
        } else if (part.startsWith(u'-')) {
            change.before = part.mid(1);
        } else {
            const QStringList names = part.split(u'>');
            change.before = names.at(0);
            change.after = names.at(1);
        }
        changes.append(change);
    }
    return changes;
}

}  // namespace

class TestStyleRenames : public QObject
{
    Q_OBJECT

private slots:
    void pagesFindTheirStyleUnderItsNewName_data()
    {
        // Each visit is one string of changes, and the visits are recorded in order before the
        // page's style is looked up.
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QString>("pageStyle");
        QTest::addColumn<QString>("found");
        QTest::newRow("nothing renamed") << QStringList{"Ocean>Ocean,Plum>Plum"} << "Ocean"
                                         << "Ocean";
        QTest::newRow("renamed") << QStringList{"Ocean>Sea,Plum>Plum"} << "Ocean"
                                 << "Sea";
        QTest::newRow("any letter case") << QStringList{"Ocean>Sea"} << "OCEAN"
                                         << "Sea";
        QTest::newRow("the new name itself") << QStringList{"Ocean>Sea"} << "Sea"
                                             << "Sea";
        // Renames chain across visits, so a name from the first visit follows each later rename.
        QTest::newRow("renamed twice") << QStringList{"Ocean>Sea", "Sea>Deep Sea"} << "Ocean"
                                       << "Deep Sea";
        QTest::newRow("renamed back") << QStringList{"Ocean>Sea", "Sea>Ocean"} << "Sea"
                                      << "Ocean";
        // Changes within one visit happen at once: both old names are read before either new name
        // is given.
        QTest::newRow("two styles swap names") << QStringList{"Ocean>Plum,Plum>Ocean"} << "Ocean"
                                               << "Plum";
        QTest::newRow("swapped, the other one") << QStringList{"Ocean>Plum,Plum>Ocean"} << "Plum"
                                                << "Ocean";
        // When the renamed style is deleted, the page keeps the name it asked for.
        QTest::newRow("renamed, then deleted") << QStringList{"Ocean>Sea", "-Sea"} << "Ocean"
                                               << "Ocean";
        // A name given to another style in a later visit belongs to that style, so the page stays
        // with it rather than following the earlier rename.
        QTest::newRow("old name given to a new style later") << QStringList{"Ocean>Sea", "+Ocean"} << "Ocean"
                                                             << "Ocean";
        QTest::newRow("old name given to another style later")
            << QStringList{"Ocean>Sea", "Plum>Ocean"} << "Ocean"
            << "Ocean";
        // Within one visit the rename still wins, since the page's style was the one holding Ocean
        // when the visit began.
        QTest::newRow("renamed and its name reused at once") << QStringList{"Ocean>Sea,+Ocean"} << "Ocean"
                                                             << "Sea";
        // Found in any letter case anyway.
        QTest::newRow("only the letter case") << QStringList{"Ocean>OCEAN"} << "ocean"
                                              << "ocean";
        // A style new in the visit is found under its own name.
        QTest::newRow("a style added") << QStringList{"+Zebra"} << "Zebra"
                                       << "Zebra";
    }
    void pagesFindTheirStyleUnderItsNewName()
    {
        QFETCH(QStringList, visits);
        QFETCH(QString, pageStyle);
        QFETCH(QString, found);
        StyleRenames renames;
        for (const QString &each : visits)
            renames.record(visit(each));
        QCOMPARE(renames.follow(pageStyle), found);
    }
};

QTEST_MAIN(TestStyleRenames)
#include "tst_stylerenames.moc"
