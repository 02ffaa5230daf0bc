/*
 * Holds the table of the companion's commands, finds one by its exact name, and prints the
 * program's usage and version. Each entry joins a name, a one-line synopsis, the full usage and an
 * entry point. main looks the first word up with FindCommand and calls run. In the core-only
 * build, the entries for commands that upload or draw keep their name and synopsis but have null
 * usage and run. main takes a null run as the sign to hand the whole command line over to
 * velmora-cli-full.
 */
#include "cli/commands.h"

#include "base/appinfo.h"

#include <cstring>

namespace velmora::cli {

// Each command's entry point and usage live in its own file.
int RunStyles(const QStringList &args, QTextStream &out, QTextStream &err);
int RunResources(const QStringList &args, QTextStream &out, QTextStream &err);
int RunMake(const QStringList &args, QTextStream &out, QTextStream &err);
int RunDump(const QStringList &args, QTextStream &out, QTextStream &err);
int RunHtml(const QStringList &args, QTextStream &out, QTextStream &err);
int RunArtSheet(const QStringList &args, QTextStream &out, QTextStream &err);
int RunServer(const QStringList &args, QTextStream &out, QTextStream &err);
int RunPublish(const QStringList &args, QTextStream &out, QTextStream &err);
int RunBackup(const QStringList &args, QTextStream &out, QTextStream &err);
int RunRestore(const QStringList &args, QTextStream &out, QTextStream &err);
extern const char StylesUsage[], ResourcesUsage[], MakeUsage[], DumpUsage[], HtmlUsage[];
extern const char ArtSheetUsage[], ServerUsage[], PublishUsage[], BackupUsage[], RestoreUsage[];
// The command that trusts `fingerprint` for the server, as the user types it.
QString TrustCommandLine(const QString &serverName, const QString &fingerprint);

namespace {

// Extra arguments are ignored and the result is always ExitOk.
int runVersion(const QStringList &, QTextStream &out, QTextStream &)
{
    PrintVersion(out);
    return ExitOk;
}

const char VersionUsage[] = "usage: velmora-cli version\n";

// The core companion runs velmora-cli-full for the commands that upload or
// draw: they are listed, with no usage or entry point of their own.
#ifdef VELMORA_CLI_CORE_ONLY
#define FULL_ONLY(name) nullptr
#else
// In the full build the macro passes its argument through, so every entry has its usage and entry
// point set.
#define FULL_ONLY(name) name
#endif

// This order is the order of the command list that PrintProgramUsage prints.
const CliCommand kCommands[] = {
    {"styles", "FILE [--write < STYLES.json]", StylesUsage, RunStyles},
    {"resources", "PAGE.html [--html-folder DIR]", ResourcesUsage, RunResources},
    {"make", "DOC.qmp < PAGE.json", MakeUsage, RunMake},
    {"dump", "DOC.qmp", DumpUsage, RunDump},
    {"version", "", VersionUsage, runVersion},
    {"art-sheet", "OUT.png", FULL_ONLY(ArtSheetUsage), FULL_ONLY(RunArtSheet)},
    {"server",
     "add NAME (--address ADDRESS | --isp PRESET) [OPTIONS] | list | remove NAME | trust NAME FINGERPRINT | "
     "secrets --to-keychain|--to-file",
     FULL_ONLY(ServerUsage), FULL_ONLY(RunServer)},
    {"publish",
     "DOC.qmp --server NAME [--server NAME2 ...] [--all] [--dry-run] [--no-logo] [--timeout SECONDS] "
     "[--progress] [--home DIR] [--settings FILE]",
     FULL_ONLY(PublishUsage), FULL_ONLY(RunPublish)},
    {"backup", "OUT.vbak [--passphrase-stdin] [--home DIR] [--settings FILE]", FULL_ONLY(BackupUsage),
     FULL_ONLY(RunBackup)},
    {"restore", "FILE.vbak [--passphrase-stdin] [--dry-run] [--overwrite] [--home DIR] [--settings FILE]",
     FULL_ONLY(RestoreUsage), FULL_ONLY(RunRestore)},
    {"html", "(--json PAGE.json | DOC.qmp) [--no-logo] [--style NAME] [--styles FILE] [--home DIR]",
     HtmlUsage, RunHtml},
};

}  // namespace

// A case-sensitive linear scan of kCommands. `name` must not be null, since strcmp is called on
// it; main calls this only with a word it was given.
const CliCommand *FindCommand(const char *name)
{
    for (const CliCommand &command : kCommands) {
        if (std::strcmp(name, command.name) == 0)
            return &command;
    }
    return nullptr;
}

void PrintProgramUsage(QTextStream &to)
{
    to << "usage: velmora-cli COMMAND [ARGUMENTS]\n"
          "       velmora-cli help [COMMAND]    (also --help, -h; COMMAND --help)\n"
          "       velmora-cli --version\n"
          "commands:\n";
    // The space before the synopsis is written only when the synopsis is non-empty, so the
    // `version` line ends right after its name.
    for (const CliCommand &command : kCommands)
        to << "  velmora-cli " << command.name << (*command.synopsis ? " " : "") << command.synopsis << '\n';
    to << "exit codes: 0 done, 1 failed (the reason on stderr), 2 wrong usage\n";
    // Flushed here, so the list is written out before the caller goes on.
    to.flush();
}

void PrintVersion(QTextStream &to)
{
    // Unlike PrintProgramUsage, this does not flush. main flushes out after a command runs, and a
    // QTextStream flushes when it is destroyed.
    to << VersionLine << '\n';
}

}  // namespace velmora::cli
