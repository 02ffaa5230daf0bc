#pragma once
// The session for SFTP ("sftp://host[:port]"): SSH through libssh, which
// speaks every host key and user key kind OpenSSH servers use today (RSA
// with SHA-2 signatures, ECDSA, ed25519), and the SFTP file protocol
// (version 3) spoken here over its channel. One connection and one login
// carry the whole upload.
//
// Nothing is sent before the server's host key is found in the known-hosts
// file for its address; a key seen for the first time, or another than the
// one trusted, is refused with its fingerprint (refusedIdentity()). The
// login is the password, or the private key file with the password as its
// passphrase. Files are sent as they are stored, text or not.
//
// The session waits on its socket and on a wake-up descriptor only, never
// in a loop of its own: cancel() wakes any wait at once, and a wait ends
// with a time-out when nothing moved for the time the options allow.
// Files go in several pieces at once, so that a long way to the server
// does not slow each piece down, and a rename replaces an existing file in
// one step where the server offers it (OpenSSH's posix-rename).

#include "publish/ftpsession.h"
#include "publish/serveraddress.h"
#include "publish/sftpmessage.h"

#include <atomic>
#include <functional>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

struct ssh_session_struct;
struct ssh_channel_struct;

namespace velmora {

class LibsshSftpSession : public FtpSession
{
public:
    explicit LibsshSftpSession(const FtpOptions &options = FtpOptions());
    ~LibsshSftpSession() override;

    bool connectToHost(const QString &address, const QString &userName, const QString &password) override;
    bool makeDirectory(const QString &path) override;
    bool changeDirectory(const QString &path) override;
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override;
    bool renameFile(const QString &from, const QString &to) override;
    bool removeFile(const QString &remoteName) override;
    bool listDirectory(const QString &path, QList<RemoteEntry> &entries) override;
    bool receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes) override;
    void disconnect() override;
    void cancel() override;

    bool isConnected() const override { return m_connected; }
    int error() const override { return m_error; }
    QString errorText() const override { return m_errorText; }
    void clearError() override;
    void setProgressHandler(ProgressHandler handler) override { m_progress = std::move(handler); }
    ServerIdentity refusedIdentity() const override { return m_refused; }

    // The remote directory as a path relative to the login directory
    // (or absolute, beginning with "/").
    QString currentDirectory() const;

    // Connects to `address` only to see its host key, which it never
    // accepts; nothing is logged in. False, with errorText(), when the
    // server showed none.
    bool fetchIdentity(const QString &address, ServerIdentity &identity);

    // Whether the server replaces an existing file on rename.
    bool renameReplaces() const { return m_posixRename; }

    // Errors that are the session's own. The first four have the numbers
    // the other sessions give them.
    enum LocalError {
        NotConnected = 1001,
        BadAddress,
        BadRemoteName,
        LocalFileUnreadable,
        Cancelled,
        TimedOut,
        ConnectionLost,
        CannotReach,
        LoginRefused,
        RequestRefused,
    };

private:
    enum class Waited { Ready, Cancelled, TimedOut };

    bool open(const QString &address, const QString &userName, const QString &password, bool onlyIdentity);
    bool connectSocket(const QDeadlineTimer &deadline);
    bool checkGreeting(const QDeadlineTimer &deadline);
    bool startSsh(const QString &userName, const QDeadlineTimer &deadline);
    bool checkHostKey(bool onlyIdentity);
    bool logIn(const QString &password);
    bool logInWithPassword(const QString &password);
    // One step of the login, called again until the server answered: the
    // answer, or SSH_AUTH_ERROR with the error set.
    int authenticate(const std::function<int()> &step);
    bool startSftp();

    // Calls `again` until it says it need not be called again, waiting on
    // the socket between calls.
    bool repeat(const std::function<bool()> &again, const QDeadlineTimer &deadline);
    Waited waitFor(int fd, short events, const QDeadlineTimer &deadline);
    bool failWait(Waited waited);
    static int milliseconds(int seconds) { return seconds * 1000; }

    // The SFTP exchange: requests queued, sent as the channel takes them,
    // replies collected by their id.
    SftpMessage request(quint8 type, quint32 &id);
    void queue(const SftpMessage &message);
    // Sends and receives what it can; waits on the socket when nothing
    // moved, failing once nothing has moved for `quietMs`.
    bool exchange(int quietMs);
    bool awaitReply(quint32 id, SftpMessage &reply, int quietMs);
    bool expectStatus(quint32 id, const QString &path);
    // True for an "OK" status; fails with the server's words for the others.
    bool failStatus(SftpMessage &status, const QString &path);
    bool refused(SftpMessage &status, const QString &path);
    bool openHandle(const QString &path, quint32 flags, QByteArray &handle);
    bool closeHandle(const QByteArray &handle, const QString &path);
    // Closes the handle after an error, which stays the one reported.
    bool closeAfterFailure(const QByteArray &handle, const QString &path);
    // True for the status that ends a listing or a file; any other closes
    // the handle and fails with the server's words.
    bool endReached(SftpMessage &status, const QByteArray &handle, const QString &path);
    bool lost();

    bool failUnlessConnected();
    bool fail(int code, const QString &text);
    bool resolve(const QString &path, QStringList &components, bool &absolute, bool mayClimb) const;
    bool remotePath(const QString &path, bool mayClimb, QString &resolved);
    static QString joinedPath(const QStringList &components, bool absolute);
    void closeConnection();

    FtpOptions m_options;
    QString m_host;  // as the user typed it, for messages
    ServerAddress m_address;
    ssh_session_struct *m_ssh = nullptr;
    ssh_channel_struct *m_channel = nullptr;
    int m_socket = -1;  // ours until libssh takes it over
    int m_wake = -1;    // readable once cancel() was called
    std::atomic_bool m_cancelled{false};
    bool m_connected = false;
    bool m_posixRename = false;
    int m_error = 0;
    QString m_errorText;
    ServerIdentity m_refused;
    ProgressHandler m_progress;
    QStringList m_cwd;
    bool m_cwdAbsolute = false;

    quint32 m_nextId = 1;
    QByteArray m_out;                      // requests not yet taken by the channel
    qsizetype m_outSent = 0;               // how much of m_out has gone
    QByteArray m_in;                       // received bytes not yet cut into replies
    QHash<quint32, QByteArray> m_replies;  // by the id of their request; the version under 0
    QElapsedTimer m_sinceMoved;
};

}  // namespace velmora
