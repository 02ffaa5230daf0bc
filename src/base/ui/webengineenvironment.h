#pragma once
// What the page engine needs before the application object is made. Every program that links the page view
// runs this as its application object is made (a start-up routine in pageview.cpp), so nobody has to remember
// it; the engine's module itself is opened only when the first page view is made.

namespace velmora {

// Fills in the engine's environment where it is not set already: no GPU
// use (QTWEBENGINE_CHROMIUM_FLAGS "--disable-gpu"), the page view's scene
// then drawn in software (QT_QUICK_BACKEND "software"), and, only when the
// program runs as root, where the engine's sandbox cannot start,
// QTWEBENGINE_DISABLE_SANDBOX=1. Flags that leave the GPU on get OpenGL
// contexts shared between windows instead, which the engine then requires
// before the application object exists.
void PrepareWebEngine();

}  // namespace velmora
