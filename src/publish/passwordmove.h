#pragma once
// Moves the stored server passwords between the key file and the desktop's
// keychain, all in one go: `server secrets --to-keychain` / `--to-file`, and
// the program's offer to move sealed passwords once a keychain runs.

#include "publish/passwordplace.h"

#include <QStringList>

namespace velmora {

class SettingsStore;

struct PasswordMoveResult {
    bool Saved = false;  // the settings file holds the new places
    QString Error;       // why nothing moved, for the user
    QStringList Moved;   // the servers whose password moved, as shown to users
    // The servers whose password stayed where it was, each with why
    // ("name: reason").
    QStringList Left;
};

// Moves every readable password that is not in `to` (PasswordPlace::Keychain
// or PasswordPlace::SealedFile) there. A password that cannot be read, or
// cannot be put in its new place, stays where it is and is listed in Left.
// Keychain entries are removed only once the settings file no longer refers
// to them.
PasswordMoveResult MovePasswords(SettingsStore &store, PasswordPlace to);

// The names of the servers whose password is sealed in the key file or kept
// in an older form in the settings: those a keychain could take.
QStringList PasswordsOutsideKeychain(const SettingsStore &store);

}  // namespace velmora
