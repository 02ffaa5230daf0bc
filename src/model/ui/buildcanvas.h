#pragma once
// The builder canvas, the left half of the build stage: the palette of six
// bricks, the page column of at most eight rows (`pnlToolBox`), the
// shredder, the scroll bar beside the column and the blinking hint above.
//
// It is driven by the mouse (drag bricks from the palette onto the page
// column, up and down it, or down to the shredder) and by the keyboard once
// the page column has the focus: Up/Down move the selection, Ctrl+Up/Down
// move the selected block, Delete shreds it, Enter goes to its details, and
// Insert followed by P, L, I, H, E or R (rule) adds a block after the
// selection, and Ctrl+V pastes a picture as an Image block after it. A line
// under the column shows these keys while it has the focus, and assistive
// tools hear each brick's block and which one is selected.
//
// Picture files dropped on the page column from the file manager become
// Image blocks at the row they are let go on, taken in as the image picker
// takes a picture (a file that cannot be used is refused with a message).
//
// Every change to the page goes to the page document; the column follows
// the document's signals, keeping its window on the page, and each gesture
// then places the window and the highlight as its own rules say.
//
// When a drag starts, the grab point is taken as the middle of the brick's
// top edge without moving the mouse pointer (moving the pointer is not
// possible on every platform); the brick then jumps once so that this point
// sits under the pointer. A dragged brick follows the mouse freely; it
// lands on the row it is mostly over, and a line between the rows shows
// where that is.

#include "model/imageimport.h"
#include "model/webchunk.h"

#include <array>
#include <memory>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QFrame;
class QKeyEvent;
class QLabel;
class QMimeData;
class QMouseEvent;
class QScrollBar;
class QTimer;

namespace velmora {

class PageDocument;
class TWebBlock;

class BuildCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit BuildCanvas(PageDocument &document, QWidget *parent = nullptr);

    // The build stage was entered: the shredder comes to the front.
    void enterStage();
    // The keyboard goes to the page column.
    void focusColumn();
    // Places block `index`, just loaded, on the column; with
    // `createDetails` the block first gets a blank details record.
    void LoadChunk(int index, bool createDetails);
    // Makes block `index` the selected one and asks for its details.
    void SelectChunk(int index);
    // Highlights the brick in `row` and selects its block.
    void HighLightBlock(int row);

    // The bricks of the page column in row order, and the block in row 0
    // (-1 when the column is empty).
    const QList<TWebBlock *> &slotBricks() const { return SlotList; }
    int firstShown() const;
    int highlightedRow() const { return HighlightedRow; }

    // Keyboard counterparts of the mouse gestures, on the selected block.
    void selectBlock(int index);
    void moveSelectedBlock(int delta);
    void shredSelectedBlock();
    void insertBlock(int kind);
    // An undo or redo concerns block `index`: it is brought into view and
    // selected, the keyboard staying where it is.
    void showBlock(int index);

    // Picture files dropped at `at` (page column coordinates), or the
    // clipboard's picture or picture files pasted after the selection.
    void dropPictures(const QMimeData &data, QPoint at);
    void pastePicture();

signals:
    // Block `index` was selected: its detail panel is to be shown, and
    // with `moveFocus` given the keyboard focus.
    void blockSelected(int index, bool moveFocus);
    // Enter on the column: the selected block's details take the keyboard.
    void detailsRequested();
    // A right click asked for the What's-This menu of `control` at `pos`
    // (in the control's coordinates).
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);
    // A line for the status: which key the keyboard expects now, or that
    // dropped pictures are being prepared; "" when there is nothing to say.
    void statusChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBox();
    TWebBlock *newPageBrick();
    QPixmap brickPicture(int kind) const;
    // A block the user adds: the palette's defaults, and "new line after"
    // as the preferences say.
    std::unique_ptr<TWebChunk> newBlock(int kind) const;
    int kindAt(int index) const;

    // Following the document.
    void followPage();
    void reloadPage();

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
    void PlaceChunk(int index);
    void clearColumn();
    void paintBrick(TWebBlock *brick);
    // Joins the bricks of the rows whose blocks share a line of the page.
    void showJoins();
    // The brick's accessible name, from its block.
    void nameBrick(TWebBlock *brick);
    // Tells assistive tools which brick is selected, while the column has
    // the keyboard.
    void announceSelection();
    void applyAutoScroll(int row, int leftBefore);
    // The line where the dragged brick would land if let go now (hidden
    // when it would not land on the page or would stay where it is).
    void startDragging(TWebBlock *brick);
    void showDropLine();
    // Also ends the look of the brick being dragged.
    void hideDropLine();
    void setInsertPending(bool pending);
    void ScrollDown();
    void ScrollUp();
    void ScrollBar1Change(int position);
    void timInitTimer();
    void brickPlaced();
    void updateScrollBar();
    void showWindow(int first);
    // The block in row 0 of a window that shows `index`, moving as little as
    // possible.
    int firstShowing(int index) const;
    // Image blocks for `pictures` from `index` on, one step; the pictures
    // that could not be taken in are named in one message.
    void addPictures(int index, const QList<ImportedImage> &pictures);
    // Prepares `files` beside the window, then adds them at `index`.
    void importBeside(int index, const QStringList &files);
    void syncScrollBar();

    void holdHand();
    void releaseHand();
    void canvasKeyPress(QKeyEvent *event);
    void freeBrick(TWebBlock *brick);

    PageDocument &m_document;

    QWidget *pnlToolBox = nullptr;
    QLabel *imgBackground = nullptr;
    std::array<TWebBlock *, 6> PaletteBricks{};  // imgBrPara ... imgBrLine
    QLabel *lblBuildBlocks = nullptr;
    QLabel *lblDelete = nullptr;
    QLabel *imgShredderBack = nullptr;
    QLabel *imgShredder = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QLabel *lblBuildRight = nullptr;
    QFrame *m_focusFrame = nullptr;
    QLabel *m_lblColumnKeys = nullptr;
    QFrame *m_dropLine = nullptr;
    QList<QFrame *> m_joins;  // m_joins[g] joins rows g and g + 1
    // The brick being dragged, palette or page; null between drags.
    TWebBlock *m_dragged = nullptr;
    QTimer *timInit = nullptr;
    QTimer *timAnim = nullptr;
    QTimer *timUp = nullptr;
    QTimer *timDown = nullptr;
    QTimer *timShredder = nullptr;
    QStringList memBuzzsaw;  // names of the shredder frames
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
    // A key on the column is being handled: selecting leaves the keyboard
    // focus on the column.
    bool m_keyDriven = false;
    int m_picturesPreparing = 0;  // drops and pastes whose pictures are on their way
};

}  // namespace velmora
