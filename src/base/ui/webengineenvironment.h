#pragma once
// What the page engine needs before the application object has made its
// first OpenGL context. Every program that links the page view runs this
// as its application object is made (a start-up routine in pageview.cpp),
// so nobody has to remember it; the engine's module itself is opened only
// when the first page view is made.

namespace velmora {

// Shares OpenGL contexts between windows (the engine requires it to be set
// before the application object), and fills in the engine's environment
// where it is not set already: no GPU use (QTWEBENGINE_CHROMIUM_FLAGS
// "--disable-gpu"), and, only when the program runs as root, where the
// engine's sandbox cannot start, QTWEBENGINE_DISABLE_SANDBOX=1.
void PrepareWebEngine();

}  // namespace velmora
