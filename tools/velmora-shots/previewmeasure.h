#pragma once
// How long the first preview takes as a user meets it: the main window has
// been shown with a page open and left alone for two seconds, then the
// preview stage is clicked in the toolbar; the time runs from that click to
// the page painted in the Web tab.

namespace velmora {

class MainWindow;

// Milliseconds from the click to the page painted, or -1 when the page did
// not paint within half a minute. Runs the event loop meanwhile.
long long MeasureFirstPreview(MainWindow &window);

}  // namespace velmora
