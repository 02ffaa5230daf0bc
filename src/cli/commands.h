#pragma once
// The companion's commands, one file each; AllCommands lists them.

#include "cli/clicommand.h"

#include <span>

namespace velmora::cli {

std::span<const CliCommand> AllCommands();

}  // namespace velmora::cli
