/*
 * Stores the user's trust in a server's key or certificate. An SFTP host key goes into the
 * known-hosts file derived from the settings path; any other identity becomes the record's
 * fingerprint and is saved with the whole list.
 */
#include "publish/servertrust.h"

#include "base/settingsstore.h"
#include "publish/knownhosts.h"
#include "publish/serveraddress.h"

namespace velmora {

bool MayAskToTrust(const ServerIdentity &shown)
{
    return !shown.isEmpty() && !shown.Changed && !shown.Fingerprint.isEmpty();
}

ServerListSaveResult TrustServerIdentity(SettingsStore &store, ServerList &servers, int index,
                                         const ServerIdentity &shown)
{
    ServerListSaveResult result;
    if (index < 0 || index >= servers.size() || shown.isEmpty())
        return result;
    tWWWServerType1 &server = servers[index];
    ServerAddress address;
    if (!ParseServerAddress(server.Address, address, &result.Error))
        return result;
    if (shown.IdentityKind == ServerIdentity::Kind::HostKey) {
        result.Saved = TrustHostKey(KnownHostsFileFor(store.filePath()), KnownHostsName(address),
                                    shown.KeyType, shown.Key, &result.Error);
        return result;
    }
    // The caller's list is changed before the save, so it holds the fingerprint even when the save
    // fails.
    server.TrustedCertificate = shown.Fingerprint;
    return SaveServerList(store, servers);
}

}  // namespace velmora
