// velmora-cli restore FILE.vbak [--passphrase-stdin] [--dry-run] [--overwrite]
//                               [--home DIR] [--settings FILE]
//
// Brings a backup back into the home folder and settings in use. The list
// of what changes comes first; files newer here and servers set up
// differently here are kept unless --overwrite is given.
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "cli/clicommand.h"
#include "cli/clifolders.h"
#include "cli/secretinput.h"
#include "cli/serversecrets.h"
#include "publish/homerestore.h"
#include "publish/knownhosts.h"

namespace velmora::cli {

// Printed after each wrong-usage message; its change words describe the labels changeWord gives
// the plan's items.
extern const char RestoreUsage[]
    = "usage: velmora-cli restore FILE.vbak [--passphrase-stdin] [--dry-run] [--overwrite]\n"
      "                           [--home DIR] [--settings FILE]\n"
      "Brings a backup back into the home folder and the settings in use. It first lists\n"
      "what changes: \"add\" (missing here), \"replace\" (older here, or as the program\n"
      "shipped it), \"keep\" (newer here, or a server set up differently here).\n"
      "  --dry-run             only list; change nothing\n"
      "  --overwrite           replace what is kept otherwise\n"
      "  --passphrase-stdin    the backup's passphrase, on the first line of the standard\n"
      "                        input, brings the passwords back too\n"
      "A damaged or foreign file, or a wrong passphrase, is refused and nothing is changed.\n";

namespace {

// Prints the reason and then the whole usage text, and returns ExitUsage so callers can return its
// result directly.
int usageError(QTextStream &err, const QString &why)
{
    err << "velmora-cli restore: " << why << '\n' << RestoreUsage;
    return ExitUsage;
}

// KeepLocal reads as a replacement under --overwrite, so the list shows what apply will do; Same
// falls through to "same", though RunRestore counts Same items instead of listing them.
const char *changeWord(RestoreItem::Change change, bool overwrite)
{
    switch (change) {
    case RestoreItem::Add:
        return "add";
    case RestoreItem::Replace:
        return "replace";
    case RestoreItem::KeepLocal:
        return overwrite ? "replace (changed here)" : "keep (changed here)";
    case RestoreItem::Same:
        break;
    }
    return "same";
}

}  // namespace

int RunRestore(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // A copy, because TakeFolderOptions and removeAll strip the options they recognise; only the
    // backup file may be left.
    QStringList args = arguments;
    FolderOptions folders;
    QString why;
    if (!TakeFolderOptions(args, folders, why))
        return usageError(err, why);
    // removeAll accepts a flag anywhere and any number of times: "a.vbak --dry-run --dry-run"
    // leaves just "a.vbak".
    const bool withPassphrase = args.removeAll(QStringLiteral("--passphrase-stdin")) > 0;
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    const bool overwrite = args.removeAll(QStringLiteral("--overwrite")) > 0;
    // A leftover argument starting with "--" is an unknown option, not a backup name.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usageError(err, QStringLiteral("restore needs the backup file, and nothing else"));
    // Read before the backup is opened; without the flag the passphrase stays empty.
    const QString passphrase = withPassphrase ? ReadSecretLine() : QString();

    HomeRestore restore;
    // The backup is opened and checked before SetUpFoldersAndSettings runs, so a refused file
    // returns before folders or settings are touched.
    if (!restore.open(args.first(), passphrase, &why)) {
        err << "velmora-cli restore: " << why << '\n';
        return ExitFailure;
    }
    if (!SetUpFoldersAndSettings(folders, why)) {
        err << "velmora-cli restore: " << why << '\n';
        return ExitFailure;
    }
    SettingsStore &store = SettingsStore::shared();
    // plan and apply get the same places, so the listed changes are worked out against the targets
    // that apply writes to.
    const BackupPlaces places{AppFolder(), &store, KnownHostsFileFor(store.filePath())};
    const RestorePlan plan = restore.plan(places);
    for (const RestoreItem &item : plan.Items) {
        if (item.Kind != RestoreItem::Same)
            out << changeWord(item.Kind, overwrite) << ": " << item.What << '\n';
    }
    out << "unchanged: " << plan.count(RestoreItem::Same) << '\n';
    // Shown when the backup holds passwords that the plan will not bring back.
    if (plan.PasswordsInBackup && !plan.PasswordsRestored)
        out << "The backup holds passwords: give its passphrase with --passphrase-stdin to restore them\n";
    // A dry run ends after the list, before anything is written.
    if (dryRun)
        return ExitOk;

    TellPasswordPlacesOn(err, QStringLiteral("restore"));
    const RestoreResult done = restore.apply(places, overwrite);
    // Notices are printed whether or not the restore succeeded, before any error.
    for (const QString &notice : done.Notices)
        err << "velmora-cli restore: " << notice << '\n';
    if (!done.Restored) {
        err << "velmora-cli restore: " << done.Error << '\n';
        return ExitFailure;
    }
    out << "Restored: " << done.Changed << " changed\n";
    // Names the servers whose passwords were not restored.
    if (!done.PasswordsToType.isEmpty())
        out << "Type the password again for: " << done.PasswordsToType.join(QStringLiteral(", ")) << '\n';
    return ExitOk;
}

}  // namespace velmora::cli
