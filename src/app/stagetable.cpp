/*
 * Maps toolbar click positions to stages and stages to the pill picture drawn over the toolbar,
 * using one constant row per stage. The professional-editor mode only swaps bitmap names; widths
 * and offsets stay the same.
 */
#include "app/stagetable.h"

#include "base/toolbarzones.h"

#include <array>

namespace velmora {

namespace {

struct PillRow {
    const char *bitmap;
    const char *proBitmap;
    int width;
    int left;
};

// The rows are indexed by stage 0 to 4. For example, stage 2 in professional-editor mode gives
// {"QM4Toolbutt3", 170, 230}.
constexpr std::array<PillRow, 5> kPills = {{
    {"Toolbutt1", "Toolbutt1", 146, 0},
    {"Toolbutt2", "Toolbutt2", 170, 103},
    {"Toolbutt3", "QM4Toolbutt3", 170, 230},
    {"Toolbutt4", "QM4Toolbutt4", 170, 354},
    {"Toolbutt5", "QM4Toolbutt5", 140, 481},
}};

}  // namespace

int ToolbarStageAt(int x)
{
    return ToolbarZoneAt(x);
}

StagePill PillForStage(int stage, bool proEditorMode)
{
    // An out-of-range stage returns a default pill: an empty name, width 0 and left 0.
    if (stage < 0 || stage >= int(kPills.size()))
        return {};
    const PillRow &row = kPills[stage];
    return {QString::fromLatin1(proEditorMode ? row.proBitmap : row.bitmap), row.width, row.left};
}

QString ToolbarBitmap(bool proEditorMode)
{
    return proEditorMode ? QStringLiteral("QM4Toolbar") : QStringLiteral("Toolbar");
}

}  // namespace velmora
