#pragma once
// The session that reaches a server's address: a folder session for
// "file:///...", the curl session for every kind of FTP and for SFTP.

#include "publish/ftpsession.h"

#include <memory>

namespace velmora {

std::unique_ptr<FtpSession> MakeSession(const QString &address, const FtpOptions &options);

}  // namespace velmora
