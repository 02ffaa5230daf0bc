/*
 * Picks the session class for a server address and fetches the key or certificate a server shows.
 * Both functions parse the address first. Any address that no dedicated class claims, an
 * unparsable one included, goes to the curl session.
 */
#include "publish/sessionfactory.h"

#include "publish/curlftpsession.h"
#include "publish/foldersession.h"
#include "publish/gitpagessession.h"
#include "publish/libsshsftpsession.h"
#include "publish/s3session.h"
#include "publish/serveraddress.h"

namespace velmora {

std::unique_ptr<FtpSession> MakeSession(const QString &address, const FtpOptions &options)
{
    ServerAddress parsed;
    const bool readable = ParseServerAddress(address, parsed);
    // FTP, FTP over TLS and any protocol not tested here fall through to the curl session.
    if (readable && parsed.Protocol == ServerProtocol::Folder)
        return std::make_unique<FolderSession>(options);
    if (readable && parsed.Protocol == ServerProtocol::Sftp)
        return std::make_unique<LibsshSftpSession>(options);
    if (readable && parsed.Protocol == ServerProtocol::GitPages)
        return std::make_unique<GitPagesSession>(options);
    if (readable && parsed.Protocol == ServerProtocol::S3)
        return std::make_unique<S3Session>(options);
    // An address that is no address goes to the curl session too, which
    // says what is wrong with it.
    return std::make_unique<CurlFtpSession>(options);
}

bool FetchServerIdentity(const QString &address, const FtpOptions &options, ServerIdentity &identity,
                         QString &error)
{
    ServerAddress parsed;
    if (ParseServerAddress(address, parsed) && parsed.Protocol == ServerProtocol::Sftp) {
        LibsshSftpSession session(options);
        // Each session lives only inside its branch, so its error text is copied out before it is
        // destroyed.
        const bool shown = session.fetchIdentity(address, identity);
        error = session.errorText();
        return shown;
    }
    if (ParseServerAddress(address, parsed) && parsed.Protocol == ServerProtocol::GitPages) {
        GitPagesSession session(options);
        const bool shown = session.fetchIdentity(address, identity);
        error = session.errorText();
        return shown;
    }
    // Folder and S3 addresses, and unparsable ones, get their identity fetched by the curl session
    // as well.
    CurlFtpSession session(options);
    const bool shown = session.fetchIdentity(address, identity);
    error = session.errorText();
    return shown;
}

}  // namespace velmora
