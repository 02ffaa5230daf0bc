#pragma once
// Brings a backup (see homebackup.h) back into the home folder and the
// settings in use, on this computer or another one.
//
// open() reads and checks the whole backup first (see backuparchive.h): a
// damaged or foreign archive, or a wrong passphrase, is refused before
// anything is changed. plan() then lists what a restore would change, and
// apply() does it:
//   - a file or server missing here is added;
//   - a file older here than in the backup, or still as the program
//     shipped it, is replaced;
//   - a file newer here, and a server set up differently here, are kept
//     unless the user asks to replace them too;
//   - what is the same is left alone.
// Restored files keep the backup's modification time. Passwords come back
// only from a backup made with a passphrase, and only when it is given;
// the servers whose password must be typed again are named.

#include "publish/backupcontents.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace velmora {

struct BackupEntry;

struct RestoreItem {
    enum Change { Add, Replace, KeepLocal, Same };
    Change Kind = Same;
    QString What;  // "home/save/Garden.qmp", "knownhosts" or "server \"Name\""
};

struct RestorePlan {
    QList<RestoreItem> Items;
    bool PasswordsInBackup = false;  // made with a passphrase
    bool PasswordsRestored = false;  // ... and it was given
    // The servers the restore brings in whose password it cannot bring.
    QStringList PasswordsToType;
    int count(RestoreItem::Change kind) const;
};

struct RestoreResult {
    bool Restored = false;
    QString Error;        // why the restore stopped, for the user
    int Changed = 0;      // files and servers written
    QStringList Notices;  // what the server list's save told
    QStringList PasswordsToType;
};

class HomeRestore
{
public:
    HomeRestore();
    ~HomeRestore();

    // Reads and checks the backup at `path`; `passphrase` opens its
    // passwords ("" to leave them). False, with the reason, when refused.
    bool open(const QString &path, const QString &passphrase, QString *error);
    RestorePlan plan(const BackupPlaces &places) const;
    // `replaceLocalChanges`: also replace the files newer here and the
    // servers set up differently here.
    RestoreResult apply(const BackupPlaces &places, bool replaceLocalChanges);

private:
    struct Decision;
    QList<Decision> decide(const BackupPlaces &places) const;

    QList<BackupEntry> m_files;  // home/... and knownhosts
    ServerList m_servers;
    QList<bool> m_hadPassword;
    QString m_lastServer;
    QHash<QString, QString> m_passwords;
    bool m_passwordsInBackup = false;
    bool m_passwordsOpened = false;
};

}  // namespace velmora
