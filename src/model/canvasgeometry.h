#pragma once
// The builder canvas in numbers: where bricks sit, how a dragged brick's
// position turns into a row, and what each drag step and drop decides. All
// coordinates are in the canvas (pnlToolBox, 301 x 273). Pure functions, so
// the drag rules are tested without any widget.

#include <algorithm>

namespace velmora::canvas {

// Where the canvas, the scroll bar and the detail panels start in the build
// stage, under the two hint lines.
inline constexpr int ContentTop = 14;

inline constexpr int CanvasWidth = 301;
inline constexpr int CanvasHeight = 273;

inline constexpr int BlockWidth = 95;
inline constexpr int BlockHeight = 22;
inline constexpr int PaletteLeft = 1;  // home left of the palette bricks
inline constexpr int PageLeft = 199;   // left of the page column; rightmost a brick may go
inline constexpr int RowTop = 1;
inline constexpr int RowPitch = 31;
inline constexpr int VisibleRows = 8;  // rows 0..7 show blocks
inline constexpr int ShredRow = 8;     // the row under the last one, beside the shredder
inline constexpr int MaxDragTop = 265;
inline constexpr int SnapBackLeft = 97;
inline constexpr int DropLeft = 152;
inline constexpr int SlideOffset = 100;  // a returning brick starts this far left of home
inline constexpr int SlideTicks = 10;
inline constexpr int SlideStep = SlideOffset / SlideTicks;
inline constexpr int PalettePitch = 22;              // palette bricks touch: tops 1, 23, 45 ...
inline constexpr int AutoScrollLeft = PageLeft - 5;  // row 8 scrolls down only right of this

// Timer intervals in milliseconds.
inline constexpr int SlideInterval = 10;
inline constexpr int AutoScrollInterval = 250;
inline constexpr int ShredderInterval = 125;
inline constexpr int ShredderFrames = 8;
inline constexpr int HintShownInterval = 1000;
inline constexpr int HintHiddenInterval = 500;

// Top of canvas row `row`.
constexpr int RowTopOf(int row)
{
    return RowTop + RowPitch * row;
}

// Home top of the palette brick of `kind` (its Tag).
constexpr int PaletteHomeTop(int kind)
{
    return RowTop + PalettePitch * kind;
}

// What's-This topic of a palette brick from its home top: 1 -> 12 ... 111 -> 17.
constexpr int BrickTopic(int homeTop)
{
    return 12 + (homeTop - RowTop) / PalettePitch;
}

// The row a brick whose top is `top` stands in (bricks at rest stand on a
// row), or the row of a point at height `top`.
constexpr int RowAtTop(int top)
{
    return (top - RowTop) / RowPitch;
}

constexpr int ClampDragTop(int top)
{
    return std::clamp(top, 0, MaxDragTop);
}

// The row a dragged brick whose top is `top` is mostly over (0 ... 8): the
// row whose place its middle is nearest to. Palette and page bricks alike.
constexpr int DragRowAt(int top)
{
    return std::clamp((ClampDragTop(top) - RowTop + RowPitch / 2) / RowPitch, 0, ShredRow);
}

// The line that shows where a dragged brick will land stands in the gap
// between two rows; gap g is the one above row g (gap 8 is under row 7).
// The top of a line `thickness` high in the middle of gap `gap`.
constexpr int DropLineTop(int gap, int thickness)
{
    const int gapTop = RowTopOf(gap) - (RowPitch - BlockHeight);
    return std::max(0, gapTop + (RowPitch - BlockHeight - thickness) / 2);
}

// The gap a palette brick let go in `row` lands in, `shown` rows being
// shown: in front of the block in that row, or after the last one.
constexpr int PaletteDropGap(int row, int shown)
{
    return std::min(row, shown);
}

// The gap a page brick let go in `row` lands in, its block being shown in
// row `fromRow` (which may lie outside the column once it scrolled): the
// block takes the place of the one in that row. -1 when it stays where it is.
constexpr int PageDropGap(int row, int shown, int fromRow)
{
    const int target = std::min(row, shown - 1);
    if (target > fromRow)
        return target + 1;
    if (target < fromRow)
        return target;
    return -1;
}

// What the auto-scroll timers do after a drag step. Unchanged means the
// timer keeps whatever state it had.
enum class TimerChange { Unchanged, Start, Stop };
struct AutoScroll {
    TimerChange up = TimerChange::Stop;
    TimerChange down = TimerChange::Stop;
};

// Row 0 scrolls up; row 8 scrolls down when the brick was right of 194
// before this step; any other row stops both.
constexpr AutoScroll AutoScrollFor(int row, int leftBefore)
{
    if (row == 0)
        return {TimerChange::Start, TimerChange::Unchanged};
    if (row == ShredRow)
        return {TimerChange::Unchanged, leftBefore > AutoScrollLeft ? TimerChange::Start : TimerChange::Stop};
    return {TimerChange::Stop, TimerChange::Stop};
}

// One move of a dragged palette brick. (dx, dy) is the mouse position
// minus the grab point. Before the snap line is passed the brick moves
// sideways only; afterwards it follows the mouse up and down as well and
// stays right of the line.
struct PaletteStep {
    int left = 0;
    int top = 0;
    bool pastSnapLine = false;
    int row = -1;  // -1 while the brick still moves sideways only
};

constexpr PaletteStep PaletteDragStep(int left, int top, int dx, int dy, bool pastSnapLine)
{
    PaletteStep step;
    int newLeft = left + dx;
    step.pastSnapLine = pastSnapLine || newLeft > SnapBackLeft;
    step.top = top;
    if (step.pastSnapLine) {
        newLeft = std::max(newLeft, SnapBackLeft);
        step.top = ClampDragTop(top + dy);
        step.row = DragRowAt(step.top);
    }
    step.left = std::clamp(newLeft, PaletteLeft, PageLeft);
    return step;
}

// One move of a dragged page brick: it follows the mouse over rows 0 ... 8
// and stays right of the snap line, except in the shredder row.
struct PageStep {
    int left = 0;
    int top = 0;
    int row = 0;
};

constexpr PageStep PageDragStep(int left, int top, int dx, int dy)
{
    PageStep step;
    step.top = ClampDragTop(top + dy);
    step.row = DragRowAt(step.top);
    const int lowest = step.row == ShredRow ? PaletteLeft : SnapBackLeft;
    step.left = std::clamp(left + dx, lowest, PageLeft);
    return step;
}

// What a released palette brick does.
enum class PaletteRelease { Drop, JumpHome, SlideHome };

constexpr PaletteRelease PaletteReleaseAt(int left)
{
    if (left >= DropLeft)
        return PaletteRelease::Drop;
    if (left < SnapBackLeft)
        return PaletteRelease::JumpHome;
    return PaletteRelease::SlideHome;
}

// A released page brick is shredded in the shredder row left of the line.
constexpr bool ShredsAt(int row, int left)
{
    return row == ShredRow && left < SnapBackLeft;
}

// How the page column is laid out again after the block at index `index`,
// shown in row `row`, was removed. `shown` is how many rows were shown,
// `first` the block in row 0 and `countAfter` how many blocks remain.
enum class ShredLayout {
    RefillRow,  // the page still fills every row from `first`: add a brick
    ScrollUp,   // the column is short of a block at the end: scroll up one
    ShrinkEnd,  // fewer rows than 8, or the whole page is shown: drop the last row
};

constexpr ShredLayout ShredLayoutFor(int shown, int row, int index, int first, int countAfter)
{
    if (shown == VisibleRows && countAfter - 1 >= index - row + VisibleRows - 1)
        return ShredLayout::RefillRow;
    if (shown == VisibleRows && first > 0)
        return ShredLayout::ScrollUp;
    return ShredLayout::ShrinkEnd;
}

// The scroll bar's maximum for a page of `count` blocks (0: hidden).
constexpr int ScrollMaximum(int count)
{
    return std::max(0, count - VisibleRows);
}

}  // namespace velmora::canvas
