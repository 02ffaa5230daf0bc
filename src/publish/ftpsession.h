#pragma once
// What the upload asks of an FTP client: one connection and one login for a
// whole upload, directories made and entered, files sent as text or binary
// under a name relative to the current remote directory.
//
// Every operation blocks until it is done, failed, timed out or cancelled.
// Failures are kept in error() until clearError(), as the upload checks the
// state after a group of steps; errorText() says what went wrong in words
// for the user. cancel() may be called from any thread at any moment and
// makes the running and every later operation fail quickly; disconnecting a
// cancelled or broken session does not wait for the server.

#include <QString>
#include <functional>
#include <memory>

namespace velmora {

struct FtpOptions {
    int connectTimeoutSeconds = 30;   // reaching the host and its greeting
    int responseTimeoutSeconds = 60;  // waiting for any one server reply
    int stallSeconds = 60;            // a transfer moving under 1 byte/s this long
};

class FtpSession
{
public:
    // Bytes of the current file sent so far, and its size.
    using ProgressHandler = std::function<void(qint64 sent, qint64 total)>;

    virtual ~FtpSession() = default;

    // `address` is a host name or address, optionally followed by ":port".
    // An empty user name logs in as "anonymous".
    virtual bool connectToHost(const QString &address, const QString &userName,
                               const QString &password) = 0;
    virtual bool makeDirectory(const QString &path) = 0;
    virtual bool changeDirectory(const QString &path) = 0;
    virtual bool sendFile(const QString &localFile, const QString &remoteName, bool binary) = 0;
    virtual void disconnect() = 0;
    virtual void cancel() = 0;

    virtual bool isConnected() const = 0;
    // 0 = no error since the last clearError().
    virtual int error() const = 0;
    virtual QString errorText() const = 0;
    virtual void clearError() = 0;

    virtual void setProgressHandler(ProgressHandler handler) = 0;
};

// Makes the session an upload talks through; the upload engine takes one so
// that other kinds of session can be given to it.
using FtpSessionFactory = std::function<std::unique_ptr<FtpSession>(const FtpOptions &)>;

}  // namespace velmora
