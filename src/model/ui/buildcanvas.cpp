/*
 * Runs the left side of the build stage: a palette of six kind bricks, a page column that shows up
 * to VisibleRows blocks as bricks in SlotList, a scroll bar for longer pages, and a shredder.
 * Mouse drags, keys and picture drops all arrive through one event filter and become edits on the
 * page document's history. The column does not rearrange its bricks when it edits; showWindow and
 * LayoutSlots lay them out again from the document when it reports changes. Each page brick
 * carries ChunkIndex, the block it shows, and SlotIndex, its row, and firstShown reads the
 * window's start from row 0.
 */
#include "model/ui/buildcanvas.h"

#include "base/appfolders.h"
#include "base/artwork.h"
#include "base/picturesettings.h"
#include "base/preferences.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/cursors.h"
#include "base/ui/prompt.h"
#include "base/ui/soundplayer.h"
#include "base/ui/whenfirstshown.h"
#include "model/canvasgeometry.h"
#include "model/imageimport.h"
#include "model/pagedocument.h"
#include "model/pagehistory.h"
#include "model/pagelines.h"
#include "model/spokenblock.h"
#include "model/ui/brickface.h"
#include "model/ui/canvasart.h"
#include "model/ui/webblock.h"
#include "model/ui/webblockaccessible.h"

#include <QAccessible>

#include <QClipboard>
#include <QDropEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

namespace velmora {

using namespace canvas;

namespace {

const char *const kindCaptions[] = {"Paragraph", "Link", "Image", "Heading", "Email", "Line"};

// Where the palette and page column (pnlToolBox) sit; the scroll bar stands
// right of the page column. Column, scroll bar and detail panels start 14
// pixels down so that all of them fit the 287 pixels between toolbar and
// bottom bar.
constexpr int ToolBoxLeft = 14;
constexpr int ToolBoxTop = ContentTop;
constexpr int DropLineThickness = 3;
// The piece that joins two bricks whose blocks share a line: as wide as
// the bricks, it bridges the gap between the rows and covers the rims where
// they meet, so that the two look like one piece.
constexpr int JoinOverlap = 2;
// The line of keys under the column starts right of the shredder.
constexpr int ColumnKeysLeft = 90;
constexpr int InsertPromptText = 10401;
constexpr int ColumnKeysText = 11418;
constexpr int JoinedText = 12100;

// The hand the bricks show: open over a palette brick, closed while held.
QCursor handCursor(bool closed)
{
    return closed ? ResourceCursor(QStringLiteral("Hand_Closed"), Qt::ClosedHandCursor)
                  : ResourceCursor(QStringLiteral("Hand_Open"), Qt::OpenHandCursor);
}

// The page artwork, or a plain stand-in: a tray for the palette, a sheet
// with row marks for the page column and the shredder's corner.
QPixmap canvasBackground()
{
    // The drawn tray and sheet below are built only when there is no Page_Back artwork.
    if (HasResourceBitmap(QStringLiteral("Page_Back")))
        return ArtOrStandIn(QStringLiteral("Page_Back"), QSize(300, 272), Qt::lightGray);
    QPixmap back(300, 272);
    back.fill(QColor(0xd6, 0xd3, 0xc9));
    QPainter painter(&back);
    // The palette tray runs from the top down to six palette pitches below the top of row 0.
    painter.fillRect(QRect(0, 0, BlockWidth + 2, RowTopOf(0) + 6 * PalettePitch), QColor(0xc4, 0xc0, 0xb4));
    const QRect sheet(PageLeft - 2, 0, BlockWidth + 4, RowTopOf(VisibleRows) - 8);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QColor(0xb8, 0xb4, 0xa8));
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(0xe4, 0xe1, 0xd8), 1, Qt::DotLine));
    // One dotted outline per visible row, one pixel taller than a brick at top and bottom, marks
    // where page bricks land.
    for (int row = 0; row < VisibleRows; ++row)
        painter.drawRect(PageLeft, RowTopOf(row) - 1, BlockWidth - 1, BlockHeight + 1);
    return back;
}

QTimer *newTimer(QObject *parent, const char *name, int interval)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

}  // namespace

BuildCanvas::BuildCanvas(PageDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("pnlCanvas"));
    // The hint, the column and the scroll bar, up to where the detail
    // panels start.
    resize(338, ToolBoxTop + CanvasHeight);

    // The hint above the column. timInit blinks it until the first brick is placed.
    lblBuildRight = new QLabel(LoadStr(5013), this);
    lblBuildRight->setObjectName(QStringLiteral("lblBuildRight"));
    lblBuildRight->setGeometry(ToolBoxLeft, 0, CanvasWidth + 20, ContentTop);

    buildToolBox();

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(315, ContentTop, 18, 271);
    // The range starts empty and the bar hidden; updateScrollBar widens it once the page has more
    // blocks than rows. With a page step of 1, each click on the bar's track moves the column by
    // one block.
    ScrollBar1->setRange(0, 0);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setProperty("Tag", 74);
    // The scroll bar never takes the keyboard focus. Keys reach the column through pnlToolBox
    // instead.
    ScrollBar1->setFocusPolicy(Qt::NoFocus);
    ScrollBar1->hide();
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &BuildCanvas::ScrollBar1Change);

    timInit = newTimer(this, "timInit", HintShownInterval);
    timAnim = newTimer(this, "timAnim", SlideInterval);
    timUp = newTimer(this, "timUp", AutoScrollInterval);
    timDown = newTimer(this, "timDown", AutoScrollInterval);
    timShredder = newTimer(this, "timShredder", ShredderInterval);
    connect(timInit, &QTimer::timeout, this, &BuildCanvas::timInitTimer);
    connect(timAnim, &QTimer::timeout, this, &BuildCanvas::timAnimTimer);
    // Each auto-scroll tick moves the scroll bar by one, and ScrollBar1Change turns that into one
    // row of movement.
    connect(timUp, &QTimer::timeout, this, [this] { ScrollBar1->setValue(ScrollBar1->value() - 1); });
    connect(timDown, &QTimer::timeout, this, [this] { ScrollBar1->setValue(ScrollBar1->value() + 1); });
    connect(timShredder, &QTimer::timeout, this, &BuildCanvas::timShredderTimer);
    // The hint starts blinking at once. brickPlaced stops it.
    timInit->start();

    // Frame names run from Page_Buzz1 to ShredderFrames, and timShredderTimer draws them in turn.
    for (int frame = 1; frame <= ShredderFrames; ++frame)
        memBuzzsaw << QStringLiteral("Page_Buzz%1").arg(frame);

    connect(&document, &PageDocument::blockAdded, this, &BuildCanvas::followPage);
    connect(&document, &PageDocument::blockRemoved, this, &BuildCanvas::followPage);
    connect(&document, &PageDocument::blockMoved, this, &BuildCanvas::followPage);
    connect(&document, &PageDocument::pageReplaced, this, &BuildCanvas::reloadPage);
    // Repaints every brick, so a block that is being prepared gains its overlay and loses it when
    // it is done.
    connect(&document, &PageDocument::preparingChanged, this, [this] {
        for (TWebBlock *brick : std::as_const(SlotList))
            paintBrick(brick);
    });
    // A brick shows, and is named after, what its block says now; a change
    // of "new line after" or of alignment may join it to its neighbours.
    connect(&document, &PageDocument::blockChanged, this, [this](int index) {
        for (TWebBlock *brick : std::as_const(SlotList)) {
            if (brick->ChunkIndex == index)
                paintBrick(brick);
        }
        showJoins();
    });
    // A history step that shows a block goes through showBlock, which selects the block without
    // pulling the focus into its panel.
    connect(&document.history(), &PageHistory::blockShown, this, &BuildCanvas::showBlock);
}

