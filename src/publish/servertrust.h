#pragma once
// The user's decision to trust the key or certificate a server showed: an
// SFTP host key goes into the known-hosts file beside the settings file, a
// TLS certificate's fingerprint into the server's record in the stored list.
// The command line's "server trust" and the program's trust question both
// store it through here.

#include "publish/serveridentity.h"
#include "publish/serverrecords.h"
#include "publish/serverstore.h"

namespace velmora {

class SettingsStore;

// Whether the user may simply be asked to trust `shown`: a key or
// certificate seen for the first time. A changed one is not offered.
bool MayAskToTrust(const ServerIdentity &shown);

// Trusts `shown` for `servers[index]` (the server that showed it) and stores
// that decision in `store`'s files. Saved is false, with Error, when the
// address cannot be read or nothing could be written.
ServerListSaveResult TrustServerIdentity(SettingsStore &store, ServerList &servers, int index,
                                         const ServerIdentity &shown);

}  // namespace velmora
