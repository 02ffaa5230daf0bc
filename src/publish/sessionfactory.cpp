#include "publish/sessionfactory.h"

#include "publish/curlftpsession.h"
#include "publish/foldersession.h"
#include "publish/serveraddress.h"

namespace velmora {

std::unique_ptr<FtpSession> MakeSession(const QString &address, const FtpOptions &options)
{
    ServerAddress parsed;
    if (ParseServerAddress(address, parsed) && parsed.Protocol == ServerProtocol::Folder)
        return std::make_unique<FolderSession>(options);
    // An address that is no address goes to the curl session too, which
    // says what is wrong with it.
    return std::make_unique<CurlFtpSession>(options);
}

}  // namespace velmora