void BuildCanvas::buildToolBox()
{
    InstallWebBlockAccessibility();
    pnlToolBox = new QWidget(this);
    pnlToolBox->setObjectName(QStringLiteral("pnlToolBox"));
    pnlToolBox->setGeometry(ToolBoxLeft, ToolBoxTop, CanvasWidth, CanvasHeight);
    pnlToolBox->setFocusPolicy(Qt::StrongFocus);
    pnlToolBox->setAccessibleName(QStringLiteral("Page column"));
    // Picture files dropped from the file manager become Image blocks.
    pnlToolBox->setAcceptDrops(true);
    // The filter on pnlToolBox handles its keys, its focus changes and picture drops.
    pnlToolBox->installEventFilter(this);

    imgBackground = new QLabel(pnlToolBox);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    imgBackground->setGeometry(0, 1, 300, 272);
    SetPixmapWhenShown(imgBackground, canvasBackground);
    imgBackground->setProperty("Tag", 11);
    imgBackground->installEventFilter(this);

    // Each palette brick keeps its home top in Tag, which is where ReturnToPalette slides it back.
    for (int kind = 0; kind < BlockKindCount; ++kind) {
        auto *brick = new TWebBlock(pnlToolBox);
        brick->setObjectName(PaletteBrickName(kind));
        brick->Tag = PaletteHomeTop(kind);
        brick->setProperty("Tag", brick->Tag);
        SetPixmapWhenShown(brick, [this, kind] { return brickPicture(kind); });
        brick->move(PaletteLeft, PaletteHomeTop(kind));
        brick->setCursor(handCursor(false));
        brick->installEventFilter(this);
        brick->setAccessibleName(SpokenPaletteName(kind));
        PaletteBricks[kind] = brick;
    }

    lblBuildBlocks = new QLabel(LoadStr(5052), pnlToolBox);
    lblBuildBlocks->setObjectName(QStringLiteral("lblBuildBlocks"));
    lblBuildBlocks->move(17, 136);
    lblBuildBlocks->adjustSize();
    // Sized for the stored text, shown without its leading blank.
    lblBuildBlocks->setText(LoadStr(5052).trimmed());
    lblDelete = new QLabel(LoadStr(5053), pnlToolBox);
    lblDelete->setObjectName(QStringLiteral("lblDelete"));
    lblDelete->move(3, 223);
    lblDelete->adjustSize();

    imgShredderBack = new QLabel(pnlToolBox);
    imgShredderBack->setObjectName(QStringLiteral("imgShredderBack"));
    // The shredder back starts ten pixels left of the tool box, so its left part is cut off.
    imgShredderBack->setGeometry(-10, 248, 96, 24);
    SetPixmapWhenShown(imgShredderBack, [] {
        return ArtOrStandIn(QStringLiteral("Page_BuzzBack"), QSize(96, 24), QColor(0x55, 0x55, 0x5a));
    });
    imgShredderBack->setProperty("Tag", 30);
    imgShredderBack->installEventFilter(this);

    imgShredder = new QLabel(pnlToolBox);
    imgShredder->setObjectName(QStringLiteral("imgShredder"));
    imgShredder->setGeometry(7, 238, 78, 34);
    imgShredder->setProperty("Tag", 30);
    imgShredder->installEventFilter(this);
    // Shown only while the shredder animation runs.
    imgShredder->hide();

    // Shown while the page column has the keyboard focus.
    m_focusFrame = new QFrame(pnlToolBox);
    m_focusFrame->setObjectName(QStringLiteral("frmColumnFocus"));
    m_focusFrame->setGeometry(PageLeft - 3, 0, BlockWidth + 6, RowTopOf(VisibleRows) + 1);
    m_focusFrame->setStyleSheet(QStringLiteral("#frmColumnFocus { border: 2px dashed #1d5fb6; }"));
    // The frame lets mouse events through, so clicks and drags reach the bricks under it.
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->hide();

    // Under the column while it has the keyboard: the keys it answers.
    m_lblColumnKeys = new QLabel(LoadStr(ColumnKeysText), pnlToolBox);
    m_lblColumnKeys->setObjectName(QStringLiteral("lblColumnKeys"));
    // The label fills the space from ColumnKeysLeft to the column's right edge, below the last
    // row.
    m_lblColumnKeys->setGeometry(ColumnKeysLeft, RowTopOf(VisibleRows) + 2, CanvasWidth - ColumnKeysLeft - 1,
                                 CanvasHeight - RowTopOf(VisibleRows) - 3);
    m_lblColumnKeys->setWordWrap(true);
    m_lblColumnKeys->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = m_lblColumnKeys->font();
    small.setPixelSize(9);
    m_lblColumnKeys->setFont(small);
    m_lblColumnKeys->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblColumnKeys->hide();

    // Between two rows whose blocks share a line of the page: the bricks
    // are drawn joined.
    for (int gap = 0; gap < VisibleRows - 1; ++gap) {
        // There are VisibleRows - 1 joins, one per pair of neighbouring rows: join g lies between
        // row g and row g + 1.
        auto *join = new QFrame(pnlToolBox);
        join->setObjectName(QStringLiteral("frmJoin%1").arg(gap));
        // The join starts JoinOverlap above the upper brick's bottom and ends JoinOverlap below
        // the lower brick's top. Its height is therefore the gap between rows plus both overlaps.
        join->setGeometry(PageLeft, RowTopOf(gap) + BlockHeight - JoinOverlap, BlockWidth,
                          RowPitch - BlockHeight + 2 * JoinOverlap);
        // The object name goes into the selector, so each frame's style applies to that frame
        // alone.
        join->setStyleSheet(QStringLiteral("#%1 { background: #f4f7fb; border: 2px solid #23395b;"
                                           " border-top: none; border-bottom: none; }")
                                .arg(join->objectName()));
        join->setAttribute(Qt::WA_TransparentForMouseEvents);
        join->hide();
        m_joins << join;
    }

    m_dropLine = new QFrame(pnlToolBox);
    m_dropLine->setObjectName(QStringLiteral("frmDropLine"));
    // Five pixels wider than a brick on each side. Only its y changes during a drag.
    m_dropLine->setGeometry(PageLeft - 5, 0, BlockWidth + 10, DropLineThickness);
    m_dropLine->setStyleSheet(QStringLiteral("#frmDropLine { background: #1d5fb6; }"));
    m_dropLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropLine->hide();
}

