#include "publish/siteaddress.h"

#include "base/pathhelpers.h"
#include "base/stringtable.h"
#include "publish/s3protocol.h"
#include "publish/serveraddress.h"

#include <QUrl>

namespace velmora {

namespace {

constexpr int TextNoGitPagesAddress = 11818;

}  // namespace

QString ServerHost(const QString &serverAddress)
{
    ServerAddress parsed;
    if (!ParseServerAddress(serverAddress, parsed) || parsed.Protocol == ServerProtocol::Folder)
        return {};
    return parsed.Host;
}

QString DefaultSiteAddress(const QString &serverAddress, const QString &directory, const QString &login)
{
    ServerAddress parsed;
    if (!ParseServerAddress(serverAddress, parsed))
        return {};
    if (parsed.Protocol == ServerProtocol::Folder) {
        // The copy on this computer is what there is to see.
        const QString folder = directory.isEmpty() ? parsed.Folder : JoinPath(parsed.Folder, directory);
        return JoinURL(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded), QString());
    }
    // A Git host serves the branch at an address of its own choosing; object
    // storage's is made from the server's endpoint and region when it is
    // asked for (SiteAddress), so that a later change of either holds.
    if (parsed.Protocol == ServerProtocol::GitPages || parsed.Protocol == ServerProtocol::S3)
        return {};
    const QString site = QStringLiteral("http://") + parsed.Host + u'/';
    return login.isEmpty() ? site : site + u'~' + login + u'/';
}

QString MissingSiteAddressText(const tWWWServerType1 &server)
{
    ServerAddress parsed;
    if (!SiteAddress(server).isEmpty() || !ParseServerAddress(server.Address, parsed)
        || parsed.Protocol != ServerProtocol::GitPages)
        return {};
    return LoadStr(TextNoGitPagesAddress);
}

QString SiteAddress(const tWWWServerType1 &server)
{
    const QString madeFromWholeAddress
        = QStringLiteral("http://") + server.Address + QStringLiteral("/~") + server.UserName + u'/';
    ServerAddress parsed;
    if (server.URL.isEmpty() && ParseServerAddress(server.Address, parsed)
        && parsed.Protocol == ServerProtocol::S3)
        return S3SiteAddress(parsed.Bucket, parsed.Prefix, server.Endpoint, server.Region);
    if (server.URL.isEmpty() || server.URL == madeFromWholeAddress)
        return DefaultSiteAddress(server.Address, server.Directory, server.UserName);
    return server.URL;
}

}  // namespace velmora
