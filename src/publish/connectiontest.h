#pragma once
// Tries a server the way an upload begins: connects, logs in and enters the
// server's folder, then says in words what it found. Nothing is made,
// written or changed on the server.
//
// The test runs on a worker thread of its own, so that a window stays live
// while a slow or silent server is waited for; finished() arrives on the
// thread that made the test. cancel() may be called at any moment.

#include "publish/ftpsession.h"
#include "publish/serverrecords.h"

#include <memory>
#include <QObject>

class QThread;

namespace velmora {

struct ConnectionTestResult {
    bool LoggedIn = false;     // the server was reached and took the login
    bool FolderFound = false;  // ... and its folder could be entered
    QString Text;              // what was found, in words for the user
};

// The options a test of `server` talks with: the host keys trusted beside
// `settingsFile`, the server's trusted certificate and its login key, and
// waits short enough for someone watching.
FtpOptions ConnectionTestOptions(const tWWWServerType1 &server, const QString &settingsFile);

// The test on the calling thread, through `session`.
ConnectionTestResult TestConnection(FtpSession &session, const tWWWServerType1 &server);

class ConnectionTest : public QObject
{
    Q_OBJECT

public:
    // Talks through the session MakeSession gives for the server's address.
    ConnectionTest(const tWWWServerType1 &server, const FtpOptions &options, QObject *parent = nullptr);
    ~ConnectionTest() override;  // cancels and waits for the worker

    void start();
    void cancel();
    bool isRunning() const;
    // Valid once finished() has been sent.
    ConnectionTestResult result() const { return m_result; }

signals:
    void finished();

private:
    tWWWServerType1 m_server;
    std::unique_ptr<FtpSession> m_session;
    QThread *m_thread = nullptr;
    ConnectionTestResult m_result;
};

}  // namespace velmora