QPixmap BuildCanvas::brickPicture(int kind) const
{
    if (kind < 0 || kind >= BlockKindCount)
        return {};
    return ArtOrStandIn(BrickArtName(kind), QSize(BlockWidth, BlockHeight), KindColour(kind),
                        QLatin1String(kindCaptions[kind]));
}

std::unique_ptr<TWebChunk> BuildCanvas::newBlock(int kind) const
{
    // Read at every gesture, so that a change in the preferences counts at once.
    return NewChunk(TBlockKind(kind), ReadPreferences(SettingsStore::shared()).NewLineAfter);
}

int BuildCanvas::kindAt(int index) const
{
    const TWebChunk *chunk = m_document.block(index);
    return chunk ? chunk->Kind() : -1;
}

int BuildCanvas::firstShown() const
{
    // Gives -1 for an empty column. Callers that need a real index clamp it with std::max.
    return SlotList.isEmpty() ? -1 : SlotList.first()->ChunkIndex;
}

TWebBlock *BuildCanvas::newPageBrick()
{
    auto *brick = new TWebBlock(pnlToolBox);
    // Tag is the help topic that BlockMouseUp reports when a page brick is right-clicked.
    brick->Tag = 11;
    brick->setProperty("Tag", 11);
    brick->installEventFilter(this);
    brick->show();
    return brick;
}

void BuildCanvas::freeBrick(TWebBlock *brick)
{
    // A brick may be freed from inside its own mouse event.
    brick->hide();
    brick->removeEventFilter(this);
    // The brick is hidden and unhooked from the filter first, so it neither draws nor reaches
    // eventFilter before the deferred delete runs.
    brick->deleteLater();
}

// ---- public operations ---------------------------------------------------

void BuildCanvas::enterStage()
{
    // Raising the shredder over any widget added since keeps it drawn on top.
    imgShredderBack->raise();
    imgShredder->raise();
}

void BuildCanvas::focusColumn()
{
    pnlToolBox->setFocus(Qt::ShortcutFocusReason);
}

void BuildCanvas::LoadChunk(int index, bool createDetails)
{
    const int kind = kindAt(index);
    if (kind < 0)
        return;
    // With createDetails set, the block's details are first replaced by those of a blank block of
    // the same kind.
    if (createDetails)
        m_document.changeBlock(index, TWebChunk::blank(TBlockKind(kind))->details(), QString());
    PlaceChunk(index);
    updateScrollBar();
}

// Adds a brick only when the index is the next row and lies above VisibleRows. reloadPage calls it
// in index order, so with 10 blocks, indexes 0..7 get bricks and 8 and 9 only count toward the
// scroll bar.
void BuildCanvas::PlaceChunk(int index)
{
    // A row that shows a block already keeps its brick.
    if (index >= VisibleRows || index < SlotList.size())
        return;
    TWebBlock *brick = newPageBrick();
    brick->ChunkIndex = index;
    brick->SlotIndex = index;
    paintBrick(brick);
    brick->move(PageLeft, RowTopOf(index));
    SlotList.append(brick);
    brickPlaced();
    showJoins();
}

void BuildCanvas::SelectChunk(int index)
{
    if (!m_document.block(index))
        return;
    m_document.setCurrentIndex(index);
    // The details take the focus only when the selection did not come from the keyboard;
    // m_keyDriven is set for key presses and for showBlock.
    emit blockSelected(index, !m_keyDriven);
}

// A brick shows its block's kind and content, drawn highlighted for the
// selected block.
void BuildCanvas::paintBrick(TWebBlock *brick)
{
    const TWebChunk *chunk = m_document.block(brick->ChunkIndex);
    if (!chunk)
        return;
    nameBrick(brick);
    // The highlight follows the document's current index, not HighlightedRow, so any brick can be
    // repainted at any time and stay correct.
    brick->Highlighted = brick->ChunkIndex == m_document.currentIndex();
    QPixmap picture = PageBrickPicture(*chunk, brick->Highlighted, brick->devicePixelRatioF());
    if (m_document.isPreparing(chunk)) {
        QPainter painter(&picture);
        // Over the caption, beside the kind's symbol.
        const QRect band = picture.rect().adjusted(BlockHeight, 3, -3, -3);
        painter.fillRect(band, QColor(255, 255, 255, 230));
        painter.setPen(Qt::black);
        painter.drawText(band, Qt::AlignCenter, LoadStr(11202));
    }
    brick->setPixmap(picture);
}

void BuildCanvas::HighLightBlock(int row)
{
    // A row outside the column, as in HighLightBlock(-1), only repaints and announces, and keeps
    // the current selection.
    if (row >= 0 && row < SlotList.size()) {
        HighlightedRow = row;
        SelectChunk(SlotList[row]->ChunkIndex);
    }
    for (TWebBlock *brick : std::as_const(SlotList))
        paintBrick(brick);
    announceSelection();
}

