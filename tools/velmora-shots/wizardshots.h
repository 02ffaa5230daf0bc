#pragma once
// Pictures of the style and server wizards, each on the page asked for,
// reached by clicking through the wizard as a user would.

#include <QString>

namespace velmora {

// The style wizard on page 0 (start), 1 (details) or 2 (list), written to
// `file`; the program's exit code.
int ScreenshotStyleWizard(const QString &home, int page, const QString &file);

// The server wizard on page 0 (start), 1 (provider), 2 (details),
// 3 (advanced) or 4 (list), written to `file`; the program's exit code.
int ScreenshotServerWizard(const QString &home, int page, const QString &file);

}  // namespace velmora
