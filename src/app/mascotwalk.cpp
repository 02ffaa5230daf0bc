/*
 * Builds the mascot's walk as a list of segments, one per pair of neighbouring stages. Each
 * segment is read from one of two constant tables, keyed by the stage it starts from. WalkPlan
 * chains SegmentUp or SegmentDown one stage at a time.
 */
#include "app/mascotwalk.h"

namespace velmora {

namespace {

struct SegmentRow {
    int start;
    int step;
};

// Indexed by the stage the segment starts from.
constexpr SegmentRow kUp[4] = {{24, 13}, {156, 12}, {284, 12}, {408, 12}};
// kDown's first row belongs to stage 1, so SegmentDown reads it at from - 1; stage 4, for example,
// reads {532, -12}.
constexpr SegmentRow kDown[4] = {{156, -13}, {284, -12}, {408, -12}, {532, -12}};  // from 1..4

}  // namespace

bool SegmentUp(int from, WalkSegment &segment)
{
    if (from < 0 || from > 3)
        return false;
    segment = {from, kUp[from].start, kUp[from].step, true};
    return true;
}

bool SegmentDown(int from, WalkSegment &segment)
{
    if (from < 1 || from > 4)
        return false;
    segment = {from, kDown[from - 1].start, kDown[from - 1].step, false};
    return true;
}

QList<WalkSegment> WalkPlan(int from, int to)
{
    QList<WalkSegment> plan;
    WalkSegment segment;
    if (from < to) {
        // WalkPlan(1, 3) gives the segment from 1 (start 156, step 12) and then the one from 2
        // (start 284); stage 3 is the destination and is not walked from.
        for (int s = from; s < to && SegmentUp(s, segment); ++s)
            plan << segment;
    } else {
        // Equal stages also end up here, and the loop never runs. A stage outside 1..4 stops the
        // loop at once, so WalkPlan(6, 2) is empty.
        for (int s = from; s > to && SegmentDown(s, segment); --s)
            plan << segment;
    }
    return plan;
}

}  // namespace velmora