void BuildCanvas::nameBrick(TWebBlock *brick)
{
    if (const TWebChunk *chunk = m_document.block(brick->ChunkIndex))
        brick->setAccessibleName(SpokenBlockName(*chunk));
}

void BuildCanvas::announceSelection()
{
    // Announces only while the column has the focus and an accessibility client is listening; the
    // highlighted brick is then reported as focused.
    if (!pnlToolBox->hasFocus() || !QAccessible::isActive())
        return;
    for (TWebBlock *brick : std::as_const(SlotList)) {
        if (brick->Highlighted) {
            QAccessibleEvent focus(brick, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            return;
        }
    }
}

// ---- following the document -------------------------------------------------------

// Blocks came, went or moved: the column keeps its window on the page (as
// far as the page reaches) and shows what is there now.
void BuildCanvas::followPage()
{
    // With an empty column firstShown is -1, so the window starts at 0. showWindow pulls it back
    // when the page has become shorter.
    showWindow(std::max(0, firstShown()));
}

// Another page: the column starts empty and takes its blocks in order, as
// the reader hands them over.
void BuildCanvas::reloadPage()
{
    clearColumn();
    // LoadChunk with false keeps each block's details, and only places bricks and sizes the scroll
    // bar.
    for (int index = 0; index < m_document.blockCount(); ++index)
        LoadChunk(index, false);
}

void BuildCanvas::clearColumn()
{
    for (TWebBlock *brick : std::as_const(SlotList))
        freeBrick(brick);
    SlotList.clear();
    timUp->stop();
    timDown->stop();
    CanvasDragging = false;
    hideDropLine();
    HighlightedRow = 0;
    ScrollBar1->setMaximum(0);
    ScrollBar1->setValue(0);
    ScrollBar1->hide();
    LastScrollPosition = 0;
    showJoins();
}

// ---- events -----------------------------------------------------------------

bool BuildCanvas::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == pnlToolBox) {
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // Only drags that carry picture files are accepted, so the cursor shows that other
            // drops are refused. The event is consumed either way.
            if (!PictureFilesIn(*drag->mimeData()).isEmpty())
                drag->acceptProposedAction();
            return true;
        }
        if (type == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            dropPictures(*drop->mimeData(), drop->position().toPoint());
            drop->acceptProposedAction();
            return true;
        }
        if (type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Tab and Backtab go on to normal focus handling, so the keyboard can leave the
            // column. Every other key belongs to the column.
            if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                canvasKeyPress(key);
                return true;
            }
        } else if (type == QEvent::FocusIn) {
            m_focusFrame->show();
            m_focusFrame->raise();
            m_lblColumnKeys->show();
            m_lblColumnKeys->raise();
            // After the column itself is announced.
            QTimer::singleShot(0, this, &BuildCanvas::announceSelection);
        } else if (type == QEvent::FocusOut) {
            m_focusFrame->hide();
            m_lblColumnKeys->hide();
            // Leaving the column cancels a waiting Insert, so the next letter typed elsewhere is
            // not taken as a kind.
            setInsertPending(false);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);

    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *brick = qobject_cast<TWebBlock *>(watched);
    // Palette bricks are told apart from page bricks by their object name.
    const bool palette = brick && KindOfPalette(brick->objectName()) >= 0;

    if (palette) {
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && mouse->button() == Qt::LeftButton)
            BrickMouseDown();
        else if (type == QEvent::MouseMove)
            PaletteBrickMove(brick, mouse);
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            PaletteBrickUp(brick);
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton && !PaletteDragging)
            emit whatsThisRequested(brick, mouse->position().toPoint(), BrickTopic(brick->Tag));
        // Every mouse event on a palette brick is consumed here, so none reaches the brick itself.
        return true;
    }
    if (brick) {
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && mouse->button() == Qt::LeftButton)
            BlockMouseDown();
        else if (type == QEvent::MouseMove)
            BlockMouseMove(brick, mouse);
        else if (type == QEvent::MouseButtonRelease) {
            // A left release inside the brick counts as a click. It selects the block before
            // BlockMouseUp ends any drag.
            if (mouse->button() == Qt::LeftButton && brick->rect().contains(mouse->position().toPoint()))
                BlockClick(brick);
            BlockMouseUp(brick, mouse);
        }
        return true;
    }
    if (widget && type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton
        && (widget == imgBackground || widget == imgShredder || widget == imgShredderBack)) {
        // Right clicks on the background and on the shredder pictures ask for help with the topic
        // stored in their Tag property.
        emit whatsThisRequested(widget, mouse->position().toPoint(), widget->property("Tag").toInt());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BuildCanvas::holdHand()
{
    // setOverrideCursor stacks cursors. While the hand is already held, the top cursor is changed
    // instead, so a single releaseHand clears it.
    if (m_handHeld)
        QGuiApplication::changeOverrideCursor(handCursor(true));
    else
        QGuiApplication::setOverrideCursor(handCursor(true));
    m_handHeld = true;
}

void BuildCanvas::releaseHand()
{
    if (!m_handHeld)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_handHeld = false;
}

// ---- palette drags ----------------------------------------------------------

void BuildCanvas::BrickMouseDown()
{
    holdHand();
    PlayWave(QStringLiteral("wavClick1"));
}

void BuildCanvas::PaletteBrickMove(TWebBlock *brick, QMouseEvent *event)
{
    // Only a plain left-button drag moves a palette brick.
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    // No new drag can start while a brick is sliding home.
    if (SlideRunning)
        return;
    if (!PaletteDragging) {
        // A drag starts only from a brick that stands at its home position.
        if (brick->x() != PaletteLeft)
            return;
        brick->raise();
        imgShredderBack->raise();
        imgShredder->raise();
        PaletteDragging = true;
        startDragging(brick);
        // The grab point is always the brick's top middle, whatever point was pressed.
        GrabPoint = QPoint(BlockWidth / 2, 0);
    }
    const QPoint mouse = event->position().toPoint();
    const int leftBefore = brick->x();
    // PaletteDragStep works out the brick's next place and whether it has crossed the snap line.
    // PastSnapLine carries that answer to the next move.
    const PaletteStep step = PaletteDragStep(brick->x(), brick->y(), mouse.x() - GrabPoint.x(),
                                             mouse.y() - GrabPoint.y(), PastSnapLine);
    PastSnapLine = step.pastSnapLine;
    // A negative row leaves the auto-scroll timers as they are.
    if (step.row >= 0)
        applyAutoScroll(step.row, leftBefore);
    brick->move(step.left, step.top);
    showDropLine();
}

void BuildCanvas::showDropLine()
{
    if (!m_dragged) {
        hideDropLine();
        return;
    }
    const int row = DragRowAt(m_dragged->y());
    const int shown = SlotList.size();
    int gap = -1;
    // A palette brick shows a line only where letting go would drop it. A page brick shows one
    // unless the column is empty or the brick is over the shredder.
    if (KindOfPalette(m_dragged->objectName()) >= 0) {
        // Only a brick that would be dropped lands anywhere.
        if (PaletteReleaseAt(m_dragged->x()) == PaletteRelease::Drop)
            gap = PaletteDropGap(row, shown);
    } else if (shown > 0 && !ShredsAt(row, m_dragged->x())) {
        // PageDropGap gets the dragged block's row inside the window: its index minus the first
        // shown index.
        gap = PageDropGap(row, shown, m_dragged->ChunkIndex - firstShown());
    }
    if (gap < 0) {
        m_dropLine->hide();
        return;
    }
    m_dropLine->move(m_dropLine->x(), DropLineTop(gap, DropLineThickness));
    m_dropLine->show();
    m_dropLine->raise();
}

void BuildCanvas::startDragging(TWebBlock *brick)
{
    m_dragged = brick;
    // The rows under the brick show through it.
    auto *seeThrough = new QGraphicsOpacityEffect(brick);
    seeThrough->setOpacity(0.7);
    brick->setGraphicsEffect(seeThrough);
}

void BuildCanvas::hideDropLine()
{
    // Setting a null effect deletes the previous one, because the widget owns it.
    if (m_dragged)
        m_dragged->setGraphicsEffect(nullptr);
    m_dragged = nullptr;
    m_dropLine->hide();
}

void BuildCanvas::applyAutoScroll(int row, int leftBefore)
{
    const AutoScroll change = AutoScrollFor(row, leftBefore);
    // A timer that is already running is left alone, so its rhythm is not reset on every mouse
    // move.
    const auto apply = [](QTimer *timer, TimerChange what) {
        if (what == TimerChange::Start && !timer->isActive())
            timer->start();
        else if (what == TimerChange::Stop)
            timer->stop();
    };
    apply(timUp, change.up);
    apply(timDown, change.down);
}

void BuildCanvas::PaletteBrickUp(TWebBlock *brick)
{
    if (PaletteDragging) {
        // Where the brick is let go decides what happens: it drops on the page, jumps back at
        // once, or slides home.
        switch (PaletteReleaseAt(brick->x())) {
        case PaletteRelease::Drop:
            PlayWave(QStringLiteral("wavClick2"));
            // DropOnPage also starts the brick's slide back to the palette.
            DropOnPage(brick);
            break;
        case PaletteRelease::JumpHome:
            brick->move(PaletteLeft, brick->y());
            SlideRunning = false;
            PaletteDragging = false;
            break;
        case PaletteRelease::SlideHome:
            ReturnToPalette(brick);
            break;
        }
        PastSnapLine = false;
    }
    hideDropLine();
    releaseHand();
}

void BuildCanvas::DropOnPage(TWebBlock *brick)
{
    timUp->stop();
    timDown->stop();
    const int row = DragRowAt(brick->y());
    const int kind = KindOfPalette(brick->objectName());
    const int shown = SlotList.size();
    const int first = std::max(0, firstShown());
    // Below the last brick the block goes to the end of the page; on a brick
    // it goes in front of that brick's block.
    const bool append = row > shown - 1;
    // With 8 rows shown, a drop on row 8 or below appends at blockCount, while a drop on row 3
    // inserts at the index of SlotList[3].
    const int index = append ? m_document.blockCount() : SlotList[row]->ChunkIndex;
    // On the last row of a full column the column moves down one block,
    // when the page went further than the column showed.
    const bool scrollOn = !append && shown == VisibleRows && row == VisibleRows - 1
                          && first < ScrollMaximum(m_document.blockCount());

    m_document.history().addBlock(index, newBlock(kind));
    // Appending to a full column of 20 blocks puts the new block at index 20 and shows blocks
    // 13..20, with the new one in row 7.
    if (append && shown == VisibleRows)
        showWindow(index - (VisibleRows - 1));  // the new block in the last row
    else if (scrollOn)
        showWindow(first + 1);

    SelectChunk(index);
    // The highlight row is the new block's index minus the window's first index, read after any
    // scroll.
    HighLightBlock(index - firstShown());
    brickPlaced();
    ReturnToPalette(brick);
}

void BuildCanvas::ReturnToPalette(TWebBlock *brick)
{
    SlidingBrick = brick;
    // The slide starts SlideOffset left of home, on the brick's palette row (Tag), and
    // timAnimTimer then steps it to the right.
    brick->move(PaletteLeft - SlideOffset, brick->Tag);
    timAnim->start();
    timUp->stop();
    timDown->stop();
}

void BuildCanvas::timAnimTimer()
{
    // SlideRunning blocks new palette drags until the slide ends.
    SlideRunning = true;
    if (!SlidingBrick) {
        timAnim->stop();
        SlideRunning = false;
        PaletteDragging = false;
        return;
    }
    SlidingBrick->move(SlidingBrick->x() + SlideStep, SlidingBrick->y());
    if (SlidingBrick->x() >= PaletteLeft) {
        // At the end every palette brick is set exactly at PaletteLeft, so the last step cannot
        // leave one past its home.
        for (TWebBlock *brick : PaletteBricks)
            brick->move(PaletteLeft, brick->y());
        timAnim->stop();
        SlideRunning = false;
        PaletteDragging = false;
    }
}

// ---- page drags ----------------------------------------------------------------

void BuildCanvas::BlockClick(TWebBlock *brick)
{
    // A click during a palette drag, or on the block that is already selected, changes nothing.
    if (!PaletteDragging && brick->ChunkIndex != m_document.currentIndex()) {
        SelectChunk(brick->ChunkIndex);
        HighLightBlock(brick->SlotIndex);
    }
    holdHand();
}

void BuildCanvas::BlockMouseDown()
{
    holdHand();
}

void BuildCanvas::BlockMouseMove(TWebBlock *brick, QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton || PaletteDragging)
        return;
    if (!CanvasDragging) {
        const int row = brick->SlotIndex;
        // A drag starts only from a brick that still holds its own row in SlotList.
        if (row < 0 || row >= SlotList.size() || SlotList[row] != brick)
            return;
        // The copy keeps the row; the grabbed brick follows the mouse.
        TWebBlock *copy = newPageBrick();
        copy->setPixmap(brick->pixmap());
        copy->ChunkIndex = brick->ChunkIndex;
        copy->SlotIndex = brick->SlotIndex;
        copy->move(brick->pos());
        // The copy takes the brick's place in SlotList, so layout and scrolling work on the copy.
        // The original follows the mouse and is freed in ArrayDrop.
        SlotList[row] = copy;
        GrabPoint = QPoint(BlockWidth / 2, 0);
        brick->raise();
        imgShredderBack->raise();
        imgShredder->raise();
        HighLightBlock(row);
        holdHand();
        CanvasDragging = true;
        startDragging(brick);
        PlayWave(QStringLiteral("wavClick1"));
    }
    const QPoint mouse = event->position().toPoint();
    const int leftBefore = brick->x();
    const PageStep step
        = PageDragStep(brick->x(), brick->y(), mouse.x() - GrabPoint.x(), mouse.y() - GrabPoint.y());
    applyAutoScroll(step.row, leftBefore);
    brick->move(step.left, step.top);
    showDropLine();
}

