#include "cli/commands.h"

namespace velmora::cli {

// Each command's entry point lives in its own file.
int RunStyles(const QStringList &args, QTextStream &out, QTextStream &err);
int RunResources(const QStringList &args, QTextStream &out, QTextStream &err);
int RunMake(const QStringList &args, QTextStream &out, QTextStream &err);
int RunDump(const QStringList &args, QTextStream &out, QTextStream &err);
int RunVersion(const QStringList &args, QTextStream &out, QTextStream &err);
int RunHtml(const QStringList &args, QTextStream &out, QTextStream &err);
int RunArtSheet(const QStringList &args, QTextStream &out, QTextStream &err);
int RunServer(const QStringList &args, QTextStream &out, QTextStream &err);
int RunPublish(const QStringList &args, QTextStream &out, QTextStream &err);
// The command that trusts `fingerprint` for the server, as the user types it.
QString TrustCommandLine(const QString &serverName, const QString &fingerprint);

namespace {

// The core companion runs velmora-cli-full for the commands that upload or
// draw: they are listed, with no entry point of their own.
#ifdef VELMORA_CLI_CORE_ONLY
#define FULL_ONLY(run) nullptr
#else
#define FULL_ONLY(run) run
#endif

const CliCommand kCommands[] = {
    {"styles", "FILE [--write < STYLES.json]", RunStyles},
    {"resources", "PAGE.html [--html-folder DIR]", RunResources},
    {"make", "DOC.qmp < PAGE.json", RunMake},
    {"dump", "DOC.qmp", RunDump},
    {"version", "", RunVersion},
    {"art-sheet", "OUT.png", FULL_ONLY(RunArtSheet)},
    {"server", "add NAME --address ADDRESS [--directory D] [--user U] [--key FILE] [--password-stdin] [--url U] [--flat] [--isp PRESET] | list | remove NAME | trust NAME FINGERPRINT", FULL_ONLY(RunServer)},
    {"publish", "DOC.qmp --server NAME [--no-logo] [--timeout SECONDS] [--progress]", FULL_ONLY(RunPublish)},
    {"html", "(--json PAGE.json | DOC.qmp) [--no-logo] [--style NAME] [--styles FILE] [--home DIR]", RunHtml},
};

}  // namespace

std::span<const CliCommand> AllCommands()
{
    return kCommands;
}

int RunVersion(const QStringList &, QTextStream &out, QTextStream &)
{
    out << "Quomar Velmora 1.11\n";
    return ExitOk;
}

}  // namespace velmora::cli
