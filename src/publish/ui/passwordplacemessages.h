#pragma once
// What the program tells the user about where passwords are kept:
//   - the first time in a run a save puts a password into the desktop's
//     keychain, or seals it in the key file because no keychain could take
//     it, a message says where it went and why;
//   - once per settings file, when a keychain runs unlocked while passwords
//     are sealed in the key file, the program offers to move them into it.

#include <QString>

class QWidget;

namespace velmora {

class SettingsStore;

class PasswordPlaceMessages
{
public:
    // Shows the messages over `window`, and soon after start makes the
    // offer (see offerKeychainMove).
    static void install(QWidget *window);
    // Asks once per settings file whether the passwords sealed in the key
    // file should move into the keychain, when one runs unlocked. Not asked
    // while no keychain can take them: the offer waits for one.
    static void offerKeychainMove(QWidget *window, SettingsStore &store);
};

}  // namespace velmora
