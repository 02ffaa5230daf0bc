#pragma once
// The session for object storage that speaks the S3 protocol: an address
// "s3://BUCKET/PREFIX", the endpoint and region in the options, the access
// key id as login and the secret key as password. Requests go path style
// to the endpoint and are signed by libcurl (AWS Signature V4); the
// program sets the payload's hash itself.
//
// Objects have no folders: a folder is made by nothing, entered by naming
// it in front of later keys, and listed as the keys under its prefix. An
// object is put whole or not at all, so files go under their own names at
// once. connectToHost() lists the prefix, which shows a wrong key or
// secret, a missing bucket, a refusal or a wrong region before anything is
// sent; every refusal names the cause and gives the service's code and words.
//
// One easy handle carries the whole session, so curl keeps its connection
// between requests. cancel() may be called from any thread and makes the
// running request stop at its next progress report.

#include "publish/ftpsession.h"
#include "publish/s3protocol.h"

#include <curl/curl.h>

#include <atomic>
#include <QStringList>

namespace velmora {

class S3Session : public FtpSession
{
public:
    explicit S3Session(const FtpOptions &options = FtpOptions());
    ~S3Session() override;

    bool connectToHost(const QString &address, const QString &userName, const QString &password) override;
    bool makeDirectory(const QString &path) override;
    bool changeDirectory(const QString &path) override;
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override;
    bool writesWholeFiles() const override { return true; }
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

    // Errors that are the session's own, beside curl's codes.
    enum LocalError {
        NotConnected = 3001,
        BadAddress,
        BadRemoteName,
        LocalFileUnreadable,
        Refused,  // the service answered with an error (see errorText())
    };

private:
    struct Request;
    static size_t readCallback(char *buffer, size_t size, size_t count, void *request);
    static size_t writeCallback(char *data, size_t size, size_t count, void *request);
    static int progressCallback(void *request, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow);

    bool failUnlessConnected();
    bool fail(int code, const QString &text);
    // The key of `path` under the prefix and the folder entered; false for
    // a name that climbs out of it or carries control characters.
    bool keyOf(const QString &path, QString &key) const;
    // Sends one request and waits for its whole answer; a listing is tried
    // again once with "/" left as it is in the query when the service
    // refused its signature (see S3QueryString).
    bool perform(Request &request);
    bool performOnce(Request &request);
    bool describeTransportFailure(CURLcode code);
    bool describeRefusal(long status, const QByteArray &body);
    // The objects and folders under `prefix`: every page, or only the first.
    bool list(const QString &prefix, bool wholeListing, QList<RemoteEntry> &entries);

    FtpOptions m_options;
    CURL *m_curl = nullptr;
    QString m_endpoint;
    QString m_region;
    QString m_bucket;
    QString m_prefix;  // the address's prefix, then the folder entered, "" or ending in "/"
    QString m_keyId;   // for messages; the secret is never shown
    bool m_rawSlashes = false;
    bool m_connected = false;
    int m_error = 0;
    QString m_errorText;
    std::atomic_bool m_cancelled{false};
    ProgressHandler m_progress;
    char m_curlError[CURL_ERROR_SIZE] = {};
};

}  // namespace velmora
