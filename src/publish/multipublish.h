#pragma once
// One page sent to several servers in one go: one UploadEngine per server,
// each on its own worker thread, at most MaxAtOnce of them side by side
// (the others wait their turn), and the outcomes gathered in one line.
//
// A server that fails does not stop the others; cancel() stops them all:
// the engines under way are cancelled and those still waiting never start.
// The engines are reached through engine() for their own signals (status,
// progress, files); MultiPublish adds when each one starts and ends and
// when the last one has ended.

#include "publish/uploadengine.h"

#include <memory>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// "A", "A and B", "A, B and C": names as one phrase for the user.
QString JoinedServerNames(const QStringList &names);

class MultiPublish : public QObject
{
    Q_OBJECT

public:
    // Side by side, each server's connection goes at the speed it allows;
    // beyond a few, they would only share the user's own line.
    static constexpr int MaxAtOnce = 3;

    // One job per server, in the order given; `makeSession` as for
    // UploadEngine (the server address's own session when not given).
    explicit MultiPublish(const QList<UploadJob> &jobs, QObject *parent = nullptr);
    MultiPublish(const QList<UploadJob> &jobs, const FtpSessionFactory &makeSession,
                 QObject *parent = nullptr);
    ~MultiPublish() override;  // cancels and waits for every worker

    int count() const { return int(m_servers.size()); }
    UploadEngine *engine(int index) const { return m_servers.at(index).engine.get(); }
    // The server's name as the user sees it.
    QString serverName(int index) const;

    void start();
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isRunning() const;
    // Waits for every worker to end; false when `msecs` ran out first.
    bool wait(int msecs);

    // Valid once serverFinished() was sent for the server.
    bool hasFinished(int index) const { return m_servers.at(index).state == State::Done; }
    bool succeeded(int index) const { return m_servers.at(index).succeeded; }
    // Why the server did not get the page, for the user ("" when it did):
    // the engine's outcome without its "Upload failed." in front.
    QString failureReason(int index) const;

    // Valid once finished() was sent.
    bool allSucceeded() const;
    bool anySucceeded() const;
    // The outcome in one line. For one server the engine's own line; for
    // several, who got the page and who did not, and why:
    // "Sent to A and B; C failed: ...".
    QString outcomeText() const;

signals:
    void serverStarted(int index);
    void serverFinished(int index, bool succeeded);
    // Every server has ended (or was never started after a cancel).
    void finished(bool allSucceeded);

private:
    enum class State { Waiting, Running, Done };
    struct Server {
        std::unique_ptr<UploadEngine> engine;
        QString name;  // as the user sees it
        State state = State::Waiting;
        bool succeeded = false;
        bool skipped = false;  // cancelled before its turn came
    };

    void startWaiting();
    void engineFinished(int index, bool succeeded);
    void finishIfDone();

    std::vector<Server> m_servers;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_finishedSent = false;
};

}  // namespace velmora