void BuildCanvas::BlockMouseUp(TWebBlock *brick, QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && CanvasDragging) {
        hideDropLine();
        ArrayDrop(brick);
        CanvasDragging = false;
    }
    // A right release asks for help only when no drag is going on. Every other release lets go of
    // the hand cursor.
    if (event->button() != Qt::RightButton)
        releaseHand();
    else if (!CanvasDragging)
        emit whatsThisRequested(brick, event->position().toPoint(), brick->Tag);
}

void BuildCanvas::ArrayDrop(TWebBlock *dragged)
{
    timUp->stop();
    timDown->stop();
    int row = DragRowAt(dragged->y());
    if (ShredsAt(row, dragged->x())) {
        ShredWebBlock(dragged);
    } else {
        PlayWave(QStringLiteral("wavClick2"));
        // A release below the last brick counts as the last row.
        row = std::min(row, int(SlotList.size()) - 1);
        const int target = SlotList[row]->ChunkIndex;
        const int from = dragged->ChunkIndex;
        // Letting go on the block's own row, or dragging a block that no longer exists, moves
        // nothing.
        if (target != from && m_document.block(from)) {
            // The column window stays: the block shows where it was let go.
            m_document.history().moveBlock(from, target);
            HighLightBlock(row);
        }
    }
    // The dragged original is freed in both branches, while its copy stays in SlotList.
    freeBrick(dragged);
}

