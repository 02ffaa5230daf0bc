#pragma once
// What the page engine needs before the application object exists. The
// program calls PrepareWebEngine() first thing in main(), before it makes
// its QApplication; the page views themselves are made only when a page is
// first shown, so start-up does not pay for the engine.

namespace velmora {

// Shares OpenGL contexts between windows (the engine requires it to be set
// before the application object), and fills in the engine's environment
// where it is not set already: no GPU use (QTWEBENGINE_CHROMIUM_FLAGS
// "--disable-gpu"), and, only when the program runs as root, where the
// engine's sandbox cannot start, QTWEBENGINE_DISABLE_SANDBOX=1.
void PrepareWebEngine();

}  // namespace velmora
