/*
 * Installs itself as the Launcher while alive; openFile only records each path and answers with
 * succeeds.
 */
#include "html/recordinglauncher.h"

namespace velmora {

RecordingLauncher::RecordingLauncher()
{
    Launcher::install(this);
}

RecordingLauncher::~RecordingLauncher()
{
    Launcher::install(nullptr);
}

bool RecordingLauncher::openFile(const QString &path)
{
    openedFiles.append(path);
    return succeeds;
}

}  // namespace velmora
