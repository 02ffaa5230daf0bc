#pragma once
// Where a server's password is kept, told from the text the settings file
// holds in its "Password" value:
//   - the keychain marker, "sb1:keychain": the password is in the desktop's
//     keychain (see keychain.h). The marker wears the sealed form's prefix
//     but is far too short to be a sealed password, so a version that knows
//     no keychain reads it as a sealed password it cannot open: it asks for
//     the password and keeps the marker, and never logs in with it;
//   - "sb1:" and more: sealed with the key file beside the settings;
//   - empty: no password;
//   - anything else: an older form, in the settings file itself.

#include <functional>
#include <QString>

namespace velmora {

enum class PasswordPlace { None, Keychain, SealedFile, SettingsFile };

inline const QString KeychainMarker = QStringLiteral("sb1:keychain");

PasswordPlace StoredPasswordPlace(const QString &stored);
// "keychain", "sealed file", "none" or "settings file", as `server list`
// shows it.
QString PasswordPlaceName(PasswordPlace place);

// Whoever shows the user where passwords went: the program a message, the
// companion a line on stderr. Called at most once per run for each place,
// the first time a save puts a password there, with a sentence that says
// where and why.
using PasswordPlaceNotice = std::function<void(const QString &sentence)>;
void SetPasswordPlaceNotice(PasswordPlaceNotice notice);
// Hands `sentence` to the notice unless `place` was told of before in this
// run.
void TellPasswordPlace(PasswordPlace place, const QString &sentence);

}  // namespace velmora
