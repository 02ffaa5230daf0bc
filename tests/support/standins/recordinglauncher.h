#pragma once
// A Launcher for tests: records every path it is asked to open and answers
// with `succeeds`. Installs itself for its lifetime.

#include "base/launcher.h"

#include <QStringList>

namespace velmora {

class RecordingLauncher : public StandIn<Launcher>
{
public:
    bool openFile(const QString &path) override;

    bool succeeds = true;
    QStringList openedFiles;
};

}  // namespace velmora
