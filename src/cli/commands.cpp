#include "cli/commands.h"

namespace velmora::cli {

// Each command's entry point lives in its own file.
int RunStyles(const QStringList &args, QTextStream &out, QTextStream &err);
int RunResources(const QStringList &args, QTextStream &out, QTextStream &err);
int RunVersion(const QStringList &args, QTextStream &out, QTextStream &err);
int RunHtml(const QStringList &args, QTextStream &out, QTextStream &err);
int RunMake(const QStringList &args, QTextStream &out, QTextStream &err);

namespace {

const CliCommand kCommands[] = {
    {"styles", "FILE [--write < STYLES.json]", RunStyles},
    {"resources", "PAGE.html [--html-folder DIR]", RunResources},
    {"version", "", RunVersion},
    {"html", "--json PAGE.json [--no-logo] [--style NAME --styles FILE]", RunHtml},
    {"make", "PAGE.json FILE [--thumbnail PICTURE]", RunMake},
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
