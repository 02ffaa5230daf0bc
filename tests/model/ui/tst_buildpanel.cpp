// The build stage driven as a user drives it: real mouse presses, moves and
// releases on the bricks, keys on the page column, clicks and typing on the
// detail panels.
//
// With VELMORA_SCREENSHOTS=DIR set, screenshots() writes PNGs of the stage
// (a page of ten blocks, a highlighted brick, each detail panel) into DIR,
// imagePanelScreenshots() the Image panel while and after a large phone
// photo is prepared, and bricksShowContentAndJoinSharedLines() the column
// with joined bricks (build-joined.png).

#include "base/appfolders.h"
#include "base/artwork.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/cursors.h"
#include "base/ui/soundplayer.h"
#include "html/pagegenerator.h"
#include "model/canvasgeometry.h"
#include "model/imageimport.h"
#include "model/pagedocument.h"
#include "model/pagehistory.h"
#include "model/ui/blockdetails.h"
#include "model/ui/brickface.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "model/ui/webblock.h"
#include "support/picturefixtures.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <climits>
#include <memory>

using namespace velmora;
using namespace velmora::canvas;

namespace {

// The kinds and fields of a page, for comparing pages.
QStringList describe(const PageDocument &page)
{
    // Builds one line per block: the kind's number, a colon, then the record's fields joined by
    // '|'. std::visit with if constexpr picks the fields of whichever record the block holds, so a
    // default heading with the text Welcome gives "3:1 (Largest)|Welcome|0". Headings list no
    // new-line field and Lines list no alignment, so those values take no part in a comparison.
    QStringList lines;
    for (const auto &chunk : page.blocks()) {
        QString line = QString::number(chunk->Kind()) + u':';
        std::visit(
            [&](const auto &r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, TBlockPara>)
                    line += QStringList{r.Text, QString::number(r.Align), QString::number(r.NewLine)}.join(
                        u'|');
                else if constexpr (std::is_same_v<R, TBlockLink>)
                    line += QStringList{r.PreText,
                                        r.URL,
                                        r.LinkText,
                                        r.PostText,
                                        QString::number(r.Align),
                                        QString::number(r.NewLine)}
                                .join(u'|');
                else if constexpr (std::is_same_v<R, TBlockImage>)
                    line += QStringList{r.FileName,
                                        r.Height,
                                        r.Width,
                                        r.AltText,
                                        r.LinkURL,
                                        QString::number(r.Align),
                                        QString::number(r.NewLine)}
                                .join(u'|');
                else if constexpr (std::is_same_v<R, TBlockHeading>)
                    line += QStringList{r.Size, r.Text, QString::number(r.Align)}.join(u'|');
                else if constexpr (std::is_same_v<R, TBlockEmail>)
                    line += QStringList{r.PreText,
                                        r.Address,
                                        r.LinkText,
                                        r.PostText,
                                        QString::number(r.Align),
                                        QString::number(r.NewLine)}
                                .join(u'|');
                else if constexpr (std::is_same_v<R, TBlockLine>)
                    line += QStringList{r.Width, r.Thickness}.join(u'|');
            },
            chunk->details());
        lines << line;
    }
    return lines;
}

// A 1 x 1 GIF (Qt reads GIF but does not write it).
const QByteArray tinyGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

}  // namespace

