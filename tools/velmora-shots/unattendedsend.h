#pragma once
// The send stage run without a user, for screenshots and scripted checks.
// The document (already open) goes to the send stage, the named server is
// chosen in the server box and the flashing page is clicked, all as a user
// would; questions met on the way are answered by the unattended prompt.
//
// Each returns the program's exit code and writes the reason for a failure
// to stderr.

#include <QString>

namespace velmora {

class MainWindow;
class UnattendedPrompt;

// Uploads the page, answers the fireworks window with OK and, once the
// upload has ended, writes the main window to `screenshot`. 0 when the
// upload worked, 1 when it failed.
int RunUnattendedSend(MainWindow &window, const QString &serverName, const QString &screenshot,
                      const UnattendedPrompt &prompt);

// Starts the upload, writes the upload window to `screenshot` once its
// progress bar has moved, then cancels the upload. 0 when the picture was
// written.
int RunUploadScreenshot(MainWindow &window, const QString &serverName, const QString &screenshot,
                        const UnattendedPrompt &prompt);

// The fireworks window on its own, a few bursts into its show.
int RunJoyScreenshot(const QString &screenshot);

}  // namespace velmora
