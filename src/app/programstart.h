#pragma once
// The steps of a start that the program and velmora-shots share, so that
// what the tools photograph and measure is the program's own start.

#include <memory>
#include <QString>

namespace velmora {

class MainWindow;
class SplashWindow;

// The names settings and windows go by, and the settings file in use:
// `settingsFile`, or the default one when it is empty.
void PrepareApplication(const QString &settingsFile);

// Shows `splash` and waits behind it for the home folder `home`, then makes
// the main window with `document` (when not empty) open and shows it. Null
// when a termination signal came first.
std::unique_ptr<MainWindow> OpenMainWindowAfterSplash(SplashWindow &splash, const QString &home,
                                                      const QString &document);

}  // namespace velmora