void BuildCanvas::ShredWebBlock(TWebBlock *dragged)
{
    shredAt(dragged->SlotIndex, dragged->ChunkIndex);
}

void BuildCanvas::shredAt(int row, int index)
{
    const int shown = SlotList.size();
    if (row < 0 || row >= shown || !m_document.block(index))
        return;
    const int first = firstShown();
    // r is the row to highlight after the shred; it moves up one when the shredded row was the
    // last one and the window shrinks.
    int r = row;

    m_document.history().shredBlock(index);
    // The selection is cleared first. The highlight at the end picks a new block when one is left
    // in the column.
    m_document.setCurrentIndex(-1);

    // ShredLayoutFor decides how the window closes the gap: refill the same window, scroll up by
    // one, or restart at the top.
    const ShredLayout layout = ShredLayoutFor(shown, r, index, first, m_document.blockCount());
    switch (layout) {
    case ShredLayout::RefillRow:
        showWindow(first);
        break;
    case ShredLayout::ScrollUp:
        showWindow(first - 1);
        break;
    case ShredLayout::ShrinkEnd:
        showWindow(0);
        if (r == shown - 1)
            --r;
        break;
    }

    AnimateShredder();
    PlayWave(QStringLiteral("wavShred"));
    // With no block left the blank panel shows (the details follow the
    // document).
    if (r >= 0 && r < SlotList.size())
        HighLightBlock(r);
}

void BuildCanvas::AnimateShredder()
{
    timShredder->setInterval(ShredderInterval);
    m_shredderFrame = 0;
    timShredder->start();
}

void BuildCanvas::timShredderTimer()
{
    // After the last frame the shredder hides and its back is raised again. Before that, one frame
    // is drawn per tick.
    if (m_shredderFrame == ShredderFrames) {
        imgShredderBack->raise();
        imgShredder->hide();
        m_shredderFrame = 0;
        timShredder->stop();
    } else {
        imgShredder->show();
        QPixmap frame(imgShredder->size());
        frame.fill(Qt::transparent);
        {
            QPainter painter(&frame);
            if (!DrawArtIfPresent(painter, memBuzzsaw.at(m_shredderFrame), 0, 0)) {
                // Stand-in: a saw whose teeth move with the frame.
                painter.fillRect(frame.rect().adjusted(0, 10, 0, 0), QColor(0x55, 0x55, 0x5a));
                painter.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 2));
                for (int x = (m_shredderFrame * 3) % 9; x < frame.width(); x += 9)
                    painter.drawLine(x, 10, x + 4, 2);
            }
        }
        imgShredder->setPixmap(frame);
        ++m_shredderFrame;
    }
    imgShredder->update();
}

// ---- layout and scrolling ---------------------------------------------------

