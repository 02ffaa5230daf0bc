#pragma once
// Puts the interface size in force as the program starts: the factor is
// handed to Qt before the application object is made, and every window,
// picture and click zone of the run is then drawn at that size.

#include <QString>

namespace velmora {

// What the start made of the interface size.
struct InterfaceSizeStart {
    int size = 100;          // percent, as drawn
    bool chosenNow = false;  // none was stored: chosen for the screen, and stored
    int screenHeight = 0;    // the screen's height measured for that choice
    double factor = 1.0;     // what Qt was asked to draw at
};

// The settings file named on the command line (--settings FILE or
// --settings=FILE), or empty.
QString SettingsFileArgument(int argc, char **argv);

// Before the application object exists. Reads the size from the settings
// file `settingsFile` (the default one when empty). With none stored yet, a
// short-lived application object measures the primary screen, the largest
// size at which the main window fits in two thirds of its height is chosen
// and stored. `photographedSize` (percent, 0 = none) draws another size for
// this run without storing it. Then Qt is asked for the factor, on top of
// any the user asked for.
InterfaceSizeStart ApplyInterfaceSize(int argc, char **argv, const QString &settingsFile,
                                      int photographedSize = 0);

// Once the application object is made: the request is taken back, so that
// programs started from this one (a browser, the page engine's helpers) are
// not drawn larger too.
void ForgetInterfaceSizeRequest();

}  // namespace velmora
