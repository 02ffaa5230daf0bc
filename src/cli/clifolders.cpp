#include "cli/clifolders.h"

#include "base/appfolders.h"
#include "base/settingsstore.h"

namespace velmora::cli {

bool SetUpFolders(QStringList &args, QString &why)
{
    QString home;
    QString settings;
    for (qsizetype i = 0; i < args.size();) {
        const QString arg = args.at(i);
        if (arg != QLatin1String("--home") && arg != QLatin1String("--settings")) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            why = arg + QStringLiteral(" needs a value");
            return false;
        }
        (arg == QLatin1String("--home") ? home : settings) = args.at(i + 1);
        args.remove(i, 2);
    }
    SettingsStore::setSharedPath(settings.isEmpty() ? SettingsStore::defaultPath() : settings);
    const QString folder = DefaultAppFolder(home);
    if (!InitAppFolder(folder)) {
        why = QStringLiteral("cannot make the home folder %1").arg(folder);
        return false;
    }
    OpenAppSubKey(QString(), true);
    return true;
}

}  // namespace velmora::cli
