#pragma once
// Showing a top-level window without an empty frame. A window that draws
// through OpenGL (the main window does, for the page engine) shows nothing
// for a moment after it is mapped, while its first frame is set up; on a
// desktop without a compositor that moment is an empty, often black,
// frame. So the window is first shown where no screen shows it, drawn
// there, and only then moved to its place.

class QWidget;

namespace velmora {

// Shows `window` at the place it has, with its first frame drawn. On window
// systems that do not place windows (offscreen, Wayland) it is simply shown.
void ShowWithFirstFrame(QWidget &window);

}  // namespace velmora
