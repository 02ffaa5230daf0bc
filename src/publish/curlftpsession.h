#pragma once
// The session on libcurl for plain FTP, FTP with TLS (explicit and
// implicit) and SFTP, chosen by the address. One easy handle carries the
// whole upload: curl keeps its connection between operations, so the
// upload logs in once. FTP transfers use passive mode. Should the server
// drop the connection, the session counts as disconnected and later
// operations fail instead of quietly logging in again.
//
// Nothing is sent over a connection the session cannot vouch for: a TLS
// certificate passes TlsCertificateCheck, an SFTP host key must be in the
// known-hosts file for that address. FTP with TLS protects the data
// connections too. SFTP sends every file as it is stored, text or not.
//
// Each operation is driven through curl's multi interface by a wait loop of
// our own (see run()). cancel() shuts the session's sockets down, so that
// any wait inside curl, for a reply or for the answer to QUIT, ends at once.

#include "publish/ftpsession.h"
#include "publish/serveraddress.h"
#include "publish/tlscertificatecheck.h"

#include <curl/curl.h>

#include <atomic>
#include <QList>
#include <QMutex>
#include <QStringList>

namespace velmora {

// The entries of a directory listing in the long form "ls -l" writes.
QList<RemoteEntry> ParseLongListing(const QByteArray &listing);

class CurlFtpSession : public FtpSession
{
public:
    explicit CurlFtpSession(const FtpOptions &options = FtpOptions());
    ~CurlFtpSession() override;

    bool connectToHost(const QString &address, const QString &userName, const QString &password) override;
    bool makeDirectory(const QString &path) override;
    bool changeDirectory(const QString &path) override;
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override;
    bool renameFile(const QString &from, const QString &to) override;
    bool removeFile(const QString &remoteName) override;
    bool listDirectory(const QString &path, QList<RemoteEntry> &entries) override;
    bool receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes) override;
    // Says QUIT on a healthy connection; one that was cancelled or broke is
    // closed without it.
    void disconnect() override;
    void cancel() override;

    bool isConnected() const override { return m_connected; }
    int error() const override { return m_error; }
    QString errorText() const override { return m_errorText; }
    void clearError() override;

    void setProgressHandler(ProgressHandler handler) override { m_progress = std::move(handler); }

    // The remote directory as a path relative to the login directory
    // (or absolute, beginning with "/").
    QString currentDirectory() const;

    ServerIdentity refusedIdentity() const override { return m_refused; }

    // Connects to `address` only to see its host key or certificate, which
    // it never accepts; nothing is logged in. False, with errorText(), when
    // the server showed none (it could not be reached, or the address has
    // no key to show).
    bool fetchIdentity(const QString &address, ServerIdentity &identity);

    // Errors that are the session's own, beside curl's codes.
    enum LocalError { NotConnected = 1001, BadAddress, BadRemoteName, LocalFileUnreadable };

private:
    struct Transfer;
    static int progressCallback(void *self, qint64, qint64, qint64 ulTotal, qint64 ulNow);
    static curl_socket_t openSocketCallback(void *self, curlsocktype, curl_sockaddr *address);
    static int closeSocketCallback(void *self, curl_socket_t socket);
    static size_t readCallback(char *buffer, size_t size, size_t count, void *transfer);
    static size_t discardCallback(char *, size_t size, size_t count, void *);
    static size_t collectCallback(char *data, size_t size, size_t count, void *self);
    static int hostKeyCallback(CURL *, const curl_khkey *known, const curl_khkey *found, curl_khmatch match,
                               void *self);
    static int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *self);

    bool open(const QString &address, const QString &userName, const QString &password, bool onlyIdentity,
              bool allowTls13);
    bool sftp() const { return m_address.Protocol == ServerProtocol::Sftp; }
    QString remotePath(const QStringList &components, bool absolute) const;
    bool describeFailure(CURLcode code, bool loggingIn);
    QString serverAnswer() const;
    qint64 bytesNotYetReceived();
    QString addressAs(const QString &scheme) const;
    bool serverSpeaksFtp() const;

    bool failUnlessConnected();
    bool perform(const QString &url, bool countsAsLogin = false);
    CURLcode run();
    bool fail(int code, const QString &text);
    QString describe(CURLcode code) const;
    QString directoryUrl(const QStringList &components, bool absolute) const;
    bool resolve(const QString &path, QStringList &components, bool &absolute, bool mayClimb) const;
    void resetRequest();
    bool runCommands(const QList<QByteArray> &commands);
    bool fileInCurrentDirectory(const QString &remoteName, QString &path);
    bool receive(const QString &url, qint64 maxBytes, QByteArray &data);
    void shutDownSockets();

    FtpOptions m_options;
    CURLSH *m_share = nullptr;  // TLS sessions, shared by the connections of this session
    CURLM *m_multi = nullptr;
    CURL *m_curl = nullptr;
    QString m_host;  // as the user typed it, for messages
    ServerAddress m_address;
    TlsCertificateCheck m_tlsCheck;
    bool m_onlyIdentity = false;
    ServerIdentity m_refused;
    QByteArray m_firstReply;  // the server's first line (FTP), for telling protocols apart
    QByteArray m_lastReply;   // its last reply line to the current request (FTP)
    std::atomic_bool m_speaksSsh{false};
    std::atomic_bool m_speaksOther{false};  // its first line was no FTP reply
    bool m_tlsHandshakeFailed = false;
    QString m_baseUrl;
    QStringList m_cwd;
    bool m_cwdAbsolute = false;
    bool m_connected = false;
    bool m_broken = false;  // the control connection is in an unknown state
    int m_error = 0;
    QString m_errorText;
    std::atomic_bool m_cancelled{false};
    bool m_reconnected = false;
    bool m_loggingIn = false;
    int m_controlPort = 0;
    ProgressHandler m_progress;
    Transfer *m_transfer = nullptr;  // the file being sent, during sendFile()
    char m_curlError[CURL_ERROR_SIZE] = {};
    QByteArray m_received;  // what receive() has read so far
    qint64 m_receiveLimit = 0;
    bool m_receivedTooMuch = false;

    // The sockets curl has open for this session; cancel() reaches them from
    // another thread, so they are changed under the lock.
    QMutex m_socketsLock;
    QList<curl_socket_t> m_sockets;
    QList<curl_socket_t> m_controlSockets;
};

}  // namespace velmora
