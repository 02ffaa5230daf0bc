#pragma once
// Where the programs find the programs they hand work to (velmora-shots,
// velmora-cli-full), from their own location only: no folder of the build
// is baked in.

#include <string>

namespace velmora {

// The helper `name` beside the running program (a build folder), else in
// ../lib/velmora beside its bin/ (an installed program). When neither
// exists, the path beside the running program, for the error message.
std::string HelperProgramPath(const std::string &name);

}  // namespace velmora
