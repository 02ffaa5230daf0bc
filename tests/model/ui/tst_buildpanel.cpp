// The build stage driven as a user drives it: real mouse presses, moves and
// releases on the bricks, keys on the page column, clicks and typing on the
// detail panels.
//
// With VELMORA_SCREENSHOTS=DIR set, screenshots() writes PNGs of the stage
// (a page of ten blocks, a highlighted brick, each detail panel) into DIR.

#include "html/pagegenerator.h"
#include "model/canvasgeometry.h"
#include "model/imageimport.h"
#include "model/pagestate.h"
#include "model/ui/blockdetails.h"
#include "model/ui/buildpanel.h"
#include "model/ui/webblock.h"
#include "shell/appfolders.h"
#include "shell/pathhelpers.h"
#include "shell/settingsstore.h"
#include "shell/ui/cursors.h"
#include "shell/ui/scriptedprompt.h"
#include "shell/ui/soundplayer.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace velmora::canvas;

namespace {

// The kinds and fields of a page, for comparing pages.
QStringList describe(const PageState &page)
{
    QStringList lines;
    for (const auto &chunk : page.BlockList) {
        QString line = QString::number(chunk->Kind()) + u':';
        std::visit(
            [&](const auto &r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, TBlockPara>)
                    line += QStringList{r.Text, QString::number(r.Align), QString::number(r.NewLine)}.join(u'|');
                else if constexpr (std::is_same_v<R, TBlockLink>)
                    line += QStringList{r.PreText, r.URL, r.LinkText, r.PostText, QString::number(r.Align),
                                        QString::number(r.NewLine)}.join(u'|');
                else if constexpr (std::is_same_v<R, TBlockImage>)
                    line += QStringList{r.FileName, r.Height, r.Width, r.AltText, r.LinkURL,
                                        QString::number(r.Align), QString::number(r.NewLine)}.join(u'|');
                else if constexpr (std::is_same_v<R, TBlockHeading>)
                    line += QStringList{r.Size, r.Text, QString::number(r.Align)}.join(u'|');
                else if constexpr (std::is_same_v<R, TBlockEmail>)
                    line += QStringList{r.PreText, r.Address, r.LinkText, r.PostText, QString::number(r.Align),
                                        QString::number(r.NewLine)}.join(u'|');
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

class TestBuildPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> home;
    std::unique_ptr<PageState> page;
    std::unique_ptr<BuildPanel> panel;

    // A page of `count` paragraphs "b0", "b1" ..., loaded as the reader does.
    void loadParagraphs(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto chunk = NewChunk(bkPara);
            chunk->Para()->Text = QStringLiteral("b%1").arg(i);
            page->BlockList.push_back(std::move(chunk));
            panel->LoadChunk(i, false);
        }
    }

    // The paragraph texts of the page, in page order ("+" for other kinds).
    QStringList texts() const
    {
        QStringList list;
        for (const auto &chunk : page->BlockList)
            list << (chunk->Para() ? chunk->Para()->Text : QStringLiteral("+"));
        return list;
    }

    // Rows show consecutive blocks from the first, each where its row is.
    void verifyColumn(int expectedFirst, int expectedShown)
    {
        const auto &bricks = panel->slotBricks();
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
        QTest::mouseMove(brick, QPoint(BlockWidth / 2 + left - brick->x(), top - brick->y()));
    }

    static void press(QWidget *brick)
    {
        QTest::mousePress(brick, Qt::LeftButton, {}, QPoint(BlockWidth / 2, 0));
    }
    static void release(QWidget *brick)
    {
        QTest::mouseRelease(brick, Qt::LeftButton, {}, QPoint(BlockWidth / 2, 0));
    }

    // Drags the palette brick of `kind` sideways to `left`, then to the
    // palette row `row` (rows of 32), and lets it go there.
    void dragFromPalette(int kind, int left, int row, bool letGo = true)
    {
        TWebBlock *brick = panel->PaletteBricks[kind];
        QCOMPARE(brick->x(), PaletteLeft);
        press(brick);
        moveHeld(brick, left, brick->y());
        moveHeld(brick, left, 32 * row + 1);
        if (letGo)
            release(brick);
    }

    // Drags the page brick in `row` to `toRow` at `left` and lets it go.
    void dragOnPage(int row, int toRow, int left = PageLeft)
    {
        TWebBlock *brick = panel->slotBricks().at(row);
        press(brick);
        moveHeld(brick, brick->x(), brick->y());  // starts the drag
        moveHeld(brick, left, RowTopOf(toRow));
        release(brick);
    }

    void waitForSlideHome()
    {
        QTRY_VERIFY(!panel->timAnim->isActive());
    }

private slots:
    void init()
    {
        home = std::make_unique<test::TempHome>();
        SettingsStore::shared().openAppSubKey(QStringLiteral("General"), true);
        WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
        page = std::make_unique<PageState>();
        panel = std::make_unique<BuildPanel>(*page);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    }

    void cleanup()
    {
        panel.reset();
        page.reset();
        home.reset();
    }

    void controlsAreWhereTheyBelong()
    {
        QCOMPARE(panel->pnlToolBox->geometry(), QRect(14, ContentTop, 301, 273));
        QCOMPARE(panel->ScrollBar1->geometry(), QRect(315, ContentTop, 18, 271));
        QVERIFY(panel->ScrollBar1->isHidden());
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            TWebBlock *brick = panel->PaletteBricks[kind];
            QCOMPARE(brick->objectName(), PaletteBrickName(kind));
            QCOMPARE(brick->geometry(), QRect(1, 1 + 22 * kind, 95, 22));
            QCOMPARE(brick->Tag, 1 + 22 * kind);
        }
        for (const char *name : {"pnlBlank", "pnlPara", "pnlLink", "pnlImage", "pnlHeading", "pnlEmail", "pnlLine"}) {
            auto *p = panel->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(p, name);
            QCOMPARE(p->geometry(), QRect(338, ContentTop, 281, 273));
        }
        QVERIFY(panel->details().pnlBlank->isVisible());
        QCOMPARE(panel->findChild<QWidget *>("imgShredderBack")->geometry(), QRect(-10, 248, 96, 24));
        for (const char *name : {"timInit", "timAnim", "timUp", "timDown", "timShredder"})
            QVERIFY2(panel->findChild<QTimer *>(QLatin1String(name)), name);
        QVERIFY(panel->timInit->isActive());
    }

    void loadedPageShowsItsFirstEightBlocks()
    {
        loadParagraphs(11);
        verifyColumn(0, 8);
        QVERIFY(panel->ScrollBar1->isVisible());
        QCOMPARE(panel->ScrollBar1->maximum(), 3);
        QVERIFY(!panel->timInit->isActive());
        // One block per change of the scroll bar, whatever its size.
        panel->ScrollBar1->setValue(3);
        verifyColumn(1, 8);
        panel->clearPage();
        page->ClearPage();
        QVERIFY(panel->slotBricks().isEmpty());
        QVERIFY(panel->ScrollBar1->isHidden());
        QCOMPARE(panel->ScrollBar1->maximum(), 0);
        QVERIFY(panel->details().pnlBlank->isVisible());
    }

    void dropFromPalette_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("row");          // palette row where the brick is let go
        QTest::addColumn<int>("newIndex");
        QTest::addColumn<int>("highlighted");  // row of the new block
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("scrollMax");
        QTest::newRow("first block") << 0 << 4 << 0 << 0 << 0 << 0;
        QTest::newRow("append to 3") << 3 << 6 << 3 << 3 << 0 << 0;
        QTest::newRow("insert at row 2 of 5") << 5 << 2 << 2 << 2 << 0 << 0;
        QTest::newRow("append below 8 shown") << 8 << 8 << 8 << 7 << 1 << 1;
        QTest::newRow("append below 8 of 12 shown") << 12 << 8 << 12 << 7 << 5 << 5;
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

        dragFromPalette(bkHeading, 199, row);
        QCOMPARE(LastPlayedWave(), QString("wavClick2"));
        QCOMPARE(texts(), expected);
        QCOMPARE(int(page->BlockList[newIndex]->Kind()), int(bkHeading));
        QCOMPARE(page->BlockList[newIndex]->Heading()->Size, QString("1 (Largest)"));
        QCOMPARE(page->CurrentIndex, newIndex);
        QCOMPARE(panel->highlightedRow(), highlighted);
        QVERIFY(page->DocumentChanged);
        verifyColumn(first, std::min(blocks + 1, 8));
        QCOMPARE(panel->ScrollBar1->isVisible(), blocks + 1 > 8);
        QCOMPARE(panel->ScrollBar1->maximum(), scrollMax);
        QCOMPARE(panel->ScrollBar1->value(), first);
        QVERIFY(panel->details().pnlHeading->isVisible());
        QCOMPARE(QApplication::focusWidget(), panel->details().txtHeading);
        waitForSlideHome();
        QCOMPARE(panel->PaletteBricks[bkHeading]->pos(), QPoint(1, 67));
        // The hint stops blinking once the page has a block.
        QVERIFY(!panel->timInit->isActive());
        QVERIFY(panel->lblBuildRight->isVisible());
    }

