#pragma once
// What the upload asks of an FTP client: one connection and one login for a
// whole upload, directories made and entered, files sent as text or binary
// under a name relative to the current remote directory.
//
// Every operation blocks until it is done, failed, timed out or cancelled.
// Failures are kept in error() until clearError(), as the upload checks the
// state after a group of steps; errorText() says what went wrong in words
// for the user: its first line names the cause (the server cannot be
// reached, turned us away, refused the login, has no room, did not answer
// in time, ...), the lines below give the server's own reply or the
// fingerprint of a key it showed. cancel() may be called from any thread at any moment and
// makes the running and every later operation fail quickly; disconnecting a
// cancelled or broken session does not wait for the server.
//
// A session that refuses the server because it cannot vouch for its key or
// certificate says which one in refusedIdentity(), so that the user can
// decide to trust it (see serveridentity.h).

#include "publish/serveridentity.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

struct FtpOptions {
    int connectTimeoutSeconds = 30;   // reaching the host and its greeting
    int responseTimeoutSeconds = 60;  // waiting for any one server reply
    int stallSeconds = 60;            // a transfer moving under 1 byte/s this long

    // What says who the server is and how to log in, beside the address and
    // the login. The upload fills these from the server and the settings.
    QString knownHostsFile;      // SFTP host keys the user trusts
    QString trustedCertificate;  // fingerprint of the TLS certificate trusted for this server
    QString privateKeyFile;      // SFTP, Git: log in with this key; the password is its passphrase

    // A Git host's pages: the branch the host serves ("" = "gh-pages"), the
    // folder the program keeps its clone of it in, and the page a commit
    // names ("Publish Family Page").
    QString branch;
    QString cloneFolder;
    QString publishedName;
    // Object storage: the service's endpoint ("" = the public one) and region.
    QString endpoint;
    QString region;
};

// Errors every session may report, beside its own numbers: the message then
// names the cause and what to do, and a login message would mislead.
enum SessionError {
    UntrustedServer = 2001,  // the key or certificate is not trusted (refusedIdentity())
    WrongProtocol,           // the server speaks another protocol than the address says
    TlsUnavailable,          // TLS refused by the server, or not possible here
    FolderProblem,           // publishing to a folder: the folder is missing or unwritable
};
inline bool ExplainsItself(int error)
{
    return error >= UntrustedServer && error <= FolderProblem;
}

// Marks a file on its way to the server under a name of its own; what
// carries it in its name is what an upload stopped half-way left behind.
inline constexpr char PartialFileSuffix[] = ".velmora-part";

// One entry of a remote directory listing.
struct RemoteEntry {
    QString name;      // without any folder
    qint64 size = -1;  // -1 when the server did not say
    bool isDirectory = false;
    QByteArray md5;  // hex MD5 of the content where the server lists it; else empty
};

class FtpSession
{
public:
    // Bytes of the current file sent so far, and its size.
    using ProgressHandler = std::function<void(qint64 sent, qint64 total)>;

    virtual ~FtpSession() = default;

    // `address` as a server's Address holds it (see serveraddress.h).
    // An empty user name logs in as "anonymous".
    virtual bool connectToHost(const QString &address, const QString &userName, const QString &password) = 0;
    virtual bool makeDirectory(const QString &path) = 0;
    virtual bool changeDirectory(const QString &path) = 0;
    virtual bool sendFile(const QString &localFile, const QString &remoteName, bool binary) = 0;
    // True when sendFile itself puts a file in place only once it is whole
    // (its file on the way named with PartialFileSuffix), so that the
    // upload need not send under a temporary name and rename.
    virtual bool writesWholeFiles() const { return false; }
    // Moves `from` to `to`, both relative to the current directory. Whether
    // an existing `to` is replaced is the server's affair: the caller removes
    // it and tries again when the server refuses.
    virtual bool renameFile(const QString &from, const QString &to) = 0;
    virtual bool removeFile(const QString &remoteName) = 0;
    // The entries of `path` (relative to the current directory; "" for the
    // current directory itself).
    virtual bool listDirectory(const QString &path, QList<RemoteEntry> &entries) = 0;
    // A small remote file read whole; fails when it is missing or larger
    // than `maxBytes`.
    virtual bool receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes) = 0;
    // Called once every file and the manifest are in place: a session that
    // gathers the upload first (a Git clone) sends it now. False, with the
    // error set, when it could not; the upload then failed.
    virtual bool finishUpload() { return true; }
    virtual void disconnect() = 0;
    virtual void cancel() = 0;

    virtual bool isConnected() const = 0;
    // 0 = no error since the last clearError().
    virtual int error() const = 0;
    virtual QString errorText() const = 0;
    virtual void clearError() = 0;

    virtual void setProgressHandler(ProgressHandler handler) = 0;

    // The key or certificate the last connect refused; empty when it
    // refused none.
    virtual ServerIdentity refusedIdentity() const { return {}; }
};

// Makes the session an upload talks through; the upload engine takes one so
// that other kinds of session can be given to it.
using FtpSessionFactory = std::function<std::unique_ptr<FtpSession>(const FtpOptions &)>;

}  // namespace velmora
