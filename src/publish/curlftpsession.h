#pragma once
// The FTP session on libcurl. One easy handle carries the whole upload:
// curl keeps its control connection between operations, so the upload logs
// in once. Transfers use passive mode. Should the server drop the control
// connection, the session counts as disconnected and later operations fail
// instead of quietly logging in again.
//
// Each operation is driven through curl's multi interface by a wait loop of
// our own (see run()). cancel() shuts the session's sockets down, so that
// any wait inside curl, for a reply or for the answer to QUIT, ends at once.

#include "publish/ftpsession.h"

#include <curl/curl.h>

#include <QList>
#include <QMutex>
#include <QStringList>
#include <atomic>

namespace velmora {

class CurlFtpSession : public FtpSession
{
public:
    explicit CurlFtpSession(const FtpOptions &options = FtpOptions());
    ~CurlFtpSession() override;

    bool connectToHost(const QString &address, const QString &userName,
                       const QString &password) override;
    bool makeDirectory(const QString &path) override;
    bool changeDirectory(const QString &path) override;
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override;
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

    // Errors that are the session's own, beside curl's codes.
    enum LocalError { NotConnected = 1001, BadAddress, BadRemoteName, LocalFileUnreadable };

private:
    struct Transfer;
    static int progressCallback(void *self, qint64, qint64, qint64 ulTotal, qint64 ulNow);
    static curl_socket_t openSocketCallback(void *self, curlsocktype, curl_sockaddr *address);
    static int closeSocketCallback(void *self, curl_socket_t socket);
    static size_t readCallback(char *buffer, size_t size, size_t count, void *transfer);

    bool failUnlessConnected();
    bool perform(const QString &url, bool countsAsLogin = false);
    CURLcode run();
    bool fail(int code, const QString &text);
    QString describe(CURLcode code) const;
    QString directoryUrl(const QStringList &components, bool absolute) const;
    bool resolve(const QString &path, QStringList &components, bool &absolute, bool mayClimb) const;
    void resetRequest();
    void shutDownSockets();

    FtpOptions m_options;
    CURLM *m_multi = nullptr;
    CURL *m_curl = nullptr;
    QString m_host;  // as the user typed it, for messages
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
    char m_curlError[CURL_ERROR_SIZE] = {};

    // The sockets curl has open for this session; cancel() reaches them from
    // another thread, so they are changed under the lock.
    QMutex m_socketsLock;
    QList<curl_socket_t> m_sockets;
    QList<curl_socket_t> m_controlSockets;
};

}  // namespace velmora
