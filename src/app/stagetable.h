#pragma once
// The stages of the main window and the toolbar that names them: which
// stage a click on the toolbar picture chooses, and which pill picture marks
// the current stage.

#include <QString>

namespace velmora {

inline constexpr int StageChoose = 0;
inline constexpr int StageBuild = 1;
inline constexpr int StagePreview = 2;
inline constexpr int StageSend = 3;
inline constexpr int StageSent = 4;  // after a successful upload; never chosen by a click

// The stage a left-button release at `x` (pixels from the toolbar picture's
// left edge) chooses, or -1 when the position chooses nothing: the picture's
// zones (base/toolbarzones.h), 140 pixels wide, the send zone ending at 480.
int ToolbarStageAt(int x);

// The highlighted pill drawn over the toolbar for a stage.
struct StagePill {
    QString bitmap;
    int width = 0;
    int left = 0;
};

// The pill of `stage` (0-4); with `proEditorMode` the preview and send pills
// name the professional editor. An unknown stage gives an empty bitmap name.
StagePill PillForStage(int stage, bool proEditorMode);

// The toolbar picture itself.
QString ToolbarBitmap(bool proEditorMode);

}  // namespace velmora
