#include "model/canvasgeometry.h"

#include <QTest>

using namespace velmora::canvas;

Q_DECLARE_METATYPE(PaletteRelease)
Q_DECLARE_METATYPE(ShredLayout)

class TestCanvasGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rows()
    {
        QCOMPARE(RowTopOf(0), 1);
        QCOMPARE(RowTopOf(8), 249);
        QCOMPARE(RowAtTop(RowTopOf(7)), 7);
        QCOMPARE(PaletteHomeTop(5), 111);
        QCOMPARE(BrickTopic(1), 12);
        QCOMPARE(BrickTopic(111), 17);
    }

    // A dragged brick, palette or page, lands on the row it is mostly over.
    void dragRow_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("row");
        QTest::newRow("on row 0") << RowTopOf(0) << 0;
        QTest::newRow("above the column") << -20 << 0;
        QTest::newRow("a little below row 0") << RowTopOf(0) + 15 << 0;
        QTest::newRow("mostly over row 1") << RowTopOf(1) - 8 << 1;
        QTest::newRow("on row 1") << RowTopOf(1) << 1;
        QTest::newRow("mostly over row 7") << RowTopOf(7) + 14 << 7;
        QTest::newRow("mostly under row 7") << RowTopOf(8) - 15 << 8;
        QTest::newRow("the lowest top") << MaxDragTop << 8;
        QTest::newRow("further down") << 400 << 8;
    }
    void dragRow()
    {
        QFETCH(int, top);
        QFETCH(int, row);
        QCOMPARE(DragRowAt(top), row);
    }

    // The line marks the gap the block lands in, between two rows.
    void dropLine()
    {
        constexpr int thickness = 3;
        for (int gap = 1; gap <= VisibleRows; ++gap) {
            const int bottomAbove = RowTopOf(gap - 1) + BlockHeight;
            const int top = DropLineTop(gap, thickness);
            QVERIFY(top >= bottomAbove);
            QVERIFY(top + thickness <= RowTopOf(gap));
        }
        QCOMPARE(DropLineTop(0, thickness), 0);
        // A palette brick goes in front of the block in its row, or after the
        // last one shown.
        QCOMPARE(PaletteDropGap(2, 5), 2);
        QCOMPARE(PaletteDropGap(6, 5), 5);
        QCOMPARE(PaletteDropGap(8, 8), 8);
        QCOMPARE(PaletteDropGap(0, 0), 0);
        // A page brick takes the place of the block in its row: above it
        // when coming from below, under it when coming from above.
        QCOMPARE(PageDropGap(1, 6, 5), 1);
        QCOMPARE(PageDropGap(4, 6, 1), 5);
        QCOMPARE(PageDropGap(7, 6, 2), 6);
        QCOMPARE(PageDropGap(3, 6, 3), -1);
        // Its block scrolled out of sight above the column.
        QCOMPARE(PageDropGap(0, 8, -2), 1);
    }

    void paletteBrickMovesSidewaysUntilTheSnapLine()
    {
        // Before the line: only sideways, whatever the vertical move.
        PaletteStep step = PaletteDragStep(1, 45, 60, 100, false);
        QCOMPARE(step.left, 61);
        QCOMPARE(step.top, 45);
        QVERIFY(!step.pastSnapLine);
        QCOMPARE(step.row, -1);
        // Passing it: the brick follows the mouse up and down too, over the
        // row it is mostly over.
        step = PaletteDragStep(61, 45, 40, 100, false);
        QVERIFY(step.pastSnapLine);
        QCOMPARE(step.top, 145);
        QCOMPARE(step.row, DragRowAt(145));
        step = PaletteDragStep(150, 145, 0, 400, true);
        QCOMPARE(step.top, MaxDragTop);
        QCOMPARE(step.row, ShredRow);
        // Afterwards it cannot go back left of the line, nor past the column.
        step = PaletteDragStep(150, RowTopOf(4), -120, 0, true);
        QCOMPARE(step.left, SnapBackLeft);
        step = PaletteDragStep(150, RowTopOf(4), 400, 0, true);
        QCOMPARE(step.left, PageLeft);
        step = PaletteDragStep(1, 1, -30, 0, false);
        QCOMPARE(step.left, PaletteLeft);
    }

    void pageBrickMayLeaveTheColumnOnlyInTheShredderRow()
    {
        PageStep step = PageDragStep(199, RowTopOf(3), -150, 0);
        QCOMPARE(step.row, 3);
        QCOMPARE(step.left, SnapBackLeft);
        step = PageDragStep(199, RowTopOf(3), -150, RowTopOf(8) - RowTopOf(3));
        QCOMPARE(step.row, ShredRow);
        QCOMPARE(step.left, 49);
        step = PageDragStep(199, RowTopOf(3), -300, 500);
        QCOMPARE(step.row, ShredRow);
        QCOMPARE(step.top, MaxDragTop);
        QCOMPARE(step.left, PaletteLeft);
        // It stays where the mouse puts it, between rows too.
        step = PageDragStep(199, RowTopOf(3), 0, 20);
        QCOMPARE(step.top, RowTopOf(3) + 20);
        QCOMPARE(step.row, 4);
        QVERIFY(ShredsAt(8, 96));
        QVERIFY(!ShredsAt(8, 97));
        QVERIFY(!ShredsAt(7, 1));
    }

    void paletteRelease_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<PaletteRelease>("expected");
        QTest::newRow("90 jumps home") << 90 << PaletteRelease::JumpHome;
        QTest::newRow("96 jumps home") << 96 << PaletteRelease::JumpHome;
        QTest::newRow("97 slides") << 97 << PaletteRelease::SlideHome;
        QTest::newRow("120 slides") << 120 << PaletteRelease::SlideHome;
        QTest::newRow("151 slides") << 151 << PaletteRelease::SlideHome;
        QTest::newRow("152 drops") << 152 << PaletteRelease::Drop;
        QTest::newRow("199 drops") << 199 << PaletteRelease::Drop;
    }
    void paletteRelease()
    {
        QFETCH(int, left);
        QFETCH(PaletteRelease, expected);
        QCOMPARE(PaletteReleaseAt(left), expected);
    }

    void autoScroll()
    {
        AutoScroll a = AutoScrollFor(0, 150);
        QCOMPARE(a.up, TimerChange::Start);
        QCOMPARE(a.down, TimerChange::Unchanged);
        a = AutoScrollFor(8, 195);
        QCOMPARE(a.up, TimerChange::Unchanged);
        QCOMPARE(a.down, TimerChange::Start);
        a = AutoScrollFor(8, 194);
        QCOMPARE(a.down, TimerChange::Stop);
        a = AutoScrollFor(4, 199);
        QCOMPARE(a.up, TimerChange::Stop);
        QCOMPARE(a.down, TimerChange::Stop);
    }

    void shredLayout_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<ShredLayout>("expected");
        QTest::newRow("page still fills the rows") << 8 << 3 << 3 << 0 << 8 << ShredLayout::RefillRow;
        QTest::newRow("9 blocks from first 1, row 3") << 8 << 3 << 4 << 1 << 8 << ShredLayout::ScrollUp;
        QTest::newRow("8 blocks, all shown") << 8 << 7 << 7 << 0 << 7 << ShredLayout::ShrinkEnd;
        QTest::newRow("fewer than 8") << 5 << 2 << 2 << 0 << 4 << ShredLayout::ShrinkEnd;
        QTest::newRow("the only block") << 1 << 0 << 0 << 0 << 0 << ShredLayout::ShrinkEnd;
    }
    void shredLayout()
    {
        QFETCH(int, shown);
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, countAfter);
        QFETCH(ShredLayout, expected);
        QCOMPARE(ShredLayoutFor(shown, row, index, first, countAfter), expected);
    }
};

QTEST_GUILESS_MAIN(TestCanvasGeometry)
#include "tst_canvasgeometry.moc"
