#pragma once
// The home folder and settings file of the commands that work on them:
// --home DIR and --settings FILE, else VELMORA_HOME and VELMORA_SETTINGS,
// else the per-user folders.

#include <QStringList>

namespace velmora::cli {

// Takes --home and --settings (with their values) out of `args`, makes the
// folders the program's own and creates the settings file. False, with the
// reason, when an option lacks its value or the home folder cannot be made.
bool SetUpFolders(QStringList &args, QString &why);

}  // namespace velmora::cli