void BuildCanvas::LayoutSlots(int startRow, int startIndex, bool addBrick)
{
    // addBrick lets a scroll grow a short column by one brick before the layout.
    if (addBrick)
        SlotList.append(newPageBrick());
    const int count = m_document.blockCount();
    for (int r = 0; r < SlotList.size(); ++r) {
        TWebBlock *brick = SlotList[r];
        // Row r shows startIndex shifted by r - startRow. With startRow 0 and startIndex 5, row 2
        // shows block 7.
        const int index = startIndex - startRow + r;
        if (index < 0 || index >= count)
            continue;  // the callers never ask for one; keep the brick as it was
        brick->ChunkIndex = index;
        brick->SlotIndex = r;
        paintBrick(brick);
        brick->move(PageLeft, RowTopOf(r));
        brick->show();
    }
    showJoins();
}

void BuildCanvas::showJoins()
{
    for (int gap = 0; gap < m_joins.size(); ++gap) {
        // Join g compares the blocks in rows g and g + 1. A join without both rows stays hidden.
        const TWebChunk *above
            = gap + 1 < SlotList.size() ? m_document.block(SlotList[gap]->ChunkIndex) : nullptr;
        const TWebChunk *below = above ? m_document.block(SlotList[gap + 1]->ChunkIndex) : nullptr;
        const bool joined = below && SharesLine(*above, *below);
        m_joins[gap]->setVisible(joined);
        if (joined)
            m_joins[gap]->raise();
        // Heard as well as seen.
        if (below)
            SlotList[gap + 1]->setAccessibleDescription(joined ? LoadStr(JoinedText) : QString());
    }
    // The first row has no brick above it, so it never carries the joined description.
    if (!SlotList.isEmpty())
        SlotList.first()->setAccessibleDescription(QString());
}

void BuildCanvas::brickPlaced()
{
    timInit->stop();
    // Once a brick is placed, the hint stops blinking and stays shown.
    lblBuildRight->show();
}

void BuildCanvas::updateScrollBar()
{
    const int count = m_document.blockCount();
    // Only pages longer than the column get a scroll bar. ScrollMaximum gives the largest possible
    // first index.
    if (count > VisibleRows) {
        ScrollBar1->setMaximum(ScrollMaximum(count));
        ScrollBar1->setEnabled(true);
        ScrollBar1->show();
    } else {
        ScrollBar1->setMaximum(0);
        ScrollBar1->hide();
    }
}

// Keeps the scroll bar on the block the column shows in row 0, so that the
// next change moves the column from where it really is.
void BuildCanvas::syncScrollBar()
{
    const int first = std::max(0, firstShown());
    // Signals are blocked, so setting the value does not scroll the column a second time through
    // ScrollBar1Change.
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setValue(first);
    // The value is read back because setValue clamps it to the bar's range.
    LastScrollPosition = ScrollBar1->value();
}

void BuildCanvas::ScrollDown()
{
    // Nothing below the last shown block means there is nothing to scroll to.
    if (SlotList.isEmpty() || SlotList.last()->ChunkIndex >= m_document.blockCount() - 1)
        return;
    LayoutSlots(0, firstShown() + 1, SlotList.size() < VisibleRows);
    // Blocks shift up one row, so the highlight moves up one row to stay on its block. From row 0
    // it stays in row 0 and so selects the next block.
    HighLightBlock(HighlightedRow > 0 ? HighlightedRow - 1 : 0);
}

void BuildCanvas::ScrollUp()
{
    if (SlotList.isEmpty() || firstShown() <= 0)
        return;
    LayoutSlots(0, firstShown() - 1, SlotList.size() < VisibleRows);
    // The highlight moves down with its block. From the last row it stays there and so selects the
    // block that now fills it.
    HighLightBlock(HighlightedRow + 1 > SlotList.size() - 1 ? HighlightedRow : HighlightedRow + 1);
}

void BuildCanvas::ScrollBar1Change(int position)
{
    // The column and the detail panel it selects into change together:
    // the whole stage is drawn once, afterwards.
    QWidget *stage = parentWidget() ? parentWidget() : this;
    stage->setUpdatesEnabled(false);
    // Only the direction of the change counts, so a jump of several positions still scrolls a
    // single row.
    if (position > LastScrollPosition)
        ScrollDown();
    else if (position < LastScrollPosition)
        ScrollUp();
    LastScrollPosition = position;
    // Held at the top or bottom, a brick scrolls the column under it.
    if (m_dragged)
        showDropLine();
    stage->setUpdatesEnabled(true);
    stage->update();
}

void BuildCanvas::timInitTimer()
{
    // The hint blinks: it is shown for HintShownInterval and hidden for HintHiddenInterval.
    const bool show = !lblBuildRight->isVisible();
    lblBuildRight->setVisible(show);
    timInit->setInterval(show ? HintShownInterval : HintHiddenInterval);
}

// ---- keyboard ------------------------------------------------------------------

// Lays the column out with `first` in row 0 (limited to what the page has),
// with as many bricks as there are blocks, up to eight.
void BuildCanvas::showWindow(int first)
{
    const int count = m_document.blockCount();
    const int wanted = std::min(count, VisibleRows);
    // The brick count follows the page: with 3 blocks the column keeps 3 bricks, and with 12 it
    // keeps VisibleRows.
    while (SlotList.size() < wanted)
        SlotList.append(newPageBrick());
    while (SlotList.size() > wanted)
        freeBrick(SlotList.takeLast());
    // The first index is clamped to 0..ScrollMaximum, so a window asked to start past the end
    // slides back.
    first = std::clamp(first, 0, ScrollMaximum(count));
    LayoutSlots(0, first, false);
    updateScrollBar();
    // The range is set before the value, so the value is not clamped to an old maximum.
    syncScrollBar();
}

int BuildCanvas::firstShowing(int index) const
{
    const int first = std::max(0, firstShown());
    // Scrolls as little as possible: a block above the window becomes row 0, a block below it
    // becomes the last row, and a block inside keeps the window. With first at 4 and 8 rows, index
    // 15 gives 15 - 7 = 8.
    if (index < first)
        return index;
    if (index > first + VisibleRows - 1)
        return index - (VisibleRows - 1);
    return first;
}

void BuildCanvas::selectBlock(int index)
{
    if (!m_document.block(index))
        return;
    showWindow(firstShowing(index));
    HighLightBlock(index - firstShown());
}

void BuildCanvas::moveSelectedBlock(int delta)
{
    const int from = m_document.currentIndex();
    const int to = from + delta;
    // Moving past either end of the page, or onto the same place, does nothing.
    if (!m_document.block(from) || !m_document.block(to) || from == to)
        return;
    m_document.history().moveBlock(from, to);
    PlayWave(QStringLiteral("wavClick2"));
    selectBlock(to);
}

