/*
 * Finds the servers whose passwords a keychain could take, and moves stored passwords between the
 * keychain and the key-file sealed form. MovePasswords loads the server list with passwords
 * already read, puts each password in its new place, and queues the new stored value in one
 * settings batch. It then commits that batch. Only after a successful commit does it remove the
 * keychain entries that are no longer referred to. On a failed commit Moved is emptied and the
 * keychain is left untouched.
 */
#include "publish/passwordmove.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/keychain.h"
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"

namespace velmora {

namespace {

const QString PasswordValue = QStringLiteral("Password");

enum Text {
    TextKeychainOff = 12205,
};

}  // namespace

QStringList PasswordsOutsideKeychain(const SettingsStore &store)
{
    QStringList names;
    const SettingsStore::Snapshot snapshot(store);
    for (const QString &name : GetServerNames(store)) {
        const PasswordPlace place = ServerPasswordPlace(store, name);
        // Servers already in the keychain, or with no password, are not offered.
        if (place == PasswordPlace::SealedFile || place == PasswordPlace::SettingsFile)
            names << name;
    }
    return names;
}

PasswordMoveResult MovePasswords(SettingsStore &store, PasswordPlace to)
{
    PasswordMoveResult result;
    // Nothing is read or written when the keychain is off; Saved stays false.
    if (to == PasswordPlace::Keychain && !Keychain::enabled()) {
        result.Error = LoadStr(TextKeychainOff);
        return result;
    }
    const ServerList servers = LoadServerList(store);
    const PasswordProtector protector(PasswordProtector::keyFileFor(store.filePath()), PasswordKey(store));
    QStringList leaveKeychain;
    store.beginBatch();
    for (const tWWWServerType1 &server : servers) {
        const PasswordPlace from = ServerPasswordPlace(store, server.Name);
        const QString shown = ServerNameForDisplay(server.Name);
        // A server with no password, or one already in the target place, is listed in neither
        // Moved nor Left.
        if (from == PasswordPlace::None || from == to)
            continue;
        // A password that could not be read cannot be rewritten, so its old stored value stays.
        if (server.PasswordUnreadable) {
            result.Left << shown + QStringLiteral(": ") + server.PasswordProblem;
            continue;
        }
        QString stored;
        if (to == PasswordPlace::Keychain) {
            const KeychainAnswer answer = Keychain::write(server.Name, server.Password);
            if (answer.State != KeychainAnswer::Done) {
                result.Left << shown + QStringLiteral(": ") + answer.Problem;
                continue;
            }
            // The settings file gets only the marker; the password itself now lives in the
            // keychain.
            stored = KeychainMarker;
        } else {
            bool sealed = false;
            // `sealed` is false when no usable key file can be had, and protector.problem() then
            // says why.
            stored = protector.protect(server.Password, &sealed);
            if (!sealed) {
                result.Left << shown + QStringLiteral(": ") + protector.problem();
                continue;
            }
            // The keychain entry is removed only after the commit below, never here.
            if (from == PasswordPlace::Keychain)
                leaveKeychain << server.Name;
        }
        store.setValue({ServersSection, server.Name}, PasswordValue, stored);
        result.Moved << shown;
    }
    // Every queued value is written in one commit. On failure `Error` says why and no stored value
    // has changed.
    result.Saved = store.commitBatch(&result.Error);
    // Removing keychain entries after the commit means the settings never point at a keychain
    // entry that is gone. If the commit fails, the keychain entries stay, matching the markers
    // still in the file.
    if (result.Saved) {
        for (const QString &name : std::as_const(leaveKeychain))
            Keychain::remove(name);
    } else {
        result.Moved.clear();
    }
    return result;
}

}  // namespace velmora