// Each test gets a fresh temporary home, page and panel from init(), and cleanup() drops them
// again. The helpers below drive the panel only through its controls, found by object name, and
// read the results back from the page.
class TestBuildPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> home;
    std::unique_ptr<PageDocument> page;
    std::unique_ptr<BuildPanel> panel;

    BuildCanvas &canvas() const { return panel->canvas(); }
    // A control of the stage by its name.
    template <class Control = QWidget> Control *control(const QString &name) const
    {
        // findChild searches all descendants, so a control inside any panel is found. A missing
        // name ends the whole run with qFatal rather than letting a test go on with a null
        // pointer.
        auto *found = panel->findChild<Control *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Palette bricks carry the names that PaletteBrickName gives their kinds.
    TWebBlock *paletteBrick(int kind) const { return control<TWebBlock>(PaletteBrickName(kind)); }
    QScrollBar *scrollBar() const { return control<QScrollBar>("ScrollBar1"); }
    // Timers are looked up by name like widgets, so they must be QObject children somewhere under
    // the panel.
    QTimer *timer(const char *name) const { return control<QTimer>(QLatin1String(name)); }

    // `blocks` take the place of the page, as when a file is opened.
    void loadPage(PageDocument::Blocks blocks) { page->replacePage(std::move(blocks), LoadStr(104)); }
    // A page of one block, used by the tests of a single detail panel.
    void loadBlock(std::unique_ptr<TWebChunk> chunk)
    {
        PageDocument::Blocks blocks;
        blocks.push_back(std::move(chunk));
        loadPage(std::move(blocks));
    }

    // A page of `count` paragraphs "b0", "b1" ..., loaded as the reader does.
    void loadParagraphs(int count)
    {
        // The numbered texts let the tests follow each block through moves and deletions with
        // texts().
        PageDocument::Blocks blocks;
        for (int i = 0; i < count; ++i) {
            auto chunk = NewChunk(bkPara);
            chunk->Para()->Text = QStringLiteral("b%1").arg(i);
            blocks.push_back(std::move(chunk));
        }
        loadPage(std::move(blocks));
    }

    // The paragraph texts of the page, in page order ("+" for other kinds).
    QStringList texts() const
    {
        // Blocks that are not paragraphs show as "+", so a block added from the palette can be
        // found by its place in the list.
        QStringList list;
        for (const auto &chunk : page->blocks())
            list << (chunk->Para() ? chunk->Para()->Text : QStringLiteral("+"));
        return list;
    }

    // Rows show consecutive blocks from the first, each where its row is.
    void verifyColumn(int expectedFirst, int expectedShown)
    {
        // For each shown brick, checks that it holds block first + r, sits in slot r at PageLeft
        // and RowTopOf(r), and is visible. With 11 blocks scrolled by one, verifyColumn(1, 8)
        // expects blocks 1 to 8 in rows 0 to 7.
        const auto &bricks = canvas().slotBricks();
        QCOMPARE(bricks.size(), expectedShown);
        for (int r = 0; r < bricks.size(); ++r) {
            QCOMPARE(bricks[r]->ChunkIndex, expectedFirst + r);
            QCOMPARE(bricks[r]->SlotIndex, r);
            QCOMPARE(bricks[r]->pos(), QPoint(PageLeft, RowTopOf(r)));
            QVERIFY(bricks[r]->isVisible());
        }
    }

    // Mouse moves on a held brick: the brick follows so that the grab
    // point (the middle of its top edge) lands at the given canvas spot.
    static void moveHeld(QWidget *brick, int left, int top)
    {
        // The grab point is (BlockWidth / 2, 0) inside the brick, and the mouse position is given
        // in the brick's own coordinates, so the brick's current x and y are subtracted. A brick
        // at x 1 moved to left 150 sends the mouse to BlockWidth / 2 + 149.
        QTest::mouseMove(brick, QPoint(BlockWidth / 2 + left - brick->x(), top - brick->y()));
    }

    static void press(QWidget *brick)
    {
        // Press and release happen at the grab point that moveHeld assumes, so the later moves
        // place the brick where asked.
        QTest::mousePress(brick, Qt::LeftButton, {}, QPoint(BlockWidth / 2, 0));
    }
    static void release(QWidget *brick)
    {
        QTest::mouseRelease(brick, Qt::LeftButton, {}, QPoint(BlockWidth / 2, 0));
    }

    // Drags the palette brick of `kind` sideways to `left`, then onto row
    // `row`, and lets it go there.
    void dragFromPalette(int kind, int left, int row, bool letGo = true)
    {
        // A palette brick must be at home before a drag, or the starting spot is off. It moves
        // sideways first, at its own height, because a palette brick moves only sideways until it
        // passes the line (see paletteBrickSnapLine); only then does it go down to the row.
        TWebBlock *brick = paletteBrick(kind);
        QCOMPARE(brick->x(), PaletteLeft);
        press(brick);
        moveHeld(brick, left, brick->y());
        moveHeld(brick, left, RowTopOf(row));
        if (letGo)
            release(brick);
    }

    // Drags the page brick in `row` to `toRow` at `left` and lets it go.
    void dragOnPage(int row, int toRow, int left = PageLeft)
    {
        // A page brick is taken by its row in the current window, not by its block index: with the
        // column scrolled to 2, row 5 holds block 7.
        TWebBlock *brick = canvas().slotBricks().at(row);
        press(brick);
        moveHeld(brick, brick->x(), brick->y());  // starts the drag
        moveHeld(brick, left, RowTopOf(toRow));
        release(brick);
    }

    // The place of `widget` among the page column's children, back to front.
    int pnlToolBoxChildIndex(QWidget *widget) const
    {
        // Children are painted in list order, so a higher index is drawn in front. -1 means the
        // widget is not a direct child of the column.
        return int(control("pnlToolBox")->children().indexOf(widget));
    }

    // The palette brick's slide back runs on timAnim's ticks, so the timer stopping means the
    // brick is home and can be dragged again.
    void waitForSlideHome() { QTRY_VERIFY(!timer("timAnim")->isActive()); }

    // What the brick in `row` shows, and what its block drawn plain or
    // highlighted looks like.
    QImage shown(int row) const { return canvas().slotBricks().at(row)->pixmap().toImage(); }
    // drawn() paints the block afresh with PageBrickPicture at the brick's device pixel ratio, so
    // it compares pixel for pixel with shown() on any screen scale.
    QImage drawn(int row, bool highlighted) const
    {
        const TWebBlock *brick = canvas().slotBricks().at(row);
        return PageBrickPicture(*page->block(brick->ChunkIndex), highlighted, brick->devicePixelRatioF())
            .toImage();
    }

    // Picks `source` with the Image panel's browse button on a new Image
    // block and waits until the picture is prepared.
    void pickPicture(const QString &source)
    {
        // The ScriptedPrompt answers the file dialog with `source`. Preparing goes on while the
        // event loop turns, hence QTRY. An empty questions list means no warning was raised along
        // the way.
        loadBlock(NewChunk(bkImage));
        canvas().HighLightBlock(0);
        ScriptedPrompt prompt;
        prompt.openFiles.enqueue(source);
        QTest::mouseClick(control("spdImgFile"), Qt::LeftButton);
        QTRY_VERIFY(!page->isPreparing(page->block(0)));
        QVERIFY(prompt.questions.isEmpty());
    }

private slots:
    void init()
    {
        // A fresh home per test keeps settings and the graphics folder from carrying over between
        // tests. Sounds are switched on so LastPlayedWave() has something to report, and the
        // window is made active because the key tests check real focus.
        home = std::make_unique<test::TempHome>();
        SettingsStore::shared().openAppSubKey(QStringLiteral("General"), true);
        WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
        page = std::make_unique<PageDocument>();
        panel = std::make_unique<BuildPanel>(*page);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    }

    void cleanup()
    {
        // Reverse order of init(): the panel goes first, as it was built on *page, and the
        // temporary home goes last.
        panel.reset();
        page.reset();
        home.reset();
    }

    void controlsAreWhereTheyBelong()
    {
        // The column is 301 wide from x 14, so the scroll bar starts right after it at 315, and
        // the detail panels start at 338. Palette bricks stand 22 apart: kind k sits at y 1 + 22k,
        // with the same value in Tag. So the Image brick (kind 2) is home at y 45 and the Heading
        // brick (kind 3) at y 67, as later tests expect.
        QCOMPARE(control("pnlToolBox")->geometry(), QRect(14, ContentTop, 301, 273));
        QCOMPARE(scrollBar()->geometry(), QRect(315, ContentTop, 18, 271));
        QVERIFY(scrollBar()->isHidden());
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            TWebBlock *brick = paletteBrick(kind);
            QCOMPARE(brick->objectName(), PaletteBrickName(kind));
            QCOMPARE(brick->geometry(), QRect(1, 1 + 22 * kind, 95, 22));
            QCOMPARE(brick->Tag, 1 + 22 * kind);
        }
        // All seven detail panels share one rectangle, stacked in the same place.
        for (const char *name :
             {"pnlBlank", "pnlPara", "pnlLink", "pnlImage", "pnlHeading", "pnlEmail", "pnlLine"}) {
            auto *p = panel->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(p, name);
            QCOMPARE(p->geometry(), QRect(338, ContentTop, 281, 273));
        }
        // The blank panel is the one up while nothing is selected.
        QVERIFY(control("pnlBlank")->isVisible());
        // The canvas and the panels sit where the build panel's own controls sat.
        QCOMPARE(control("imgShredderBack")->mapTo(panel.get(), QPoint(0, 0)), QPoint(4, ContentTop + 248));
        QCOMPARE(control("lblBuildRight")->mapTo(panel.get(), QPoint(0, 0)), QPoint(14, 0));
        QCOMPARE(control("lblBuildLeft")->geometry(), QRect(338, 0, 281, ContentTop));
        for (const char *name : {"timInit", "timAnim", "timUp", "timDown", "timShredder"})
            QVERIFY2(panel->findChild<QTimer *>(QLatin1String(name)), name);
        // On an empty page timInit is running; dropFromPalette checks that it stops once a block
        // exists.
        QVERIFY(timer("timInit")->isActive());
    }

    void loadedPageShowsItsFirstEightBlocks()
    {
        // Eleven blocks in eight rows, so the scroll bar runs from 0 to 11 - 8 = 3.
        loadParagraphs(11);
        verifyColumn(0, 8);
        QVERIFY(scrollBar()->isVisible());
        QCOMPARE(scrollBar()->maximum(), 3);
        // Loading a page that has blocks stops the blinking hint at once.
        QVERIFY(!timer("timInit")->isActive());
        // One block per change of the scroll bar, whatever its size.
        scrollBar()->setValue(3);
        verifyColumn(1, 8);
        page->clearPage();
        QVERIFY(canvas().slotBricks().isEmpty());
        QVERIFY(scrollBar()->isHidden());
        QCOMPARE(scrollBar()->maximum(), 0);
        QVERIFY(control("pnlBlank")->isVisible());
    }

    // Each row gives the page size, the row where the brick is let go, the index the new Heading
    // gets, the row then highlighted, the first block shown and the scroll maximum. For "append
    // below 8 of 12 shown", the brick is dropped below row 7 and the Heading becomes block 12 of
    // 13. The window scrolls to first 13 - 8 = 5 so the Heading sits in row 7, and the maximum is
    // 5 too.
    void dropFromPalette_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("row");  // palette row where the brick is let go
        QTest::addColumn<int>("newIndex");
        QTest::addColumn<int>("highlighted");  // row of the new block
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("scrollMax");
        // On an empty page, a drop on row 4 still gives block 0, because a drop below the last
        // block appends.
        QTest::newRow("first block") << 0 << 4 << 0 << 0 << 0 << 0;
        QTest::newRow("append to 3") << 3 << 6 << 3 << 3 << 0 << 0;
        QTest::newRow("insert at row 2 of 5") << 5 << 2 << 2 << 2 << 0 << 0;
        QTest::newRow("append below 8 shown") << 8 << 8 << 8 << 7 << 1 << 1;
        QTest::newRow("append below 8 of 12 shown") << 12 << 8 << 12 << 7 << 5 << 5;
        // Row 7 of 10: the new block 7 brings the page to 11. The window moves to first 1, showing
        // it in row 6, and the maximum becomes 11 - 8 = 3.
        QTest::newRow("insert at row 7 of 10") << 10 << 7 << 7 << 6 << 1 << 3;
    }
    void dropFromPalette()
    {
        QFETCH(int, blocks);
        QFETCH(int, row);
        QFETCH(int, newIndex);
        QFETCH(int, highlighted);
        QFETCH(int, first);
        QFETCH(int, scrollMax);
        loadParagraphs(blocks);
        QStringList expected = texts();
        expected.insert(newIndex, QStringLiteral("+"));

        // Left 199 is past the line that lets a palette brick move down, so the drop lands on
        // `row`.
        dragFromPalette(bkHeading, 199, row);
        QCOMPARE(LastPlayedWave(), QString("wavClick2"));
        QCOMPARE(texts(), expected);
        QCOMPARE(int(page->block(newIndex)->Kind()), int(bkHeading));
        QCOMPARE(page->block(newIndex)->Heading()->Size, QString("1 (Largest)"));
        QCOMPARE(page->currentIndex(), newIndex);
        QCOMPARE(canvas().highlightedRow(), highlighted);
        QVERIFY(page->isModified());
        // At most eight rows show, so the column holds the smaller of the new page size and 8.
        verifyColumn(first, std::min(blocks + 1, 8));
        QCOMPARE(scrollBar()->isVisible(), blocks + 1 > 8);
        QCOMPARE(scrollBar()->maximum(), scrollMax);
        QCOMPARE(scrollBar()->value(), first);
        QVERIFY(control("pnlHeading")->isVisible());
        // The new block's first field takes the focus, ready for typing.
        QCOMPARE(QApplication::focusWidget(), control("txtHeading"));
        waitForSlideHome();
        // Back home at y 1 + 22 × 3 = 67 once the slide ends.
        QCOMPARE(paletteBrick(bkHeading)->pos(), QPoint(1, 67));
        // The hint stops blinking once the page has a block.
        QVERIFY(!timer("timInit")->isActive());
        QVERIFY(control("lblBuildRight")->isVisible());
    }

    void paletteBrickLetGo_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("slides");
        QTest::addColumn<int>("blocksAfter");
        // Let go at 120, the Image brick slides back; at 90 it jumps home at once; at 152 it is
        // dropped as a block and then slides back. The page count shows which of these happened.
        QTest::newRow("120 slides home") << 120 << true << 0;
        QTest::newRow("90 jumps home") << 90 << false << 0;
        QTest::newRow("152 is dropped") << 152 << true << 1;
    }
    void paletteBrickLetGo()
    {
        QFETCH(int, left);
        QFETCH(bool, slides);
        QFETCH(int, blocksAfter);
        TWebBlock *brick = paletteBrick(bkImage);
        QList<int> lefts;
        // Records the brick's x on every animation tick, to check the steps of the slide.
        connect(timer("timAnim"), &QTimer::timeout, this, [&] { lefts << brick->x(); });

        press(brick);
        // While the brick is held, the cursor is overridden with the closed hand, and the release
        // must lift the override again.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().toImage(),
                 ResourceCursor("Hand_Closed").pixmap().toImage());
        moveHeld(brick, left, brick->y());
        // While held, the brick follows the mouse sideways exactly.
        QCOMPARE(brick->x(), left);
        release(brick);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(page->blockCount(), blocksAfter);
        if (slides) {
            // A sliding brick first jumps to x -99, then moves 10 per tick. Ten ticks take it
            // through -89, -79 and on to -99 + 10 × 10 = 1, its home x.
            QCOMPARE(brick->pos(), QPoint(-99, 45));
            waitForSlideHome();
            QCOMPARE(lefts, (QList<int>{-89, -79, -69, -59, -49, -39, -29, -19, -9, 1}));
        } else {
            QCOMPARE(brick->pos(), QPoint(1, 45));
            QVERIFY(!timer("timAnim")->isActive());
        }
        QCOMPARE(brick->pos(), QPoint(1, 45));
        // Once home, it can be dragged again.
        dragFromPalette(bkImage, 199, 0);
        QCOMPARE(page->blockCount(), blocksAfter + 1);
    }

    void paletteBrickSnapLine()
    {
        // The Link brick's home is y 1 + 22 × 1 = 23, which the first sideways move keeps.
        TWebBlock *brick = paletteBrick(bkLink);
        press(brick);
        moveHeld(brick, 60, 200);  // not past the line: sideways only
        QCOMPARE(brick->pos(), QPoint(60, 23));
        moveHeld(brick, 130, 200);  // past it: up and down with the mouse
        QCOMPARE(brick->pos(), QPoint(130, 200));
        moveHeld(brick, 40, 100);  // and never back left of it
        // Pulled back to 40 it stops at x 97; pushed right to 400 it stops at PageLeft.
        QCOMPARE(brick->pos(), QPoint(97, 100));
        moveHeld(brick, 400, 100);
        QCOMPARE(brick->x(), PageLeft);
        release(brick);
        waitForSlideHome();
    }

    // While a brick is dragged, a line between the rows shows where it will
    // land; it lands on the row it is mostly over.
    void aLineShowsWhereTheBrickLands_data()
    {
        QTest::addColumn<int>("from");  // the page row dragged; -1 for a palette brick
        QTest::addColumn<int>("top");   // where the dragged brick is held
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("gap");  // the line's gap, -1 for no line
        QTest::addColumn<QStringList>("after");
        // Held 8 pixels above row 1's top, the brick still lands on row 1; held 12 below row 0's
        // top, it lands on row 0. The gap is the place among the shown blocks where the line is
        // drawn and the block goes: 0 above the first block, 4 below the last of four.
        QTest::newRow("palette, mostly over row 1")
            << -1 << RowTopOf(1) - 8 << PageLeft << 1 << QStringList{"b0", "+", "b1", "b2", "b3"};
        QTest::newRow("palette, mostly over row 0")
            << -1 << RowTopOf(0) + 12 << PageLeft << 0 << QStringList{"+", "b0", "b1", "b2", "b3"};
        QTest::newRow("palette, below the last")
            << -1 << RowTopOf(6) << PageLeft << 4 << QStringList{"b0", "b1", "b2", "b3", "+"};
        QTest::newRow("palette, short of the page")
            << -1 << RowTopOf(2) << DropLeft - 10 << -1 << QStringList{"b0", "b1", "b2", "b3"};
        QTest::newRow("page, row 3 mostly over row 1")
            << 3 << RowTopOf(1) - 8 << PageLeft << 1 << QStringList{"b0", "b3", "b1", "b2"};
        // The gap counts places with b1 still in the column, so below b3 is gap 4; taken out and
        // put back there, b1 ends last.
        QTest::newRow("page, row 1 mostly over row 3")
            << 1 << RowTopOf(3) - 8 << PageLeft << 4 << QStringList{"b0", "b2", "b3", "b1"};
        QTest::newRow("page, row 1 below the last")
            << 1 << RowTopOf(7) << PageLeft << 4 << QStringList{"b0", "b2", "b3", "b1"};
        // A page brick over its own row draws no line and leaves the page as it was.
        QTest::newRow("page, row 1 on its own row")
            << 1 << RowTopOf(1) + 5 << PageLeft << -1 << QStringList{"b0", "b1", "b2", "b3"};
        // At x 40 on the shredder row the block is shredded and no line shows.
        QTest::newRow("page, row 1 to the shredder")
            << 1 << RowTopOf(ShredRow) << 40 << -1 << QStringList{"b0", "b2", "b3"};
    }
    void aLineShowsWhereTheBrickLands()
    {
        QFETCH(int, from);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, gap);
        QFETCH(QStringList, after);
        loadParagraphs(4);
        auto *line = control<QFrame>("frmDropLine");
        QVERIFY(line->isHidden());

        // A palette brick is first moved sideways to x 150, past the line, before it may go to
        // `top`. A page brick's first move is onto its own spot, which starts the drag.
        TWebBlock *brick = from < 0 ? paletteBrick(bkImage) : canvas().slotBricks().at(from);
        press(brick);
        if (from < 0)
            moveHeld(brick, 150, brick->y());
        else
            moveHeld(brick, brick->x(), brick->y());
        moveHeld(brick, left, top);
        // The brick is held where the mouse is, not snapped onto a row.
        QCOMPARE(brick->y(), top);
        // The line shows only where the brick would land on a row.
        QCOMPARE(line->isVisible(), gap >= 0);
        if (gap >= 0) {
            QCOMPARE(line->y(), DropLineTop(gap, line->height()));
            // Between the bricks, not over one (above the first row there
            // is no room).
            for (const TWebBlock *shown : canvas().slotBricks())
                QVERIFY(gap == 0 || !shown->geometry().intersects(line->geometry()));
            // In front of the dragged brick.
            QVERIFY(pnlToolBoxChildIndex(line) > pnlToolBoxChildIndex(brick));
        }
        // Letting go hides the line, and the page order then shows where the brick went.
        release(brick);
        QVERIFY(line->isHidden());
        QCOMPARE(texts(), after);
        waitForSlideHome();
    }

    void insertSaysWhichLetterToPress()
    {
        loadParagraphs(2);
        QWidget *column = control("pnlToolBox");
        column->setFocus();
        auto *status = control<QLabel>("lblBuildStatus");
        QVERIFY(status->isHidden());
        QTest::keyClick(column, Qt::Key_Insert);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), LoadStr(10401));
        // P, L, H, E and R are the letters the other tests press to add a paragraph, link,
        // heading, e-mail and Line.
        for (const char *letter : {"P", "L", "I", "H", "E", "R"})
            QVERIFY2(status->text().contains(QLatin1String(letter) + u' '), letter);
        // The whole line can be read.
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        // H adds a Heading and hides the hint, giving three blocks.
        QTest::keyClick(column, Qt::Key_H);
        QVERIFY(status->isHidden());
        QCOMPARE(page->blockCount(), 3);
        // Another key after Insert, or leaving the column, takes it away too.
        column->setFocus();
        QTest::keyClick(column, Qt::Key_Insert);
        QVERIFY(status->isVisible());
        // Any other key ends the wait for a letter and adds nothing.
        QTest::keyClick(column, Qt::Key_X);
        QVERIFY(status->isHidden());
        QTest::keyClick(column, Qt::Key_Insert);
        control("txtParagraph")->setFocus();
        // QTRY lets the focus change reach the column before the check.
        QTRY_VERIFY(status->isHidden());
    }

    // With six blocks, a drop below the last row (row 7) moves the block to the end. Dropping a
    // brick on its own row changes nothing and leaves the page unmodified.
    void moveOnPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("changed");
        QTest::newRow("row 5 to row 1") << 5 << 1 << QStringList{"b0", "b5", "b1", "b2", "b3", "b4"} << true;
        QTest::newRow("row 1 to row 4") << 1 << 4 << QStringList{"b0", "b2", "b3", "b4", "b1", "b5"} << true;
        QTest::newRow("below the last row")
            << 2 << 7 << QStringList{"b0", "b1", "b3", "b4", "b5", "b2"} << true;
        QTest::newRow("own row") << 3 << 3 << QStringList{"b0", "b1", "b2", "b3", "b4", "b5"} << false;
    }
    void moveOnPage()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QFETCH(bool, changed);
        loadParagraphs(6);
        dragOnPage(from, to, 150);
        QCOMPARE(LastPlayedWave(), QString("wavClick2"));
        QCOMPARE(texts(), expected);
        QCOMPARE(page->isModified(), changed);
        verifyColumn(0, 6);
        // The moved block stays selected at its new row; a drop below the last row puts it at 5,
        // the last of six.
        const int row = std::min(to, 5);
        QCOMPARE(page->currentIndex(), row);
        QCOMPARE(canvas().highlightedRow(), row);
        // The Paragraph panel shows the moved block's text, so it followed the selection.
        QCOMPARE(control<QPlainTextEdit>("txtParagraph")->toPlainText(), expected.at(row));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void moveOnScrolledPageKeepsTheWindow()
    {
        loadParagraphs(12);
        // Two steps of one each, as each change of the scroll bar moves the window by one block.
        scrollBar()->setValue(1);
        scrollBar()->setValue(2);
        verifyColumn(2, 8);
        dragOnPage(5, 1);  // block 7 to the place of block 3
        // Row 5 in a window from block 2 is block 7, and row 1 is block 3, so b7 now stands
        // between b2 and b3. The window stays at 2, and the moved block is selected at index 3.
        QCOMPARE(texts().mid(2, 4), (QStringList{"b2", "b7", "b3", "b4"}));
        verifyColumn(2, 8);
        QCOMPARE(page->currentIndex(), 3);
    }

    // In each row the selection ends on the shredded block's row of the window, or on the last row
    // if that row is gone. With 12 blocks from first 1, row 3 then holds index 4. With 9, eight
    // remain and fit, so the window falls back to first 0 and row 3 holds index 3. Shredding the
    // last of five gives row 3, index 3.
    void shredding_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("selected");  // -1: none, the blank panel
        QTest::newRow("the only block") << 1 << 0 << 0 << -1 << 0 << -1;
        QTest::newRow("middle of 5") << 5 << 0 << 2 << 0 << 4 << 2;
        QTest::newRow("last of 5") << 5 << 0 << 4 << 0 << 4 << 3;
        QTest::newRow("9 blocks from first 1, row 3") << 9 << 1 << 3 << 0 << 8 << 3;
        QTest::newRow("12 blocks from first 1, row 3") << 12 << 1 << 3 << 1 << 8 << 4;
    }
    void shredding()
    {
        QFETCH(int, blocks);
        QFETCH(int, scrolledTo);
        QFETCH(int, row);
        QFETCH(int, first);
        QFETCH(int, shown);
        QFETCH(int, selected);
        loadParagraphs(blocks);
        scrollBar()->setValue(scrolledTo);
        // The doomed block's text carries its index: the first block shown plus the row.
        const QString doomed = QStringLiteral("b%1").arg(scrolledTo + row);

        // x 60 on the shredder row is left of the line; at 120 the same row moves the block
        // instead (next test).
        dragOnPage(row, ShredRow, 60);
        // The shredder has its own sound, unlike the click of a move.
        QCOMPARE(LastPlayedWave(), QString("wavShred"));
        QCOMPARE(page->blockCount(), blocks - 1);
        QVERIFY(!texts().contains(doomed));
        QVERIFY(page->isModified());
        if (first >= 0)
            verifyColumn(first, shown);
        else
            QVERIFY(canvas().slotBricks().isEmpty());
        QCOMPARE(page->currentIndex(), selected);
        // With no selection left, the blank panel is the one shown.
        QCOMPARE(control("pnlBlank")->isVisible(), selected < 0);
        QCOMPARE(scrollBar()->isVisible(), blocks - 1 > 8);
        // While the scroll bar shows, its value is the first block shown.
        if (scrollBar()->isVisible())
            QCOMPARE(scrollBar()->value(), first);

        // Eight frames, one every 125 ms, then the shredder rests again.
        QSignalSpy ticks(timer("timShredder"), &QTimer::timeout);
        QTRY_VERIFY(control("imgShredder")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!timer("timShredder")->isActive(), 3000);
        QVERIFY(control("imgShredder")->isHidden());
        QCOMPARE(ticks.count(), 9);
    }

    void shredderRowRightOfTheLineDoesNotShred()
    {
        // Right of the line, the shredder row acts as a drop below the last block, so b1 moves to
        // the end.
        loadParagraphs(3);
        dragOnPage(1, ShredRow, 120);
        QCOMPARE(texts(), (QStringList{"b0", "b2", "b1"}));
    }

    // Held on the row below the eight shown, right of x 194, timDown scrolls the window until the
    // first block shown is 12 - 8 = 4, the most it can be. A row inside the column stops the
    // scrolling, and row 0 starts timUp back to 0. Letting go there drops b2 at the top.
    void autoScrollWhileHeld()
    {
        loadParagraphs(12);
        TWebBlock *brick = canvas().slotBricks().at(2);
        press(brick);
        moveHeld(brick, brick->x(), brick->y());
        moveHeld(brick, PageLeft, RowTopOf(ShredRow));  // row 8, right of 194
        QVERIFY(timer("timDown")->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(canvas().firstShown(), 4, 3000);
        QCOMPARE(scrollBar()->value(), 4);
        moveHeld(brick, PageLeft, RowTopOf(4));  // other rows stop scrolling
        QVERIFY(!timer("timDown")->isActive());
        moveHeld(brick, PageLeft, RowTopOf(0));  // row 0 scrolls back up
        QVERIFY(timer("timUp")->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(canvas().firstShown(), 0, 3000);
        release(brick);
        QVERIFY(!timer("timUp")->isActive());
        QCOMPARE(texts().mid(0, 3), (QStringList{"b2", "b0", "b1"}));
        verifyColumn(0, 8);

        // In row 8 left of 194 the column does not scroll down.
        brick = canvas().slotBricks().at(2);
        press(brick);
        moveHeld(brick, brick->x(), brick->y());
        moveHeld(brick, 150, RowTopOf(4));
        moveHeld(brick, 150, RowTopOf(ShredRow));
        QVERIFY(!timer("timDown")->isActive());
        release(brick);
    }

    void clickSelectsAndHighlights()
    {
        loadParagraphs(4);
        // (20, 10) is inside the brick. A plain click selects without a drag, so the page stays
        // unmodified and no cursor override is left behind.
        QTest::mouseClick(canvas().slotBricks().at(2), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(page->currentIndex(), 2);
        QCOMPARE(canvas().highlightedRow(), 2);
        QVERIFY(control("pnlPara")->isVisible());
        QCOMPARE(control<QPlainTextEdit>("txtParagraph")->toPlainText(), QString("b2"));
        QVERIFY(!page->isModified());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // A highlighted brick looks different from the others.
        QCOMPARE(shown(2), drawn(2, true));
        QVERIFY(shown(2) != drawn(2, false));
        // The neighbours are drawn plain, so only the selected row changes its look.
        QCOMPARE(shown(1), drawn(1, false));
        QCOMPARE(shown(0), drawn(0, false));
    }

    // Each right click emits whatsThisRequested with an id as its third argument. The palette
    // brick, the page brick, the shredder and the alignment button each give their own id.
    // SelectChunk(0) opens the Paragraph panel first so its button can be clicked.
    void rightClicksAskForWhatsThis()
    {
        loadParagraphs(1);
        QSignalSpy spy(panel.get(), &BuildPanel::whatsThisRequested);
        QTest::mouseClick(paletteBrick(bkLink), Qt::RightButton);
        QTest::mouseClick(canvas().slotBricks().at(0), Qt::RightButton);
        QTest::mouseClick(control("imgShredderBack"), Qt::RightButton);
        canvas().SelectChunk(0);
        QTest::mouseClick(control("spdParaRight"), Qt::RightButton);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.at(0).at(2).toInt(), 13);
        QCOMPARE(spy.at(1).at(2).toInt(), 11);
        QCOMPARE(spy.at(2).at(2).toInt(), 30);
        QCOMPARE(spy.at(3).at(2).toInt(), 93);
    }

    // A stored Align of 1 shows as Left down. Clicking Center stores 2; clicking it again lifts it
    // and stores 0, so none of the three need be down. The new-line button toggles NewLine between
    // 1 and 0 in the same way.
    void alignmentGroup()
    {
        auto chunk = NewChunk(bkPara);
        chunk->Para()->Align = 1;
        loadBlock(std::move(chunk));
        canvas().HighLightBlock(0);
        QToolButton *left = control<QToolButton>("spdParaLeft");
        QToolButton *center = control<QToolButton>("spdParaCenter");
        QToolButton *newLine = control<QToolButton>("spdParaReturn");
        QVERIFY(left->isChecked());
        // Showing the stored values must not mark the page changed.
        QVERIFY(!page->isModified());

        QTest::mouseClick(center, Qt::LeftButton);
        QCOMPARE(int(page->block(0)->Para()->Align), 2);
        QVERIFY(!left->isChecked());
        QVERIFY(center->isChecked());
        QVERIFY(page->isModified());
        QTest::mouseClick(center, Qt::LeftButton);
        QCOMPARE(int(page->block(0)->Para()->Align), 0);
        for (const char *name : {"spdParaLeft", "spdParaCenter", "spdParaRight"})
            QVERIFY(!control<QToolButton>(name)->isChecked());

        QTest::mouseClick(newLine, Qt::LeftButton);
        QCOMPARE(int(page->block(0)->Para()->NewLine), 1);
        QTest::mouseClick(newLine, Qt::LeftButton);
        QCOMPARE(int(page->block(0)->Para()->NewLine), 0);
    }

    // Two links, so the panel can be refilled from a second block of the same kind.
    void editsGoStraightIntoTheBlock()
    {
        PageDocument::Blocks links;
        links.push_back(NewChunk(bkLink));
        links.push_back(NewChunk(bkLink));
        loadPage(std::move(links));
        canvas().HighLightBlock(0);
        auto *url = control<QLineEdit>("txtLinkURL");
        QCOMPARE(url->text(), QString("http://"));
        QCOMPARE(QApplication::focusWidget(), url);
        QSignalSpy marked(page.get(), &PageDocument::modificationChanged);
        QTest::keyClicks(url, "example.org");
        QCOMPARE(page->block(0)->Link()->URL, QString("http://example.org"));
        QVERIFY(page->isModified());
        QCOMPARE(marked.count(), 1);

        // Another block of the same kind refills the panel without a change.
        page->setModified(false);
        canvas().HighLightBlock(1);
        // The second link's own address shows, and the first link keeps its edit.
        QCOMPARE(url->text(), QString("http://"));
        QVERIFY(!page->isModified());
        QCOMPARE(page->block(0)->Link()->URL, QString("http://example.org"));

        // While a page is being opened, what is typed is not taken.
        page->setLoadingPage(true);
        control<QLineEdit>("txtLinkPost")->setText("ignored");
        page->setLoadingPage(false);
        QVERIFY(page->block(1)->Link()->PostText.isEmpty());
        QVERIFY(!page->isModified());

        // Paragraph line breaks are stored as CR LF.
        page->insertBlock(2, NewChunk(bkPara));
        canvas().HighLightBlock(2);
        auto *paragraph = control<QPlainTextEdit>("txtParagraph");
        QTest::keyClicks(paragraph, "one");
        QTest::keyClick(paragraph, Qt::Key_Return);
        QTest::keyClicks(paragraph, "two");
        QCOMPARE(page->block(2)->Para()->Text, QString("one\r\ntwo"));
    }

    // The e-mail address and the line width take any typing; a value that
    // is not an address or a width shows a quiet hint beside the box and
    // the block (so the page) keeps its last good value.
    void checkedFieldsKeepTheLastGoodValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("otherField");
        // otherField is a second box of the same block. The Line row leaves it empty, so the step
        // that uses it is skipped.
        QTest::newRow("e-mail") << int(bkEmail) << "txtEmail"
                                << "me@example.org"
                                << "not an email"
                                << "txtEmailLink";
        QTest::newRow("line width") << int(bkLine) << "txtLineWidth"
                                    << "50%"
                                    << "abc150%"
                                    << "";
    }

    void checkedFieldsKeepTheLastGoodValue()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, good);
        QFETCH(QString, bad);
        QFETCH(QString, otherField);
        loadBlock(NewChunk(TBlockKind(kind)));
        canvas().HighLightBlock(0);
        auto *box = control<QLineEdit>(field);
        QWidget *hint = control(field + QStringLiteral("Hint"));
        // Reads what the block holds: the address for an e-mail block, the width for a Line.
        const auto stored = [&] {
            const TWebChunk *chunk = page->block(0);
            return chunk->Email() ? chunk->Email()->Address : chunk->Line()->Width;
        };
        QVERIFY(hint->isHidden());
        // The box's place is kept to check that showing the hint does not push the box aside.
        const QRect boxPlace = box->geometry();

        box->setFocus();
        QTest::keyClicks(box, good);
        QCOMPARE(stored(), good);
        QVERIFY(hint->isHidden());

        // Typing goes on whatever the box holds; the page keeps the good value.
        box->selectAll();
        // selectAll and then typing replaces the good text with the bad.
        QTest::keyClicks(box, bad);
        QCOMPARE(box->text(), bad);
        QCOMPARE(stored(), good);
        QVERIFY(!hint->isHidden());
        QCOMPARE(box->geometry(), boxPlace);
        // The page HTML, built from the blocks, holds no trace of the bad text.
        QCOMPARE(BuildPageHTML(QString(), page->blocks(), nullptr, false).count(bad), 0);

        // Another field of the block changes: the box keeps what was typed.
        if (!otherField.isEmpty()) {
            QTest::keyClicks(control<QLineEdit>(otherField), QStringLiteral("me"));
            QCOMPARE(box->text(), bad);
            QVERIFY(!hint->isHidden());
        }

        // Shown again, the box holds the block's value.
        loadBlock(NewChunk(TBlockKind(kind)));
        canvas().HighLightBlock(0);
        QVERIFY(box->text() != bad);
        QVERIFY(hint->isHidden());

        // A good value typed over a bad one is taken.
        box->setFocus();
        QTest::keyClicks(box, bad);
        QVERIFY(!hint->isHidden());
        box->selectAll();
        QTest::keyClicks(box, good);
        QCOMPARE(stored(), good);
        QVERIFY(hint->isHidden());
    }

    // Typing in the middle of a field: the panel follows the page's change
    // without putting the cursor back at the end.
    void typingKeepsTheCursor()
    {
        loadBlock(NewChunk(bkLink));
        canvas().HighLightBlock(0);
        auto *url = control<QLineEdit>("txtLinkURL");
        url->setCursorPosition(4);
        QTest::keyClicks(url, "s");
        QCOMPARE(page->block(0)->Link()->URL, QString("https://"));
        QCOMPARE(url->cursorPosition(), 5);
        QVERIFY(url->isUndoAvailable());
    }

    // Enter on the page column goes to the block's first field with the
    // caret after its text: the next key adds to the text, never replaces it.
    void enterKeepsTheFieldsText_data()
    {
        // Each typed value is the stored text plus '!'. The block starts with the value chopped,
        // and the '!' pressed after Enter must land at the end.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("heading") << int(bkHeading) << "txtHeading"
                                 << "My Heading!";
        QTest::newRow("link") << int(bkLink) << "txtLinkURL"
                              << "http://x!";
        QTest::newRow("paragraph") << int(bkPara) << "txtParagraph"
                                   << "Some words!";
        QTest::newRow("line") << int(bkLine) << "txtLineWidth"
                              << "50!";
    }
    void enterKeepsTheFieldsText()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        const QString before = typed.chopped(1);
        auto chunk = NewChunk(TBlockKind(kind));
        // Sets the record's first field, which differs by kind: Text, URL or Width.
        std::visit(
            [&](auto &record) {
                using R = std::decay_t<decltype(record)>;
                if constexpr (std::is_same_v<R, TBlockHeading> || std::is_same_v<R, TBlockPara>)
                    record.Text = before;
                else if constexpr (std::is_same_v<R, TBlockLink>)
                    record.URL = before;
                else if constexpr (std::is_same_v<R, TBlockLine>)
                    record.Width = before;
            },
            chunk->details());
        loadBlock(std::move(chunk));
        QWidget *column = control("pnlToolBox");
        column->setFocus();
        // Down on a page with nothing selected selects block 0.
        QTest::keyClick(column, Qt::Key_Down);
        QCOMPARE(page->currentIndex(), 0);
        QTest::keyClick(column, Qt::Key_Return);
        QWidget *edit = control(field);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Exclam);
        // Line edits expose "text", and the plain text box exposes "plainText".
        QCOMPARE(edit->property(qobject_cast<QLineEdit *>(edit) ? "text" : "plainText").toString(), typed);
    }

    // The alignment that is down looks unlike the two that are up.
    void chosenAlignmentStandsOut()
    {
        auto chunk = NewChunk(bkPara);
        // Align 2 is Center, as alignmentGroup shows, so the middle button is the one down.
        chunk->Para()->Align = 2;
        loadBlock(std::move(chunk));
        canvas().HighLightBlock(0);
        // The mean HSL lightness of a button's grabbed face: lightness summed over every pixel and
        // divided by the pixel count.
        const auto meanLightness = [this](const char *name) {
            const QImage face = control<QToolButton>(QLatin1String(name))->grab().toImage();
            qint64 sum = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    sum += QColor(face.pixel(x, y)).lightness();
            return int(sum / (face.width() * face.height()));
        };
        const int left = meanLightness("spdParaLeft");
        const int center = meanLightness("spdParaCenter");
        const int right = meanLightness("spdParaRight");
        // Left and Right, both up, differ by under 12; Left must be more than 80 lighter than the
        // Center button, which is down.
        QVERIFY2(qAbs(left - right) < 12, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        QVERIFY2(left - center > 80, qPrintable(QStringLiteral("up %1, down %2").arg(left).arg(center)));
    }

    // A change to the page that comes from elsewhere (not from the panels or
    // the mouse) shows on the canvas and in the open panel.
    void canvasAndPanelFollowThePage()
    {
        loadParagraphs(10);
        canvas().HighLightBlock(2);
        auto *paragraph = control<QPlainTextEdit>("txtParagraph");

        // changeBlock takes a whole record plus the name of the field changed, the way an edit
        // from outside the panel arrives.
        TBlockPara record = *page->block(2)->Para();
        record.Text = "changed\r\nelsewhere";
        page->changeBlock(2, record, "Text");
        // The panel shows the stored CR LF as a single line break.
        QCOMPARE(paragraph->toPlainText(), QString("changed\nelsewhere"));

        // A block put in above: the window stays, the selection stays on its
        // block, one row lower, still highlighted.
        page->insertBlock(0, NewChunk(bkHeading));
        // Eleven blocks now, so the maximum is 11 - 8 = 3. The selection was index 2 and becomes
        // index 3 after the insert above it.
        verifyColumn(0, 8);
        QCOMPARE(scrollBar()->maximum(), 3);
        QCOMPARE(page->currentIndex(), 3);
        // The highlight moved with the block to row 3, while rows 4 and 1 are drawn plain.
        QCOMPARE(shown(3), drawn(3, true));
        QCOMPARE(shown(4), drawn(4, false));
        QCOMPARE(shown(1), drawn(1, false));

        // Moved, then taken out: the panel goes blank when its block goes.
        page->moveBlock(3, 9);
        // The selected block goes from index 3 to the last place, 9. The Paragraph panel stays
        // open because its block is still on the page.
        QCOMPARE(texts().at(9), QString("changed\r\nelsewhere"));
        verifyColumn(0, 8);
        QVERIFY(control("pnlPara")->isVisible());
        page->takeBlock(9);
        QVERIFY(control("pnlBlank")->isVisible());
        // From eleven blocks, four taken leave seven, which fit in the column without a scroll
        // bar.
        for (int i = 0; i < 3; ++i)
            page->takeBlock(0);
        verifyColumn(0, 7);
        QVERIFY(scrollBar()->isHidden());
    }

    // New blocks start with "new line after" as the NewLineAfter preference
    // says (pressed unless it is No), from the palette and from the keys
    // alike; a page that is loaded keeps the values it holds.
    void newBlocksFollowTheNewLinePreference_data()
    {
        QTest::addColumn<QString>("setting");  // "": none written
        QTest::addColumn<int>("newLine");
        // With nothing written, the preference counts as Yes.
        QTest::newRow("no preference yet") << "" << 1;
        QTest::newRow("Yes") << "Yes" << 1;
        QTest::newRow("No") << "No" << 0;
    }
    void newBlocksFollowTheNewLinePreference()
    {
        QFETCH(QString, setting);
        QFETCH(int, newLine);
        if (!setting.isEmpty())
            WriteSetting("General", "NewLineAfter", setting);

        PageDocument::Blocks blocks;
        // Stored values 0, 1, 0, which the loaded page must keep. describe() gives "0:|0|0" for a
        // paragraph with empty text, Align 0 and NewLine 0.
        for (const std::uint8_t stored : {0, 1, 0}) {
            auto chunk = NewChunk(bkPara);
            chunk->Para()->NewLine = stored;
            blocks.push_back(std::move(chunk));
        }
        loadPage(std::move(blocks));
        const QStringList loaded = describe(*page);
        QCOMPARE(loaded, QStringList({"0:|0|0", "0:|0|1", "0:|0|0"}));

        // The Image goes below the three loaded blocks as block 3, and Insert then E adds the
        // e-mail as block 4.
        dragFromPalette(bkImage, 199, 8);
        waitForSlideHome();
        QWidget *column = control("pnlToolBox");
        column->setFocus();
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_E);
        QCOMPARE(page->blockCount(), 5);
        // Both ways of adding, the palette drag and the Insert key, follow the preference.
        QCOMPARE(page->block(3)->Image()->NewLine, newLine);
        QCOMPARE(page->block(4)->Email()->NewLine, newLine);
        QCOMPARE(describe(*page).mid(0, 3), loaded);
    }

    // Each brick shows its block's content in a line, and the bricks of
    // blocks that share a line of the page are drawn joined.
    void bricksShowContentAndJoinSharedLines()
    {
        // A real picture in the graphics folder, named as the block refers to it, so the Image
        // brick has something to draw.
        const QImage photo = test::PhotoPicture(QSize(400, 200));
        QVERIFY(photo.save(JoinPath(GraphicsFolder(), "roses.png")));
        auto heading = NewChunk(bkHeading);
        heading->Heading()->Text = "Our Garden Club";
        auto roses = NewChunk(bkPara);
        roses->Para()->Text = "Roses in June";
        auto image = NewChunk(bkImage);
        image->Image()->FileName = "graphics\\roses.png";
        auto lilies = NewChunk(bkPara);
        lilies->Para()->Text = "and lilies";
        // The lilies end the shared line with new line after pressed.
        lilies->Para()->NewLine = 1;
        auto link = NewChunk(bkLink);
        link->Link()->LinkText = "More";
        auto email = NewChunk(bkEmail);
        email->Email()->Address = "club@example.org";
        // Centred, the e-mail stands on a line of its own.
        email->Email()->Align = AlignCenter;
        auto line = NewChunk(bkLine);
        line->Line()->Width = "50";
        PageDocument::Blocks blocks;
        for (auto *chunk : {&heading, &roses, &image, &lilies, &link, &email, &line})
            blocks.push_back(std::move(*chunk));
        loadPage(std::move(blocks));

        // Roses, the picture and the lilies stand on one line; the heading,
        // the centred e-mail and the line each on lines of their own.
        const auto &bricks = canvas().slotBricks();
        // Entry i is the join between bricks i and i + 1. Heading to roses: no. Roses to picture
        // and picture to lilies: yes. Lilies (new line after) to link: no. Link to the centred
        // e-mail: no. E-mail to the Line: no. The seventh entry has no brick below it.
        const QList<bool> joined{false, true, true, false, false, false, false};
        for (int gap = 0; gap < joined.size(); ++gap) {
            const QWidget *join = control(QStringLiteral("frmJoin%1").arg(gap));
            QCOMPARE(join->isVisible(), joined.at(gap));
            // Where both bricks exist, the join overlaps each of them.
            if (gap + 1 < bricks.size()) {
                QVERIFY(join->geometry().intersects(bricks[gap]->geometry()));
                QVERIFY(join->geometry().intersects(bricks[gap + 1]->geometry()));
            }
        }
        // "New line after" pressed ends the line there.
        TBlockPara pressed = *page->block(1)->Para();
        pressed.NewLine = 1;
        page->changeBlock(1, pressed, "NewLine");
        QVERIFY(!control("frmJoin1")->isVisible());
        QVERIFY(control("frmJoin2")->isVisible());
        // The brick on a shared line says so to assistive tools, while the picture, now starting a
        // line, says nothing.
        QCOMPARE(bricks[2]->accessibleDescription(), QString());
        QCOMPARE(bricks[3]->accessibleDescription(), QString("On the same line as the block above"));

        // The content, not the kind's word; the picture small, in its colours.
        const qreal ratio = bricks[0]->devicePixelRatioF();
        const QImage plainHeading = ResourceBitmap("Heading", ratio);
        QVERIFY(shown(0) != plainHeading);
        // (30, 11) in logical pixels is scaled by the device ratio to read the brick's image. The
        // colour there must be strongly red, so the picture is drawn in its own colours.
        const QColor inPicture = shown(2).pixelColor(QPoint(30, 11) * ratio);
        QVERIFY2(inPicture.red() > 180 && inPicture.green() < 80 && inPicture.blue() < 80,
                 qPrintable(inPicture.name()));
        // The brick's accessible name is the kind plus its content, so width 50 reads "Line: 50
        // %".
        QCOMPARE(bricks[6]->accessibleName(), QString("Line: 50 %"));
        QCOMPARE(bricks[0]->accessibleName(), QString("Heading: Our Garden Club"));
        // A block that shows nothing yet shows its kind, as the palette does.
        page->insertBlock(0, NewChunk(bkHeading));
        // The new empty heading is drawn with the plain Heading bitmap, like the palette brick.
        QCOMPARE(shown(0), plainHeading);

        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        // Only for screenshots: the page is put back as first loaded (the extra heading taken out,
        // the roses without new line) and the picture's block highlighted before the grab.
        if (!folder.isEmpty()) {
            page->takeBlock(0);
            pressed.NewLine = 0;
            page->changeBlock(1, pressed, "NewLine");
            canvas().HighLightBlock(2);
            QVERIFY(panel->grab().save(folder + "/build-joined.png"));
        }
    }

    // Each row gives a stored size or thickness, whether a page is loading, the combo item
    // expected and the value kept. "3 (large)" matches item 2 despite its case and is kept. An
    // unknown size shows item 0 and is replaced by "1 (Largest)", except while loading, when the
    // stored text stays. An empty thickness becomes "6 (Thickest)".
    void comboRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("after");
        QTest::newRow("heading, known size in other case")
            << int(bkHeading) << "3 (large)" << false << 2 << "3 (large)";
        QTest::newRow("heading, unknown size") << int(bkHeading) << "7 (Huge)" << false << 0 << "1 (Largest)";
        QTest::newRow("heading, unknown size while loading")
            << int(bkHeading) << "7 (Huge)" << true << 0 << "7 (Huge)";
        QTest::newRow("line, known thickness") << int(bkLine) << "2 (Thinner)" << false << 4 << "2 (Thinner)";
        QTest::newRow("line, unknown thickness") << int(bkLine) << "" << false << 0 << "6 (Thickest)";
    }
    void comboRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(bool, loading);
        QFETCH(int, item);
        QFETCH(QString, after);
        // blank() leaves the fields empty, so only `stored` is in them.
        auto chunk = TWebChunk::blank(TBlockKind(kind));
        if (chunk->Heading())
            chunk->Heading()->Size = stored;
        else
            chunk->Line()->Thickness = stored;
        // The loading flag is on only while the block is loaded and selected.
        page->setLoadingPage(loading);
        loadBlock(std::move(chunk));
        canvas().SelectChunk(0);
        page->setLoadingPage(false);
        auto *combo = control<QComboBox>(kind == bkHeading ? "cmbHeadSize" : "cmbLineThick");
        QCOMPARE(combo->currentIndex(), item);
        const TWebChunk &c = *page->block(0);
        QCOMPARE(c.Heading() ? c.Heading()->Size : c.Line()->Thickness, after);
        // The page counts as changed exactly when the stored value had to be replaced.
        QCOMPARE(page->isModified(), after != stored);
        // While a page loads, the focus stays where it was.
        if (loading)
            QVERIFY(QApplication::focusWidget() != panel->details().firstControl(kind));
    }

    void loadChunkCanCreateBlankDetails()
    {
        loadBlock(NewChunk(bkLink));
        // With true, LoadChunk resets the block to blank details, so the link's starting address
        // is gone while the column still shows one brick.
        canvas().LoadChunk(0, true);
        QVERIFY(page->block(0)->Link()->URL.isEmpty());
        QCOMPARE(canvas().slotBricks().size(), 1);
    }

    // Stored names are lowercased, lose their spaces and go under graphics\, so "Big Dog.BMP"
    // becomes graphics\bigdog.png. The size is the picture's width and height in pixels.
    void imagePicker_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QStringList>("filesInGraphics");
        QTest::addColumn<QSize>("size");
        // A drawing (one colour) becomes a PNG; no copy of the BMP stays beside it.
        QTest::newRow("BMP in another folder")
            << "Big Dog.BMP"
            << "graphics\\bigdog.png" << QStringList{"bigdog.png"} << QSize(40, 30);
        QTest::newRow("GIF stays GIF")
            << "Sun Flower.GIF"
            << "graphics\\sunflower.gif" << QStringList{"sunflower.gif"} << QSize(1, 1);
        QTest::newRow("PNG stays PNG") << "my pic.png"
                                       << "graphics\\mypic.png" << QStringList{"mypic.png"} << QSize(40, 30);
    }
    void imagePicker()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, storedName);
        QFETCH(QStringList, filesInGraphics);
        QFETCH(QSize, size);
        const QString source = home->path(QStringLiteral("Pictures/") + fileName);
        // The GIF row writes fixed bytes; the other rows save a 40 × 30 picture of one colour.
        if (fileName.endsWith(QLatin1String(".GIF"))) {
            test::WriteTestFile(source, tinyGif);
        } else {
            QDir().mkpath(QFileInfo(source).path());
            QImage picture(40, 30, QImage::Format_ARGB32);
            picture.fill(QColor(200, 40, 40, 255));
            // Saved as PNG only for the .png row; the BMP row keeps a BMP source, which the import
            // turns into a PNG.
            QVERIFY(picture.save(source, fileName.endsWith(QLatin1String(".png")) ? "PNG" : "BMP"));
        }
        loadBlock(NewChunk(bkImage));
        canvas().HighLightBlock(0);

        ScriptedPrompt prompt;
        prompt.openFiles.enqueue(source);
        QTest::mouseClick(control("spdImgFile"), Qt::LeftButton);
        // Prepared beside the window; the brick says so until it is done.
        QVERIFY(page->isPreparing(page->block(0)));
        QTRY_VERIFY(!page->isPreparing(page->block(0)));

        // The dialog was opened once, with the picture filter and the graphics folder as its
        // start.
        QCOMPARE(prompt.fileChoices.size(), 1);
        QCOMPARE(prompt.fileChoices[0].filter, ImagePickerFilter());
        QCOMPARE(prompt.fileChoices[0].folder, GraphicsFolder());
        QVERIFY(prompt.questions.isEmpty());
        const TBlockImage &image = *page->block(0)->Image();
        // The block stores the prepared picture's width and height as text.
        QCOMPARE(image.FileName, storedName);
        QCOMPARE(image.Width, QString::number(size.width()));
        QCOMPARE(image.Height, QString::number(size.height()));
        QCOMPARE(control<QLineEdit>("txtImgFileName")->text(), storedName);
        QVERIFY(page->isModified());
        QCOMPARE(QDir(GraphicsFolder()).entryList(QDir::Files), filesInGraphics);
        // The page's reference names the file on disk.
        const QString onDisk = JoinPath(HTMLFolder(), QString(storedName).replace(u'\\', u'/'));
        QImageReader reader(onDisk);
        QCOMPARE(reader.size(), size);
        if (storedName.endsWith(QLatin1String(".jpg")))
            QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A large photo from a phone, turned by its orientation flag: scaled on
    // import, noted on the panel, and taken at its full size on request.
    void largePhotoIsNotedAndMayKeepItsFullSize()
    {
        // Longest side 100. The flag turns the 400 × 300 photo so that it reads 300 × 400, and
        // scaling by 100 / 400 gives 75 × 100.
        SettingsStore::shared().setValue(QStringLiteral("Pictures"), QStringLiteral("LongestSide"), "100");
        const QByteArray original
            = test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(400, 300)), "jpeg"), 6);
        const QString source = home->path(QStringLiteral("Pictures/IMG_0042.JPG"));
        test::WriteTestFile(source, original);
        pickPicture(source);

        const TBlockImage &image = *page->block(0)->Image();
        QCOMPARE(image.FileName, QString("graphics\\img_0042.jpg"));
        QCOMPARE(QSize(image.Width.toInt(), image.Height.toInt()), QSize(75, 100));
        auto *note = control<QLabel>("lblImgScaled");
        QVERIFY(note->isVisible());
        // The note's spaces may be non-breaking, so they are replaced before comparing.
        QCOMPARE(note->text().replace(QChar(0xa0), u' '), QString("Scaled from 300 x 400 to 75 x 100"));

        // The full size instead, one more step; the user's file stays as it was.
        QTest::mouseClick(control("butImgFullSize"), Qt::LeftButton);
        QTRY_VERIFY(!page->isPreparing(page->block(0)));
        QCOMPARE(QSize(page->block(0)->Image()->Width.toInt(), page->block(0)->Image()->Height.toInt()),
                 QSize(300, 400));
        // At full size the scaling note hides again.
        QVERIFY(!note->isVisible());
        QCOMPARE(QImageReader(JoinPath(GraphicsFolder(), "img_0042.jpg")).size(), QSize(300, 400));
        // The full-size step is one entry in the history, undone as "Change Picture".
        QCOMPARE(page->history().undoText(), QString("Change Picture"));
        QCOMPARE(test::ReadTestFile(source), original);
    }

    void imagePickerRefusesAnUnreadablePicture_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        // Two files that no reader here can decode: one named as a JPEG, one in a format not read
        // at all.
        QTest::newRow("damaged JPEG") << "broken.jpg" << QByteArray("\xff\xd8\xff\xe0 not really", 16);
        QTest::newRow("format not read here") << "scan.pcx" << QByteArray(128, '\x0a');
    }
    void imagePickerRefusesAnUnreadablePicture()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        const QString source = home->path(QStringLiteral("Pictures/") + fileName);
        test::WriteTestFile(source, bytes);
        auto chunk = NewChunk(bkImage);
        chunk->Image()->FileName = "graphics\\old.gif";
        chunk->Image()->Width = "10";
        loadBlock(std::move(chunk));
        canvas().HighLightBlock(0);

        ScriptedPrompt prompt;
        prompt.openFiles.enqueue(source);
        QTest::mouseClick(control("spdImgFile"), Qt::LeftButton);
        // A warning naming the file is the only question. The block keeps its old picture and
        // width, the page stays unchanged, and nothing lands in the graphics folder.
        QTRY_COMPARE(prompt.questions.size(), 1);
        // No preparing is left pending after the refusal.
        QVERIFY(!page->isPreparing(page->block(0)));
        QCOMPARE(prompt.questions[0].kind, PromptKind::Warning);
        QVERIFY(prompt.questions[0].text.contains("cannot be read"));
        QVERIFY(prompt.questions[0].text.contains(fileName));
        QCOMPARE(page->block(0)->Image()->FileName, QString("graphics\\old.gif"));
        QCOMPARE(page->block(0)->Image()->Width, QString("10"));
        QVERIFY(!page->isModified());
        QVERIFY(QDir(GraphicsFolder()).entryList(QDir::Files).isEmpty());

        // A cancelled picker changes nothing and asks nothing.
        QTest::mouseClick(control("spdImgFile"), Qt::LeftButton);
        QCOMPARE(prompt.questions.size(), 1);
    }

    void labelsStandInLineWithTheirBoxes_data()
    {
        // The Paragraph and Line panels are left out of these rows.
        QTest::addColumn<int>("kind");
        QTest::newRow("link") << int(bkLink);
        QTest::newRow("image") << int(bkImage);
        QTest::newRow("e-mail") << int(bkEmail);
        QTest::newRow("heading") << int(bkHeading);
    }
    void labelsStandInLineWithTheirBoxes()
    {
        QFETCH(int, kind);
        loadBlock(NewChunk(TBlockKind(kind)));
        canvas().HighLightBlock(0);
        // The names follow kind order 0 to 5, so the kind picks its panel.
        QWidget *shown = control(QStringLiteral("pnl")
                                 + QStringList{"Para", "Link", "Image", "Heading", "Email", "Line"}.at(kind));
        QVERIFY(shown->isVisible());
        // The boxes start at the column's left edge; so does the first ink
        // of every label standing there.
        int column = INT_MAX;
        // The column is the leftmost x of any line edit in the panel.
        for (QLineEdit *edit : shown->findChildren<QLineEdit *>())
            column = std::min(column, edit->mapTo(shown, QPoint(0, 0)).x());
        int labels = 0;
        // Only labels with text that stand exactly at that x are checked. The bottom-right pixel
        // is taken as the ground. The first x where a pixel's gray differs from the ground by over
        // 80 is the ink, and it must be 0, 1 or 2.
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || label->mapTo(shown, QPoint(0, 0)).x() != column)
                continue;
            const QImage picture = label->grab().toImage();
            const QColor ground = picture.pixelColor(picture.width() - 1, picture.height() - 1);
            int ink = -1;
            for (int x = 0; x < picture.width() && ink < 0; ++x) {
                for (int y = 0; y < picture.height(); ++y) {
                    if (qAbs(qGray(picture.pixel(x, y)) - qGray(ground.rgb())) > 80) {
                        ink = x;
                        break;
                    }
                }
            }
            QVERIFY2(ink >= 0 && ink <= 2,
                     qPrintable(label->objectName() + QStringLiteral(" starts at %1").arg(ink)));
            ++labels;
        }
        // At least three labels must have been checked, so the test cannot pass by finding none.
        QVERIFY(labels >= 3);
    }

    void theBlankPanelSaysHowToGetDetails()
    {
        // Added through the history, so undo can take it away again.
        page->history().addBlock(0, NewChunk(bkPara));
        canvas().HighLightBlock(0);
        QVERIFY(control("pnlPara")->isVisible());
        // An undo takes the selected block away: the blank panel shows, with
        // a hint on it.
        page->history().undo();
        QTRY_VERIFY(control("pnlBlank")->isVisible());
        auto *hint = control<QLabel>("lblBlankHint");
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), LoadStr(10400));
        QVERIFY(control("pnlBlank")->rect().contains(hint->geometry()));
    }

    void keyboard()
    {
        loadParagraphs(10);
        QWidget *column = control("pnlToolBox");
        column->setFocus();
        // A focus frame shows while the column has the focus.
        QVERIFY(control("frmColumnFocus")->isVisible());
        QTest::keyClick(column, Qt::Key_Down);
        QCOMPARE(page->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), column);  // the column keeps the focus
        // Eight more Downs reach block 8. The window scrolls to first 1, so block 8 sits in row 8
        // - 1 = 7.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(column, Qt::Key_Down);
        QCOMPARE(page->currentIndex(), 8);
        verifyColumn(1, 8);
        QCOMPARE(scrollBar()->value(), 1);
        QCOMPARE(canvas().highlightedRow(), 7);

        // Ctrl+Up moves the selected b8 up one place to index 7, and it stays selected.
        QTest::keyClick(column, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(texts().mid(6, 3), (QStringList{"b6", "b8", "b7"}));
        QCOMPARE(page->currentIndex(), 7);
        QVERIFY(page->isModified());

        // Delete shreds the selected block with the shredder sound. Nine blocks remain, and the
        // selection stays at index 7, which now holds the next block.
        QTest::keyClick(column, Qt::Key_Delete);
        QCOMPARE(page->blockCount(), 9);
        QCOMPARE(LastPlayedWave(), QString("wavShred"));
        QTRY_VERIFY(control("imgShredder")->isVisible());
        verifyColumn(1, 8);
        QCOMPARE(page->currentIndex(), 7);

        // Insert then E adds an E-mail block and opens its panel, bringing the page back to ten.
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_E);
        QCOMPARE(page->blockCount(), 10);
        QCOMPARE(int(page->currentBlock()->Kind()), int(bkEmail));
        QVERIFY(control("pnlEmail")->isVisible());
        // Another key after Insert adds nothing.
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_X);
        QCOMPARE(page->blockCount(), 10);
    }

    // One page built with the mouse alone and one with the keyboard alone.
    void mouseAndKeyboardBuildTheSamePage()
    {
        const QStringList expected{
            "3:1 (Largest)|Welcome|0",
            "0:Hello there|2|1",
            "5:|6 (Thickest)",
            "1:|http://example.org|Example||0|1",
        };
        auto *heading = control<QLineEdit>("txtHeading");
        auto *paragraph = control<QPlainTextEdit>("txtParagraph");
        auto *url = control<QLineEdit>("txtLinkURL");
        auto *linkText = control<QLineEdit>("txtLinkLink");
        auto *alignCenter = control<QToolButton>("spdParaCenter");

        // The mouse: Heading, Line below it, Paragraph onto the Line's row,
        // Link at the end; then the details.
        dragFromPalette(bkHeading, 199, 0);
        waitForSlideHome();
        QTest::keyClicks(heading, "Welcome");
        // The Line, dropped at row 5 below the one block, lands as block 1. The paragraph at row 1
        // then goes between them, and the link at row 7 goes last.
        dragFromPalette(bkLine, 199, 5);
        waitForSlideHome();
        dragFromPalette(bkPara, 199, 1);
        waitForSlideHome();
        QTest::keyClicks(paragraph, "Hello there");
        QTest::mouseClick(alignCenter, Qt::LeftButton);
        dragFromPalette(bkLink, 199, 7);
        waitForSlideHome();
        QTest::keyClicks(url, "example.org");
        // The link words box needs a click for focus, as the new Link block focuses its address
        // box.
        QTest::mouseClick(linkText, Qt::LeftButton);
        QTest::keyClicks(linkText, "Example");
        QCOMPARE(describe(*page), expected);
        // The mouse page's HTML is kept to compare with the keyboard page's at the end.
        const QString mouseHtml = BuildPageHTML(page->title(), page->blocks(), nullptr, false);
        QVERIFY(mouseHtml.contains("Welcome"));
        QVERIFY(mouseHtml.contains("http://example.org"));

        // The keyboard, on a fresh page.
        page->clearPage();
        QWidget *column = control("pnlToolBox");
        column->setFocus();
        const auto typeInto
            = [](const char *text) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text)); };
        // Insert and a letter add a block after the selection, Return goes to its first field, and
        // Escape gives the focus back to the column.
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_H);
        QTest::keyClick(column, Qt::Key_Return);
        typeInto("Welcome");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape hands the focus back to the column, where the next Insert is read.
        QCOMPARE(QApplication::focusWidget(), column);
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_R);
        // Up selects the Heading again, so the paragraph goes in between it and the Line.
        QTest::keyClick(column, Qt::Key_Up);
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_P);
        QTest::keyClick(column, Qt::Key_Return);
        typeInto("Hello there");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // Align Left
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // Align Center
        QCOMPARE(QApplication::focusWidget(), alignCenter);
        // Space presses the focused Center button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Down moves to the Line, so the link is added after it, last.
        QTest::keyClick(column, Qt::Key_Down);
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_L);
        QTest::keyClick(column, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        typeInto("example.org");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // text before
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // text to click on
        typeInto("Example");
        QCOMPARE(describe(*page), expected);
        // Both ways give the same generated HTML, not just the same fields.
        QCOMPARE(BuildPageHTML(page->title(), page->blocks(), nullptr, false), mouseHtml);
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set VELMORA_SCREENSHOTS=DIR to write the build-stage screenshots");
        QDir().mkpath(folder);
        // Ten blocks of mixed kinds, more than the eight rows, so the scroll bar shows too.
        const int kinds[]
            = {bkHeading, bkPara, bkImage, bkLine, bkLink, bkPara, bkEmail, bkPara, bkLine, bkPara};
        PageDocument::Blocks blocks;
        for (int i = 0; i < 10; ++i) {
            auto chunk = NewChunk(TBlockKind(kinds[i]));
            if (chunk->Heading())
                chunk->Heading()->Text = "Our Garden Club";
            if (chunk->Para())
                chunk->Para()->Text = "We meet every second Saturday.\r\nNew members are always welcome!";
            if (chunk->Link()) {
                chunk->Link()->URL = "http://www.example.org/roses";
                chunk->Link()->PreText = "Read about";
                chunk->Link()->LinkText = "our roses";
                chunk->Link()->Align = 2;
            }
            if (chunk->Email()) {
                chunk->Email()->Address = "club@example.org";
                chunk->Email()->LinkText = "Write to us";
                chunk->Email()->NewLine = 1;
            }
            if (chunk->Image()) {
                chunk->Image()->FileName = "graphics\\roses.jpg";
                chunk->Image()->Width = "320";
                chunk->Image()->Height = "200";
                chunk->Image()->AltText = "Roses in June";
            }
            if (chunk->Line())
                chunk->Line()->Width = "80";
            blocks.push_back(std::move(chunk));
        }
        loadPage(std::move(blocks));
        // Taken with nothing selected.
        panel->grab().save(folder + "/build-empty-selection.png");
        const char *names[] = {"para", "link", "image", "heading", "email", "line"};
        // The first row holding each kind in kinds[], by kind number: a paragraph at row 1, the
        // link at 4, the picture at 2, the heading at 0, the e-mail at 6 and a Line at 3.
        const int rowOfKind[] = {1, 4, 2, 0, 6, 3};
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            canvas().HighLightBlock(rowOfKind[kind]);
            QVERIFY(panel->grab().save(folder + QStringLiteral("/build-%1.png").arg(names[kind])));
        }
        // Mid-drag: a palette brick over the column, the line where it lands.
        TWebBlock *brick = paletteBrick(bkImage);
        // Past the line at x 150 first, then down over the column at y 100.
        press(brick);
        moveHeld(brick, 150, brick->y());
        moveHeld(brick, 175, 100);
        QVERIFY(panel->grab().save(folder + "/build-dragging.png"));
        release(brick);
        waitForSlideHome();
    }

    // The Image panel after a large portrait photo from a phone came in.
    void imagePanelScreenshots()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set VELMORA_SCREENSHOTS=DIR to write the Image panel screenshots");
        QDir().mkpath(folder);
        const QString source = home->path(QStringLiteral("Pictures/IMG_0042.JPG"));
        // A 4000 × 3000 phone photo. The first grab is taken right after the click, before the
        // wait for the preparing to end.
        test::WriteTestFile(
            source,
            test::PhoneTagged(test::EncodedPicture(test::PhotoPicture(QSize(4000, 3000)), "jpeg"), 6));
        loadBlock(NewChunk(bkImage));
        canvas().HighLightBlock(0);
        ScriptedPrompt prompt;
        prompt.openFiles.enqueue(source);
        QTest::mouseClick(control("spdImgFile"), Qt::LeftButton);
        QVERIFY(panel->grab().save(folder + "/image-preparing.png"));
        QTRY_VERIFY(!page->isPreparing(page->block(0)));
        QVERIFY(panel->grab().save(folder + "/image-scaled.png"));
    }
};

QTEST_MAIN(TestBuildPanel)
#include "tst_buildpanel.moc"
