#include "base/launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace velmora {

Launcher &Launcher::defaultInstance()
{
    static SystemLauncher system;
    return system;
}

bool SystemLauncher::openFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // An absolute path can never be taken for one of the opener's options.
    return QProcess::startDetached(m_opener, {QFileInfo(path).absoluteFilePath()});
}

}  // namespace velmora
