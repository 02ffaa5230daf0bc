#include "html/launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace velmora {

namespace {
Launcher *installedLauncher = nullptr;
}

Launcher &Launcher::current()
{
    static SystemLauncher system;
    return installedLauncher ? *installedLauncher : system;
}

void Launcher::install(Launcher *launcher)
{
    installedLauncher = launcher;
}

bool SystemLauncher::openFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // An absolute path can never be taken for one of the opener's options.
    return QProcess::startDetached(m_opener, {QFileInfo(path).absoluteFilePath()});
}

}  // namespace velmora
