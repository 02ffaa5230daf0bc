#pragma once
// One command of the companion: `velmora-cli NAME ARGS...`.
// Exit codes: 0 success, 1 failure (message on stderr), 2 wrong usage.

#include <QStringList>
#include <QTextStream>

namespace velmora::cli {

struct CliCommand {
    const char *name;
    const char *synopsis;  // the arguments on one line, for the list of commands
    // The whole usage text ("usage: velmora-cli NAME ..."), printed by
    // `help NAME` and after a wrong use. velmora-cli has neither usage
    // nor entry point for the commands velmora-cli-full runs in its place.
    const char *usage;
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// A command that writes a large page hands it to the output in pieces of
// about this many characters, block by block.
inline constexpr qsizetype OutputPieceSize = 8 * 1024;

}  // namespace velmora::cli