void BuildCanvas::shredSelectedBlock()
{
    const int index = m_document.currentIndex();
    if (!m_document.block(index))
        return;
    // The block is brought into view first, so shredAt can work out its row.
    selectBlock(index);
    shredAt(index - firstShown(), index);
}

void BuildCanvas::insertBlock(int kind)
{
    if (kind < 0 || kind >= BlockKindCount)
        return;
    const int current = m_document.currentIndex();
    // The new block goes after the selected one, or at the end when nothing is selected.
    const int at = current >= 0 ? current + 1 : m_document.blockCount();
    m_document.history().addBlock(at, newBlock(kind));
    PlayWave(QStringLiteral("wavClick2"));
    brickPlaced();
    selectBlock(at);
}

void BuildCanvas::showBlock(int index)
{
    if (!m_document.block(index))
        return;
    if (index == m_document.currentIndex()) {
        // Its panel shows it already (and may have the keyboard).
        showWindow(firstShowing(index));
        // -1 keeps the current selection and only repaints, so the focus stays in the panel.
        HighLightBlock(-1);
        return;
    }
    // m_keyDriven stays set during the selection, so blockSelected asks for no focus move. It is
    // restored on return.
    const QScopedValueRollback keepFocus(m_keyDriven, true);
    selectBlock(index);
}

// ---- pictures from outside ---------------------------------------------------------

void BuildCanvas::dropPictures(const QMimeData &data, QPoint at)
{
    const QStringList files = PictureFilesIn(data);
    if (files.isEmpty())
        return;
    // In front of the block in the row let go on; below the last, at the end.
    const int row = std::max(0, RowAtTop(at.y()));
    // Rows above the first count as row 0.
    const int index = row < SlotList.size() ? SlotList[row]->ChunkIndex : m_document.blockCount();
    importBeside(index, files);
}

void BuildCanvas::pastePicture()
{
    // When the clipboard holds no data, nothing is pasted.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const int current = m_document.currentIndex();
    const int at = current >= 0 ? current + 1 : m_document.blockCount();
    if (const QStringList files = PictureFilesIn(*data); !files.isEmpty()) {
        importBeside(at, files);
    } else if (data->hasImage()) {
        // Pasted pictures are named one after the other: made here, in turn.
        addPictures(at, {ImportPastedImage(qvariant_cast<QImage>(data->imageData()), HTMLFolder(),
                                           GraphicsFolder(), ReadPictureSettings(SettingsStore::shared()))});
    }
}

void BuildCanvas::importBeside(int index, const QStringList &files)
{
    const PictureSettings settings = ReadPictureSettings(SettingsStore::shared());
    const QString htmlFolder = HTMLFolder();
    const QString graphicsFolder = GraphicsFolder();
    // Large photos take a moment: the window stays live, the status line
    // says what is going on, and the blocks come in one step when all are ready.
    ++m_picturesPreparing;
    emit statusChanged(LoadStr(11203));
    // The lambda captures the file list, the folders and the settings by value. then(this, ...)
    // runs the rest in this object's thread.
    ImportBeside([=] {
        QList<ImportedImage> pictures;
        for (const QString &file : files)
            pictures << ImportBlockImage(file, htmlFolder, graphicsFolder, settings);
        return pictures;
    }).then(this, [this, index](const QList<ImportedImage> &pictures) {
        // The counter lets several imports overlap: the status line clears only when the last one
        // finishes.
        if (--m_picturesPreparing == 0)
            emit statusChanged(QString());
        // The page may have become shorter meanwhile.
        addPictures(std::min(index, m_document.blockCount()), pictures);
    });
}

void BuildCanvas::addPictures(int index, const QList<ImportedImage> &pictures)
{
    PageDocument::Blocks blocks;
    QStringList refused;
    for (const ImportedImage &picture : pictures) {
        // Failed pictures are collected and reported together, and the others still become blocks.
        if (!picture.ok) {
            refused << picture.error;
            continue;
        }
        auto chunk = newBlock(bkImage);
        TakePicture(*chunk->Image(), picture);
        blocks.push_back(std::move(chunk));
    }
    if (!blocks.empty()) {
        // All the new blocks go in as one history step.
        m_document.history().addBlocks(index, std::move(blocks));
        PlayWave(QStringLiteral("wavClick2"));
        brickPlaced();
        selectBlock(index);
    }
    if (!refused.isEmpty())
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok,
                              refused.join(QStringLiteral("\n\n")));
}

void BuildCanvas::canvasKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    m_keyDriven = true;
    // After Insert, the next key is taken as a kind letter and ends the wait whatever it is: P
    // gives kind 0 and R gives kind 5.
    if (m_insertPending) {
        setInsertPending(false);
        const QString letters = QStringLiteral("PLIHER");  // R: a rule, the Line block
        const int kind = letters.indexOf(QKeySequence(key).toString().toUpper());
        if (key >= Qt::Key_A && key <= Qt::Key_Z && kind >= 0)
            insertBlock(kind);
    } else if (key == Qt::Key_Insert) {
        setInsertPending(true);
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int delta = key == Qt::Key_Up ? -1 : 1;
        // Ctrl with an arrow key moves the selected block. Without Ctrl the selection moves, and
        // it starts at the window's first block when nothing is selected.
        if (ctrl)
            moveSelectedBlock(delta);
        else if (m_document.currentIndex() < 0)
            selectBlock(std::max(0, firstShown()));
        else
            selectBlock(m_document.currentIndex() + delta);
    } else if (key == Qt::Key_Delete) {
        shredSelectedBlock();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit detailsRequested();
    } else if (event->matches(QKeySequence::Paste)) {
        pastePicture();
    }
    // Cleared after each key, so selections made with the mouse move the focus again.
    m_keyDriven = false;
}

// Insert waits for the letter of a kind; the status says which.
void BuildCanvas::setInsertPending(bool pending)
{
    // An unchanged state emits nothing, so losing the focus with no wait pending leaves the status
    // line alone.
    if (m_insertPending == pending)
        return;
    m_insertPending = pending;
    emit statusChanged(pending ? LoadStr(InsertPromptText) : QString());
}

}  // namespace velmora
