#pragma once
// Passwords and passphrases reach the companion on its standard input only,
// never on the command line (where other users' `ps` could see them).

#include <QString>

namespace velmora::cli {

// The first line of the standard input, without its line end.
QString ReadSecretLine();

}  // namespace velmora::cli
