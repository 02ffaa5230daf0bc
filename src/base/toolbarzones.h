#pragma once
// The click zones of the toolbar picture: a left-button release at x
// (pixels from the picture's left edge) chooses stage x div 140, and nothing
// past the send zone's last pixel, 480. Every toolbar picture draws each
// stage's name (with its number badge) wholly inside that stage's zone, as
// a group "stageN" of its SVG, so that the ink of a name can be found in
// the rendered picture: the zone test and the art sheet both look at it.

#include <QList>
#include <QRect>
#include <QString>

namespace velmora {

inline constexpr int ToolbarZoneCount = 4;  // choose, build, preview, send
inline constexpr int ToolbarLastClickableX = 480;

// The first and last x of a stage's zone; empty (last < first) for a stage
// without one.
struct ToolbarZone {
    int first = 0;
    int last = -1;
    bool contains(int x) const { return x >= first && x <= last; }
};

// The stage a release at `x` chooses, or -1 when the position chooses
// nothing.
int ToolbarZoneAt(int x);
ToolbarZone ToolbarZoneOf(int stage);

// The pixels that the name of `stage` (0-3, or 4 for "sent") inks in the
// picture `name`, in the picture's own pixels; empty when the picture shows
// no part of it, or (with `error` set) when the program has no such picture.
QRect ToolbarLabelInk(const QString &name, int stage, QString *error = nullptr);

// The same for the four stages of a picture of the whole toolbar, found
// together from two renderings (each name lies in its own zone), where
// asking stage by stage renders the picture twice per stage.
QList<QRect> ToolbarLabelInks(const QString &name, QString *error = nullptr);

}  // namespace velmora
