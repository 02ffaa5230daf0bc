// velmora-cli backup OUT.vbak [--passphrase-stdin] [--home DIR] [--settings FILE]
//
// Writes the home folder, the server list and the trusted keys into one
// file. The passwords go in only with a passphrase, read from the first
// line of the standard input and sealed with it.
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "cli/clicommand.h"
#include "cli/clifolders.h"
#include "cli/secretinput.h"
#include "publish/homebackup.h"
#include "publish/knownhosts.h"

namespace velmora::cli {

extern const char BackupUsage[]
    = "usage: velmora-cli backup OUT.vbak [--passphrase-stdin] [--home DIR] [--settings FILE]\n"
      "Writes the home folder (pages, templates, pictures, styles), the server list and the\n"
      "trusted keys and certificates into OUT.vbak, a zip file. The passwords go in only with\n"
      "--passphrase-stdin: the first line of the standard input is the passphrase they are\n"
      "sealed with, needed again to restore them.\n";

namespace {

int usageError(QTextStream &err, const QString &why)
{
    err << "velmora-cli backup: " << why << '\n' << BackupUsage;
    return ExitUsage;
}

}  // namespace

int RunBackup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // A copy, so the option parsing below can take items out of it.
    QStringList args = arguments;
    FolderOptions folders;
    QString why;
    if (!TakeFolderOptions(args, folders, why))
        return usageError(err, why);
    // Only counted, not placed: the flag may stand anywhere, and repeats count once.
    const bool withPassphrase = args.removeAll(QStringLiteral("--passphrase-stdin")) > 0;
    // What remains must be exactly the path; a leftover unknown option is caught by its leading
    // "--".
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usageError(err, QStringLiteral("backup needs the file to write, and nothing else"));
    const QString outPath = args.first();
    // Only the first line of standard input is read, and only when the flag is given.
    const QString passphrase = withPassphrase ? ReadSecretLine() : QString();
    // Asking for sealed passwords but giving an empty line fails, rather than quietly leaving the
    // passwords out.
    if (withPassphrase && passphrase.isEmpty()) {
        err << "velmora-cli backup: the passphrase on the standard input is empty\n";
        return ExitFailure;
    }
    if (!SetUpFoldersAndSettings(folders, why)) {
        err << "velmora-cli backup: " << why << '\n';
        return ExitFailure;
    }
    // SettingsStore::shared() is used only after SetUpFoldersAndSettings succeeds.
    SettingsStore &store = SettingsStore::shared();
    const HomeBackupResult backup
        = WriteHomeBackup({AppFolder(), &store, KnownHostsFileFor(store.filePath())}, outPath, passphrase);
    if (!backup.Written) {
        err << "velmora-cli backup: " << backup.Error << '\n';
        return ExitFailure;
    }
    // Files left out only produce warnings; the run still ends with ExitOk.
    for (const QString &file : backup.FilesLeftOut)
        err << "velmora-cli backup: left out, its name cannot be stored: " << file << '\n';
    out << "Wrote " << outPath << ": " << backup.Files << " files, " << backup.Servers << " servers\n";
    if (backup.PasswordsIncluded)
        out << "Passwords: sealed with the passphrase\n";
    else
        out << "Passwords: left out (give --passphrase-stdin to include them)\n";
    // Even with the passphrase, some passwords may be listed here as not written.
    if (!backup.PasswordsLeftOut.isEmpty())
        out << "Not in the backup, to be typed again after a restore: "
            << backup.PasswordsLeftOut.join(QStringLiteral(", ")) << '\n';
    return ExitOk;
}

}  // namespace velmora::cli
