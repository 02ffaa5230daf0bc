#pragma once
// The walk of the mascot along the toolbar between two stages. The toolbar
// is cut into segments between neighbouring stages; each segment is walked
// in ten frames of a fixed step from a fixed start.

#include <QList>

namespace velmora {

inline constexpr int MascotTop = 12;  // the mascot's top on the toolbar, fixed
inline constexpr int FramesPerSegment = 10;
inline constexpr int FrameIntervalMs = 25;  // one frame per tick of timTopDog

struct WalkSegment {
    int fromStage = 0;
    int startLeft = 0;
    int step = 0;             // added to the left before each frame
    bool facingRight = true;  // walking towards later stages
};

// The segment from `from` to from + 1 (from 0-3), or from `from` to from - 1
// (from 1-4). Returns false for any other stage.
bool SegmentUp(int from, WalkSegment &segment);
bool SegmentDown(int from, WalkSegment &segment);

// Every segment a walk from `from` to `to` passes through, in order; empty
// when the two are the same.
QList<WalkSegment> WalkPlan(int from, int to);

}  // namespace velmora
