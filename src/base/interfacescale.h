#pragma once
// The interface size: the whole program drawn larger, by the percentage
// chosen in the preferences. Qt's own scaling does the drawing (the factor
// is handed to the application object as it is made), so every widget, the
// fixed window, the mascot's walk, the toolbar's click zones and the
// canvas keep their sizes in logical pixels and grow together; pictures are
// rendered from their SVG sources at the finer pixel ratio.

namespace velmora {

// The main window's height with its menu bar at 100 %, in pixels.
inline constexpr int MainWindowHeight = 451;

// The largest of InterfaceSizes() at which a window `windowHeight` pixels
// high at 100 % fits in two thirds of a screen `screenHeight` pixels high
// (both in the screen's logical pixels); the smallest size when none fits.
int FittingInterfaceSize(int screenHeight, int windowHeight = MainWindowHeight);

// The factor the program is drawn at for `interfaceSize` percent, on top of
// a factor `existing` the user asked Qt for already: 150 % over 1.0 is 1.5.
// A size that is not one of InterfaceSizes() draws at `existing`.
double InterfaceScaleFactor(int interfaceSize, double existing = 1.0);

}  // namespace velmora
