/*
 * Pulls --home and --settings out of a command's arguments, then, as a separate later step, makes
 * the folders and picks the settings file. SetUpFoldersAndSettings also turns a settings file that
 * could not be read into a failure with its reason.
 */
#include "cli/clifolders.h"

#include "base/appfolders.h"
#include "base/settingsstore.h"

namespace velmora::cli {

bool IsOptionValue(const QString &word)
{
    return !word.startsWith(u'-');
}

bool TakeFolderOptions(QStringList &args, FolderOptions &folders, QString &why)
{
    // i moves on only past other words; after a removal the next word slides into place i, so
    // `--home a --home b` takes both and the last one wins.
    for (qsizetype i = 0; i < args.size();) {
        const QString arg = args.at(i);
        if (arg != QLatin1String("--home") && arg != QLatin1String("--settings")) {
            ++i;
            continue;
        }
        // A missing value, or one starting with '-', is refused before this option is taken out of
        // args.
        if (i + 1 >= args.size() || !IsOptionValue(args.at(i + 1))) {
            why = arg + QStringLiteral(" needs a value");
            return false;
        }
        (arg == QLatin1String("--home") ? folders.Home : folders.Settings) = args.at(i + 1);
        args.remove(i, 2);
    }
    return true;
}

bool SetUpFolders(const FolderOptions &folders, QString &why)
{
    SettingsStore::setSharedPath(folders.Settings.isEmpty() ? SettingsStore::defaultPath()
                                                            : folders.Settings);
    const QString folder = DefaultAppFolder(folders.Home);
    if (!InitAppFolder(folder)) {
        why = QStringLiteral("cannot make the home folder %1").arg(folder);
        return false;
    }
    OpenAppSubKey(QString(), true);
    return true;
}

bool SetUpFoldersAndSettings(const FolderOptions &folders, QString &why)
{
    if (!SetUpFolders(folders, why))
        return false;
    // A non-empty read problem becomes the reason and makes the result false.
    why = SettingsStore::shared().readProblem();
    return why.isEmpty();
}

}  // namespace velmora::cli
