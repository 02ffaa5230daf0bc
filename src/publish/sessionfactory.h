#pragma once
// The session that reaches a server's address: a folder session for
// "file:///...", the libssh session for SFTP, the S3 session for
// "s3://...", the curl session for every kind of FTP.

#include "publish/ftpsession.h"

#include <memory>

namespace velmora {

std::unique_ptr<FtpSession> MakeSession(const QString &address, const FtpOptions &options);

// Connects to `address` only to see the host key or certificate it shows,
// through the same kind of session an upload uses; nothing is logged in.
// False, with `error`, when it showed none.
bool FetchServerIdentity(const QString &address, const FtpOptions &options, ServerIdentity &identity,
                         QString &error);

}  // namespace velmora
