#pragma once
// The companion's commands, one file each, listed in commands.cpp.

#include "cli/clicommand.h"

namespace velmora::cli {

// The command named `name`, or null.
const CliCommand *FindCommand(const char *name);

// The usage of the whole program: how it is called, every command and the
// exit codes.
void PrintProgramUsage(QTextStream &to);
// "Quomar Velmora" and the version.
void PrintVersion(QTextStream &to);

}  // namespace velmora::cli
