#pragma once
// What a server's address says: how to reach it and where.
//
//   host, host:port, ftp://host[:port]   plain FTP (port 21)
//   ftpes://host[:port]                  FTP with TLS asked for at once (AUTH TLS, port 21)
//   ftps://host[:port]                   FTP inside TLS from the first byte (port 990)
//   sftp://host[:port]                   SFTP over SSH (port 22)
//   file:///path/to/folder               a folder on this computer
//   s3://bucket[/prefix]                 S3-compatible object storage
//   git+ssh://host[:port]/path           a Git repository whose branch a host
//   git+https://host[:port]/path         serves as pages, reached by SSH, HTTPS
//   git+file:///path                     or a local path
//
// The scheme is read in any letter case; a trailing "/" is ignored. A host
// is a name, an IPv4 address or an IPv6 address (bare or in brackets).
// Nothing but host characters may pass: the host becomes part of a URL.

#include <QString>

namespace velmora {

enum class ServerProtocol { Ftp, FtpTls, FtpImplicitTls, Sftp, Folder, S3, GitPages };

struct ServerAddress {
    ServerProtocol Protocol = ServerProtocol::Ftp;
    QString Host;       // as a URL writes it: an IPv6 address in brackets
    int Port = 0;       // as typed; 0 = the protocol's usual port
    QString Folder;     // Folder: the absolute local path
    QString Bucket;     // S3: the bucket
    QString Prefix;     // S3: the key prefix, without slashes at either end ("" = none)
    QString GitRemote;  // GitPages: the repository's URL as Git reads it (no "git+")

    int port() const;  // the port the connection goes to
    // "host:port", the form the known-hosts file and the messages use.
    QString hostAndPort() const;
    bool usesTls() const
    {
        return Protocol == ServerProtocol::FtpTls || Protocol == ServerProtocol::FtpImplicitTls;
    }
};

// False, with the reason in `problem`, for text that is no address.
bool ParseServerAddress(const QString &text, ServerAddress &address, QString *problem = nullptr);

}  // namespace velmora
