/*
 * Each call appends its path, then returns `succeeds`.
 */
#include "support/standins/recordinglauncher.h"

namespace velmora {

bool RecordingLauncher::openFile(const QString &path)
{
    openedFiles.append(path);
    return succeeds;
}

}  // namespace velmora
