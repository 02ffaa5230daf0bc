// The toolbar's click zones against its art: every stage name with its
// badge, found as ink in the rendered pictures, lies wholly inside the zone
// that a click on it chooses, in both toolbars and in every pill.
#include "base/artwork.h"
#include "base/toolbarzones.h"

#include <QTest>

using namespace velmora;

class TestToolbarZones : public QObject
{
    Q_OBJECT

private slots:
    void zones()
    {
        QCOMPARE(ToolbarZoneAt(0), 0);
        QCOMPARE(ToolbarZoneAt(139), 0);
        QCOMPARE(ToolbarZoneAt(140), 1);
        QCOMPARE(ToolbarZoneAt(419), 2);
        QCOMPARE(ToolbarZoneAt(420), 3);
        QCOMPARE(ToolbarZoneAt(480), 3);
        QCOMPARE(ToolbarZoneAt(481), -1);
        QCOMPARE(ToolbarZoneAt(-1), -1);
        for (int stage = 0; stage < ToolbarZoneCount; ++stage) {
            const ToolbarZone zone = ToolbarZoneOf(stage);
            QCOMPARE(ToolbarZoneAt(zone.first), stage);
            QCOMPARE(ToolbarZoneAt(zone.last), stage);
            QVERIFY(ToolbarZoneAt(zone.last + 1) != stage);
        }
        QVERIFY(!ToolbarZoneOf(4).contains(500));
    }

    // A picture and where it lands on the toolbar; `lit` is the stage whose
    // pill it is (-1 for a whole toolbar).
    void namesLieInTheirZones_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("lit");
        QTest::newRow("Toolbar") << "Toolbar" << 0 << -1;
        QTest::newRow("QM4Toolbar") << "QM4Toolbar" << 0 << -1;
        const int lefts[] = {0, 103, 230, 354, 481};
        for (int stage = 0; stage < 5; ++stage) {
            const QString plain = QStringLiteral("Toolbutt%1").arg(stage + 1);
            QTest::newRow(qPrintable(plain)) << plain << lefts[stage] << stage;
            if (stage >= 2) {
                const QString pro = QStringLiteral("QM4Toolbutt%1").arg(stage + 1);
                QTest::newRow(qPrintable(pro)) << pro << lefts[stage] << stage;
            }
        }
    }
    void namesLieInTheirZones()
    {
        QFETCH(QString, picture);
        QFETCH(int, left);
        QFETCH(int, lit);
        const QImage image = ResourceBitmap(picture);
        for (int stage = 0; stage <= 4; ++stage) {
            const QRect ink = ToolbarLabelInk(picture, stage);
            // The toolbars name the four stages; each pill shows its own, lit.
            if ((lit < 0 && stage < 4) || stage == lit)
                QVERIFY2(!ink.isEmpty(), qPrintable(QStringLiteral("no ink of stage %1").arg(stage)));
            if (ink.isEmpty())
                continue;
            const QRect onToolbar = ink.translated(left, 0);
            const QString where = QStringLiteral("stage %1 inked at x %2-%3")
                                      .arg(stage)
                                      .arg(onToolbar.left())
                                      .arg(onToolbar.right());
            if (stage < 4) {
                QVERIFY2(ToolbarZoneOf(stage).contains(onToolbar.left()), qPrintable(where));
                QVERIFY2(ToolbarZoneOf(stage).contains(onToolbar.right()), qPrintable(where));
            } else {
                // "sent" is no stage to click: it lies past the send zone.
                QVERIFY2(ToolbarZoneAt(onToolbar.left()) < 0, qPrintable(where));
            }
            // The lit name is whole in its pill, not cut at the pill's edge.
            if (stage == lit) {
                QVERIFY2(ink.left() > 0 || left == 0, qPrintable(where));
                QVERIFY2(ink.right() < image.width() - 1, qPrintable(where));
            }
        }
    }

    // Found together, the stages' names are where they are found one by one.
    void namesOfTheWholeToolbarTogether_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("Toolbar") << "Toolbar";
        QTest::newRow("QM4Toolbar") << "QM4Toolbar";
    }
    void namesOfTheWholeToolbarTogether()
    {
        QFETCH(QString, picture);
        const QList<QRect> inks = ToolbarLabelInks(picture);
        QCOMPARE(inks.size(), ToolbarZoneCount);
        for (int stage = 0; stage < ToolbarZoneCount; ++stage)
            QCOMPARE(inks.at(stage), ToolbarLabelInk(picture, stage));
    }

    void unknownPicture()
    {
        QString error;
        QVERIFY(ToolbarLabelInk(QStringLiteral("NoSuchToolbar"), 0, &error).isEmpty());
        QCOMPARE(error, ResourceNotFoundText(QStringLiteral("NoSuchToolbar")));
        error.clear();
        QVERIFY(ToolbarLabelInk(QStringLiteral("Logo"), 0, &error).isEmpty());
        QVERIFY(error.isEmpty());
    }
};

QTEST_MAIN(TestToolbarZones)
#include "tst_toolbarzones.moc"
