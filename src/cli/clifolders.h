#pragma once
// The home folder and settings file of the commands that work on them:
// --home DIR and --settings FILE, else VELMORA_HOME and VELMORA_SETTINGS,
// else the per-user folders.
//
// The options are taken first and the folders made only once the whole
// command line has been found right, so that a wrong one leaves nothing
// behind.

#include <QStringList>

namespace velmora::cli {

struct FolderOptions {
    QString Home;      // empty: VELMORA_HOME, else the per-user folder
    QString Settings;  // empty: VELMORA_SETTINGS, else the per-user file
};

// Whether `word` may be the value of an option: a word that looks like an
// option itself (`--home --settings x`) is the next option, not a value.
bool IsOptionValue(const QString &word);

// Takes --home and --settings, with their values, out of `args`. False,
// with the reason, when one lacks its value.
bool TakeFolderOptions(QStringList &args, FolderOptions &folders, QString &why);

// Makes the folders the program's own: the home folder is made (and given
// the seed files when new) and the settings file chosen. False, with the
// reason, when the home folder cannot be made.
bool SetUpFolders(const FolderOptions &folders, QString &why);
// SetUpFolders, and then the settings file checked: one that cannot be read
// is not an empty one, and writing over it would lose it.
bool SetUpFoldersAndSettings(const FolderOptions &folders, QString &why);

}  // namespace velmora::cli