    void paletteBrickLetGo_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("slides");
        QTest::addColumn<int>("blocksAfter");
        QTest::newRow("120 slides home") << 120 << true << 0;
        QTest::newRow("90 jumps home") << 90 << false << 0;
        QTest::newRow("152 is dropped") << 152 << true << 1;
    }
    void paletteBrickLetGo()
    {
        QFETCH(int, left);
        QFETCH(bool, slides);
        QFETCH(int, blocksAfter);
        TWebBlock *brick = panel->PaletteBricks[bkImage];
        QList<int> lefts;
        connect(panel->timAnim, &QTimer::timeout, this, [&] { lefts << brick->x(); });

        press(brick);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().toImage(),
                 ResourceCursor("Hand_Closed").pixmap().toImage());
        moveHeld(brick, left, brick->y());
        QCOMPARE(brick->x(), left);
        release(brick);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(int(page->BlockList.size()), blocksAfter);
        if (slides) {
            QCOMPARE(brick->pos(), QPoint(-99, 45));
            waitForSlideHome();
            QCOMPARE(lefts, (QList<int>{-89, -79, -69, -59, -49, -39, -29, -19, -9, 1}));
        } else {
            QCOMPARE(brick->pos(), QPoint(1, 45));
            QVERIFY(!panel->timAnim->isActive());
        }
        QCOMPARE(brick->pos(), QPoint(1, 45));
        // Once home, it can be dragged again.
        dragFromPalette(bkImage, 199, 0);
        QCOMPARE(int(page->BlockList.size()), blocksAfter + 1);
    }

    void paletteBrickSnapLine()
    {
        TWebBlock *brick = panel->PaletteBricks[bkLink];
        press(brick);
        moveHeld(brick, 60, 200);  // not past the line: sideways only
        QCOMPARE(brick->pos(), QPoint(60, 23));
        moveHeld(brick, 130, 200);  // past it: on the row of the new top
        QCOMPARE(brick->pos(), QPoint(130, RowTopOf(200 / 32)));
        moveHeld(brick, 40, 100);   // and never back left of it
        QCOMPARE(brick->pos(), QPoint(97, RowTopOf(100 / 32)));
        moveHeld(brick, 400, 100);
        QCOMPARE(brick->x(), PageLeft);
        release(brick);
        waitForSlideHome();
    }

    void moveOnPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("changed");
        QTest::newRow("row 5 to row 1") << 5 << 1 << QStringList{"b0", "b5", "b1", "b2", "b3", "b4"} << true;
        QTest::newRow("row 1 to row 4") << 1 << 4 << QStringList{"b0", "b2", "b3", "b4", "b1", "b5"} << true;
        QTest::newRow("below the last row") << 2 << 7 << QStringList{"b0", "b1", "b3", "b4", "b5", "b2"} << true;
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
        QCOMPARE(page->DocumentChanged, changed);
        verifyColumn(0, 6);
        const int row = std::min(to, 5);
        QCOMPARE(page->CurrentIndex, row);
        QCOMPARE(panel->highlightedRow(), row);
        QCOMPARE(panel->details().txtParagraph->toPlainText(), expected.at(row));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void moveOnScrolledPageKeepsTheWindow()
    {
        loadParagraphs(12);
        panel->ScrollBar1->setValue(1);
        panel->ScrollBar1->setValue(2);
        verifyColumn(2, 8);
        dragOnPage(5, 1);  // block 7 to the place of block 3
        QCOMPARE(texts().mid(2, 4), (QStringList{"b2", "b7", "b3", "b4"}));
        verifyColumn(2, 8);
        QCOMPARE(page->CurrentIndex, 3);
    }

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
        panel->ScrollBar1->setValue(scrolledTo);
        const QString doomed = QStringLiteral("b%1").arg(scrolledTo + row);

        dragOnPage(row, ShredRow, 60);
        QCOMPARE(LastPlayedWave(), QString("wavShred"));
        QCOMPARE(int(page->BlockList.size()), blocks - 1);
        QVERIFY(!texts().contains(doomed));
        QVERIFY(page->DocumentChanged);
        if (first >= 0)
            verifyColumn(first, shown);
        else
            QVERIFY(panel->slotBricks().isEmpty());
        QCOMPARE(page->CurrentIndex, selected);
        QCOMPARE(panel->details().pnlBlank->isVisible(), selected < 0);
        QCOMPARE(panel->ScrollBar1->isVisible(), blocks - 1 > 8);
        if (panel->ScrollBar1->isVisible())
            QCOMPARE(panel->ScrollBar1->value(), first);

        // Eight frames, one every 125 ms, then the shredder rests again.
        QSignalSpy ticks(panel->timShredder, &QTimer::timeout);
        QTRY_VERIFY(panel->imgShredder->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->timShredder->isActive(), 3000);
        QVERIFY(panel->imgShredder->isHidden());
        QCOMPARE(ticks.count(), 9);
    }

    void shredderRowRightOfTheLineDoesNotShred()
    {
        loadParagraphs(3);
        dragOnPage(1, ShredRow, 120);
        QCOMPARE(texts(), (QStringList{"b0", "b2", "b1"}));
    }

    void autoScrollWhileHeld()
    {
        loadParagraphs(12);
        TWebBlock *brick = panel->slotBricks().at(2);
        press(brick);
        moveHeld(brick, brick->x(), brick->y());
        moveHeld(brick, PageLeft, RowTopOf(ShredRow));  // row 8, right of 194
        QVERIFY(panel->timDown->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(panel->firstShown(), 4, 3000);
        QCOMPARE(panel->ScrollBar1->value(), 4);
        moveHeld(brick, PageLeft, RowTopOf(4));  // other rows stop scrolling
        QVERIFY(!panel->timDown->isActive());
        moveHeld(brick, PageLeft, RowTopOf(0));  // row 0 scrolls back up
        QVERIFY(panel->timUp->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(panel->firstShown(), 0, 3000);
        release(brick);
        QVERIFY(!panel->timUp->isActive());
        QCOMPARE(texts().mid(0, 3), (QStringList{"b2", "b0", "b1"}));
        verifyColumn(0, 8);

        // In row 8 left of 194 the column does not scroll down.
        brick = panel->slotBricks().at(2);
        press(brick);
        moveHeld(brick, brick->x(), brick->y());
        moveHeld(brick, 150, RowTopOf(4));
        moveHeld(brick, 150, RowTopOf(ShredRow));
        QVERIFY(!panel->timDown->isActive());
        release(brick);
    }

    void clickSelectsAndHighlights()
    {
        loadParagraphs(4);
        QTest::mouseClick(panel->slotBricks().at(2), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(page->CurrentIndex, 2);
        QCOMPARE(panel->highlightedRow(), 2);
        QVERIFY(panel->details().pnlPara->isVisible());
        QCOMPARE(panel->details().txtParagraph->toPlainText(), QString("b2"));
        QVERIFY(!page->DocumentChanged);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // A highlighted brick looks different from the others.
        const QImage highlighted = panel->slotBricks().at(2)->pixmap().toImage();
        QVERIFY(highlighted != panel->slotBricks().at(1)->pixmap().toImage());
        QCOMPARE(panel->slotBricks().at(1)->pixmap().toImage(), panel->slotBricks().at(0)->pixmap().toImage());
    }

    void rightClicksAskForWhatsThis()
    {
        loadParagraphs(1);
        QSignalSpy spy(panel.get(), &BuildPanel::whatsThisRequested);
        QTest::mouseClick(panel->PaletteBricks[bkLink], Qt::RightButton);
        QTest::mouseClick(panel->slotBricks().at(0), Qt::RightButton);
        QTest::mouseClick(panel->imgShredderBack, Qt::RightButton);
        panel->SelectChunk(0);
        QTest::mouseClick(panel->details().paraAlign[2], Qt::RightButton);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.at(0).at(2).toInt(), 13);
        QCOMPARE(spy.at(1).at(2).toInt(), 11);
        QCOMPARE(spy.at(2).at(2).toInt(), 30);
        QCOMPARE(spy.at(3).at(2).toInt(), 93);
    }

    void alignmentGroup()
    {
        auto chunk = NewChunk(bkPara);
        chunk->Para()->Align = 1;
        page->BlockList.push_back(std::move(chunk));
        panel->LoadChunk(0, false);
        panel->HighLightBlock(0);
        auto &d = panel->details();
        QVERIFY(d.paraAlign[0]->isChecked());
        QVERIFY(!page->DocumentChanged);

        QTest::mouseClick(d.paraAlign[1], Qt::LeftButton);
        QCOMPARE(int(page->BlockList[0]->Para()->Align), 2);
        QVERIFY(!d.paraAlign[0]->isChecked());
        QVERIFY(d.paraAlign[1]->isChecked());
        QVERIFY(page->DocumentChanged);
        QTest::mouseClick(d.paraAlign[1], Qt::LeftButton);
        QCOMPARE(int(page->BlockList[0]->Para()->Align), 0);
        for (QToolButton *button : d.paraAlign)
            QVERIFY(!button->isChecked());

        QTest::mouseClick(d.spdParaReturn, Qt::LeftButton);
        QCOMPARE(int(page->BlockList[0]->Para()->NewLine), 1);
        QTest::mouseClick(d.spdParaReturn, Qt::LeftButton);
        QCOMPARE(int(page->BlockList[0]->Para()->NewLine), 0);
    }

    void editsGoStraightIntoTheBlock()
    {
        page->BlockList.push_back(NewChunk(bkLink));
        page->BlockList.push_back(NewChunk(bkLink));
        panel->LoadChunk(0, false);
        panel->LoadChunk(1, false);
        panel->HighLightBlock(0);
        auto &d = panel->details();
        QCOMPARE(d.txtLinkURL->text(), QString("http://"));
        QCOMPARE(QApplication::focusWidget(), d.txtLinkURL);
        QTest::keyClicks(d.txtLinkURL, "example.org");
        QCOMPARE(page->BlockList[0]->Link()->URL, QString("http://example.org"));
        QVERIFY(page->DocumentChanged);

        // Another block of the same kind refills the panel without a change.
        page->DocumentChanged = false;
        panel->HighLightBlock(1);
        QCOMPARE(d.txtLinkURL->text(), QString("http://"));
        QVERIFY(!page->DocumentChanged);
        QCOMPARE(page->BlockList[0]->Link()->URL, QString("http://example.org"));

        // While Populating the handlers stand still.
        page->Populating = true;
        d.txtLinkPost->setText("ignored");
        page->Populating = false;
        QVERIFY(page->BlockList[1]->Link()->PostText.isEmpty());
        QVERIFY(!page->DocumentChanged);

        // Paragraph line breaks are stored as CR LF.
        page->BlockList.push_back(NewChunk(bkPara));
        panel->LoadChunk(2, false);
        panel->HighLightBlock(2);
        QTest::keyClicks(d.txtParagraph, "one");
        QTest::keyClick(d.txtParagraph, Qt::Key_Return);
        QTest::keyClicks(d.txtParagraph, "two");
        QCOMPARE(page->BlockList[2]->Para()->Text, QString("one\r\ntwo"));
    }

    void comboRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("after");
        QTest::newRow("heading, known size in other case") << int(bkHeading) << "3 (large)" << false << 2 << "3 (large)";
        QTest::newRow("heading, unknown size") << int(bkHeading) << "7 (Huge)" << false << 0 << "1 (Largest)";
        QTest::newRow("heading, unknown size while loading") << int(bkHeading) << "7 (Huge)" << true << 0 << "7 (Huge)";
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
        auto chunk = TWebChunk::blank(TBlockKind(kind));
        if (chunk->Heading())
            chunk->Heading()->Size = stored;
        else
            chunk->Line()->Thickness = stored;
        page->BlockList.push_back(std::move(chunk));
        page->LoadingPage = loading;
        page->Populating = loading;
        panel->LoadChunk(0, false);
        panel->SelectChunk(0);
        page->LoadingPage = false;
        page->Populating = false;
        QComboBox *combo = kind == bkHeading ? panel->details().cmbHeadSize : panel->details().cmbLineThick;
        QCOMPARE(combo->currentIndex(), item);
        const TWebChunk &c = *page->BlockList[0];
        QCOMPARE(c.Heading() ? c.Heading()->Size : c.Line()->Thickness, after);
        QCOMPARE(page->DocumentChanged, after != stored);
        // While a page loads, the focus stays where it was.
        if (loading)
            QVERIFY(QApplication::focusWidget() != panel->details().firstControl(kind));
    }

    void loadChunkCanCreateBlankDetails()
    {
        auto chunk = NewChunk(bkLink);
        page->BlockList.push_back(std::move(chunk));
        panel->LoadChunk(0, true);
        QVERIFY(page->BlockList[0]->Link()->URL.isEmpty());
        QCOMPARE(panel->slotBricks().size(), 1);
    }

    void imagePicker_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QStringList>("filesInGraphics");
        QTest::addColumn<QSize>("size");
        QTest::newRow("BMP in another folder") << "Big Dog.BMP" << "graphics\\bigdog.jpg"
                                               << QStringList{"bigdog.bmp", "bigdog.jpg"} << QSize(40, 30);
        QTest::newRow("GIF stays GIF") << "Sun Flower.GIF" << "graphics\\sunflower.gif"
                                       << QStringList{"sunflower.gif"} << QSize(1, 1);
        QTest::newRow("PNG without extension case") << "my pic.png" << "graphics\\mypic.jpg"
                                                    << QStringList{"mypic.jpg", "mypic.png"} << QSize(40, 30);
    }
    void imagePicker()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, storedName);
        QFETCH(QStringList, filesInGraphics);
        QFETCH(QSize, size);
        const QString source = home->path(QStringLiteral("Pictures/") + fileName);
        if (fileName.endsWith(QLatin1String(".GIF"))) {
            test::WriteTestFile(source, tinyGif);
        } else {
            QDir().mkpath(QFileInfo(source).path());
            QImage picture(40, 30, QImage::Format_ARGB32);
            picture.fill(QColor(200, 40, 40, 255));
            QVERIFY(picture.save(source, fileName.endsWith(QLatin1String(".png")) ? "PNG" : "BMP"));
        }
        page->BlockList.push_back(NewChunk(bkImage));
        panel->LoadChunk(0, false);
        panel->HighLightBlock(0);

        ScriptedPrompt prompt;
        prompt.openFiles.enqueue(source);
        QTest::mouseClick(panel->details().spdImgFile, Qt::LeftButton);

        QCOMPARE(prompt.fileChoices.size(), 1);
        QCOMPARE(prompt.fileChoices[0].filter, ImagePickerFilter());
        QCOMPARE(prompt.fileChoices[0].folder, GraphicsFolder());
        QVERIFY(prompt.questions.isEmpty());
        const TBlockImage &image = *page->BlockList[0]->Image();
        QCOMPARE(image.FileName, storedName);
        QCOMPARE(image.Width, QString::number(size.width()));
        QCOMPARE(image.Height, QString::number(size.height()));
        QCOMPARE(panel->details().txtImgFileName->text(), storedName);
        QVERIFY(page->DocumentChanged);
        QCOMPARE(QDir(GraphicsFolder()).entryList(QDir::Files), filesInGraphics);
        // The page's reference names the file on disk.
        const QString onDisk = JoinPath(HTMLFolder(), QString(storedName).replace(u'\\', u'/'));
        QImageReader reader(onDisk);
        QCOMPARE(reader.size(), size);
        if (storedName.endsWith(QLatin1String(".jpg")))
            QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void imagePickerRefusesAnUnreadablePicture_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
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
        page->BlockList.push_back(std::move(chunk));
        panel->LoadChunk(0, false);
        panel->HighLightBlock(0);

        ScriptedPrompt prompt;
        prompt.openFiles.enqueue(source);
        panel->details().spdImgFileClick();
        QCOMPARE(prompt.questions.size(), 1);
        QCOMPARE(prompt.questions[0].kind, PromptKind::Warning);
        QVERIFY(prompt.questions[0].text.contains("cannot be read"));
        QVERIFY(prompt.questions[0].text.contains(fileName));
        QCOMPARE(page->BlockList[0]->Image()->FileName, QString("graphics\\old.gif"));
        QCOMPARE(page->BlockList[0]->Image()->Width, QString("10"));
        QVERIFY(!page->DocumentChanged);
        QVERIFY(QDir(GraphicsFolder()).entryList(QDir::Files).isEmpty());

        // A cancelled picker changes nothing and asks nothing.
        panel->details().spdImgFileClick();
        QCOMPARE(prompt.questions.size(), 1);
    }

    void keyboard()
    {
        loadParagraphs(10);
        panel->pnlToolBox->setFocus();
        QVERIFY(panel->findChild<QWidget *>("frmColumnFocus")->isVisible());
        QWidget *column = panel->pnlToolBox;
        QTest::keyClick(column, Qt::Key_Down);
        QCOMPARE(page->CurrentIndex, 0);
        QCOMPARE(QApplication::focusWidget(), column);  // the column keeps the focus
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(column, Qt::Key_Down);
        QCOMPARE(page->CurrentIndex, 8);
        verifyColumn(1, 8);
        QCOMPARE(panel->ScrollBar1->value(), 1);
        QCOMPARE(panel->highlightedRow(), 7);

        QTest::keyClick(column, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(texts().mid(6, 3), (QStringList{"b6", "b8", "b7"}));
        QCOMPARE(page->CurrentIndex, 7);
        QVERIFY(page->DocumentChanged);

        QTest::keyClick(column, Qt::Key_Delete);
        QCOMPARE(int(page->BlockList.size()), 9);
        QCOMPARE(LastPlayedWave(), QString("wavShred"));
        QTRY_VERIFY(panel->imgShredder->isVisible());
        verifyColumn(1, 8);
        QCOMPARE(page->CurrentIndex, 7);

        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_E);
        QCOMPARE(int(page->BlockList.size()), 10);
        QCOMPARE(int(page->BlockList[page->CurrentIndex]->Kind()), int(bkEmail));
        QVERIFY(panel->details().pnlEmail->isVisible());
        // Another key after Insert adds nothing.
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_X);
        QCOMPARE(int(page->BlockList.size()), 10);
    }

    // One page built with the mouse alone and one with the keyboard alone.
    void mouseAndKeyboardBuildTheSamePage()
    {
        const QStringList expected{
            "3:1 (Largest)|Welcome|0",
            "0:Hello there|2|0",
            "5:|6 (Thickest)",
            "1:|http://example.org|Example||0|0",
        };
        auto &d = panel->details();

        // The mouse: Heading, Line below it, Paragraph onto the Line's row,
        // Link at the end; then the details.
        dragFromPalette(bkHeading, 199, 0);
        waitForSlideHome();
        QTest::keyClicks(d.txtHeading, "Welcome");
        dragFromPalette(bkLine, 199, 5);
        waitForSlideHome();
        dragFromPalette(bkPara, 199, 1);
        waitForSlideHome();
        QTest::keyClicks(d.txtParagraph, "Hello there");
        QTest::mouseClick(d.paraAlign[1], Qt::LeftButton);
        dragFromPalette(bkLink, 199, 7);
        waitForSlideHome();
        QTest::keyClicks(d.txtLinkURL, "example.org");
        QTest::mouseClick(d.txtLinkLink, Qt::LeftButton);
        QTest::keyClicks(d.txtLinkLink, "Example");
        QCOMPARE(describe(*page), expected);
        const QString mouseHtml = BuildPageHTML(page->PageTitle, page->BlockList, nullptr, false);
        QVERIFY(mouseHtml.contains("Welcome"));
        QVERIFY(mouseHtml.contains("http://example.org"));

        // The keyboard, on a fresh page.
        panel->clearPage();
        page->ClearPage();
        panel->pnlToolBox->setFocus();
        QWidget *column = panel->pnlToolBox;
        const auto typeInto = [](const char *text) {
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
        };
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_H);
        QTest::keyClick(column, Qt::Key_Return);
        typeInto("Welcome");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), column);
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_R);
        QTest::keyClick(column, Qt::Key_Up);
        QTest::keyClick(column, Qt::Key_Insert);
        QTest::keyClick(column, Qt::Key_P);
        QTest::keyClick(column, Qt::Key_Return);
        typeInto("Hello there");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);   // Align Left
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);   // Align Center
        QCOMPARE(QApplication::focusWidget(), d.paraAlign[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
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
        QCOMPARE(BuildPageHTML(page->PageTitle, page->BlockList, nullptr, false), mouseHtml);
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set VELMORA_SCREENSHOTS=DIR to write the build-stage screenshots");
        QDir().mkpath(folder);
        const int kinds[] = {bkHeading, bkPara, bkImage, bkLine, bkLink, bkPara, bkEmail, bkPara, bkLine, bkPara};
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
            page->BlockList.push_back(std::move(chunk));
            panel->LoadChunk(i, false);
        }
        panel->grab().save(folder + "/build-empty-selection.png");
        const char *names[] = {"para", "link", "image", "heading", "email", "line"};
        const int rowOfKind[] = {1, 4, 2, 0, 6, 3};
        for (int kind = 0; kind < BlockKindCount; ++kind) {
            panel->HighLightBlock(rowOfKind[kind]);
            QVERIFY(panel->grab().save(folder + QStringLiteral("/build-%1.png").arg(names[kind])));
        }
        // Mid-drag: a palette brick on its way to the column.
        TWebBlock *brick = panel->PaletteBricks[bkImage];
        press(brick);
        moveHeld(brick, 150, brick->y());
        moveHeld(brick, 150, 100);
        QVERIFY(panel->grab().save(folder + "/build-dragging.png"));
        release(brick);
        waitForSlideHome();
    }
};

QTEST_MAIN(TestBuildPanel)
#include "tst_buildpanel.moc"
