#pragma once
// The build stage (`pnlBuild`): the builder canvas on the left (palette,
// page column, shredder, scroll bar) and the detail panel of the selected
// block on the right. It works on the page state the main window owns.
//
// The canvas is driven by the mouse (drag bricks from the palette onto the
// page column, up and down it, or down to the shredder) and by the keyboard
// once the page column has the focus: Up/Down move the selection,
// Ctrl+Up/Down move the selected block, Delete shreds it, Enter goes to its
// details (Escape there comes back), and Insert followed by P, L, I, H, E or
// R (rule) adds a block after the selection.
//
// When a drag starts, the grab point is taken as the middle of the brick's
// top edge without moving the mouse pointer (moving the pointer is not
// possible on every platform); the brick then jumps once so that this point
// sits under the pointer.

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QScrollBar;
class QTimer;
class QFrame;
class QMouseEvent;
class QKeyEvent;

namespace velmora {

class PageState;
class TWebBlock;
class BlockDetails;

class BuildPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BuildPanel(PageState &page, QWidget *parent = nullptr);

    // The build stage was entered: the shredder comes to the front.
    void enterStage();
    // The widget half of clearing the page: no bricks, the scroll bar
    // hidden, the blank detail panel shown.
    void clearPage();
    // Places block `index`, just appended by the document reader, on the
    // canvas; with `createDetails` it first gets a blank details record.
    void LoadChunk(int index, bool createDetails);
    // Makes block `index` the current one and shows its detail panel.
    void SelectChunk(int index);
    // Highlights the brick in `row` and selects its block.
    void HighLightBlock(int row);

    // The bricks of the page column in row order, and the block in row 0
    // (-1 when the column is empty).
    const QList<TWebBlock *> &slotBricks() const { return SlotList; }
    int firstShown() const;
    int highlightedRow() const { return HighlightedRow; }
    BlockDetails &details() { return *m_details; }

    // Keyboard counterparts of the mouse gestures, on the selected block.
    void selectBlock(int index);
    void moveSelectedBlock(int delta);
    void shredSelectedBlock();
    void insertBlock(int kind);

signals:
    // A right click asked for the What's-This menu of `control` at `pos`
    // (in the control's coordinates); the main window owns that menu.
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCanvas();
    TWebBlock *newPageBrick();
    QPixmap brickPicture(int kind) const;
    int kindAt(int index) const;

    // Palette drags.
    void BrickMouseDown();
    void PaletteBrickMove(TWebBlock *brick, QMouseEvent *event);
    void PaletteBrickUp(TWebBlock *brick);
    void DropOnPage(TWebBlock *brick);
    void ReturnToPalette(TWebBlock *brick);
    void timAnimTimer();

    // Page drags.
    void BlockClick(TWebBlock *brick);
    void BlockMouseDown();
    void BlockMouseMove(TWebBlock *brick, QMouseEvent *event);
    void BlockMouseUp(TWebBlock *brick, QMouseEvent *event);
    void ArrayDrop(TWebBlock *dragged);
    void ShredWebBlock(TWebBlock *dragged);
    void shredAt(int row, int index);
    void AnimateShredder();
    void timShredderTimer();

    // Layout and scrolling.
    void LayoutSlots(int startRow, int startIndex, bool addBrick);
    void PlaceChunk(int index, int kind);
    void ClearHighlight(TWebBlock *brick);
    void applyAutoScroll(int row, int leftBefore);
    void ScrollDown();
    void ScrollUp();
    void ScrollBar1Change(int position);
    void timInitTimer();
    void brickPlaced();
    void updateScrollBar();
    void showWindow(int first);
    void syncScrollBar();

    void holdHand();
    void releaseHand();
    void canvasKeyPress(QKeyEvent *event);
    void freeBrick(TWebBlock *brick);

    PageState &m_page;
    BlockDetails *m_details = nullptr;

public:
    // Controls under the names the rest of the program (and the tests) use.
    QWidget *pnlToolBox = nullptr;
    QLabel *imgBackground = nullptr;
    std::array<TWebBlock *, 6> PaletteBricks{};  // imgBrPara ... imgBrLine
    QLabel *lblBuildBlocks = nullptr;
    QLabel *lblDelete = nullptr;
    QLabel *imgShredderBack = nullptr;
    QLabel *imgShredder = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QLabel *lblBuildRight = nullptr;
    QLabel *lblBuildLeft = nullptr;
    QTimer *timInit = nullptr;
    QTimer *timAnim = nullptr;
    QTimer *timUp = nullptr;
    QTimer *timDown = nullptr;
    QTimer *timShredder = nullptr;

private:
    QStringList memBuzzsaw;  // names of the shredder frames
    QFrame *m_focusFrame = nullptr;
    QList<TWebBlock *> SlotList;

    bool PaletteDragging = false;
    bool PastSnapLine = false;
    bool SlideRunning = false;
    TWebBlock *SlidingBrick = nullptr;
    bool CanvasDragging = false;
    QPoint GrabPoint;
    int HighlightedRow = 0;
    int LastScrollPosition = 0;
    int m_shredderFrame = 0;
    bool m_handHeld = false;
    bool m_insertPending = false;
};

}  // namespace velmora
