#pragma once
// Writes the whole home into one backup file (see backupcontents.h), to be
// restored on this computer or another one (see homerestore.h).
//
// The passwords go in only when the user gives a passphrase for the
// backup, sealed with it; otherwise the backup says they were left out.
// Neither the settings file nor the key file beside it goes in: the key
// would open the sealed passwords. The file is written atomically.

#include "publish/backupcontents.h"

#include <QStringList>

namespace velmora {

struct HomeBackupResult {
    bool Written = false;
    QString Error;  // why no backup was written, for the user
    int Files = 0;  // files of the home folder in it
    // Files of the home whose name no archive path can carry (a backslash
    // in it), left out.
    QStringList FilesLeftOut;
    int Servers = 0;
    bool PasswordsIncluded = false;
    // The servers whose password is not in the backup: all that have one
    // without a passphrase; with one, those whose password could not be read.
    QStringList PasswordsLeftOut;
};

HomeBackupResult WriteHomeBackup(const BackupPlaces &places, const QString &outPath,
                                 const QString &passphrase);

}  // namespace velmora
