/*
 * Runs one upload engine per job, each under its server's display name, with at most MaxAtOnce
 * engines running and the rest waiting their turn in job order. Each server goes from Waiting to
 * Running to Done; serverStarted and serverFinished report each step, and finished is emitted
 * once, after every server is done. start() must come first, since it connects each engine's
 * finished signal before any engine runs. cancel() stops the running engines and ends the waiting
 * ones as skipped, and outcomeText() joins the servers' results into one message.
 */
#include "publish/multipublish.h"

#include "base/stringtable.h"
#include "publish/serverstore.h"

#include <algorithm>
#include <QDeadlineTimer>
#include <QTimer>

namespace velmora {

namespace {

enum Text {
    TextCancelled = 203,
    TextFailed = 9327,
    TextSentToAll = 11900,
    TextSentToSome = 11901,
    TextServerFailed = 11902,
    TextAnd = 11903,
};

}  // namespace

// For ("a", "b", "c") the TextAnd string gets "a, b" and "c"; one name comes back as it is, and an
// empty list gives an empty string.
QString JoinedServerNames(const QStringList &names)
{
    if (names.size() < 2)
        return names.value(0);
    return LoadStr(TextAnd).arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.last());
}

MultiPublish::MultiPublish(const QList<UploadJob> &jobs, QObject *parent) : QObject(parent)
{
    for (const UploadJob &job : jobs)
        m_servers.push_back({std::make_unique<UploadEngine>(job), ServerNameForDisplay(job.Server.Name)});
}

MultiPublish::MultiPublish(const QList<UploadJob> &jobs, const FtpSessionFactory &makeSession,
                           QObject *parent)
    : QObject(parent)
{
    for (const UploadJob &job : jobs)
        m_servers.push_back(
            {std::make_unique<UploadEngine>(job, makeSession), ServerNameForDisplay(job.Server.Name)});
}

MultiPublish::~MultiPublish()
{
    // All stopped together; each engine's own end then waits for its worker.
    for (Server &server : m_servers)
        server.engine->cancel();
}

QString MultiPublish::serverName(int index) const
{
    return m_servers.at(index).name;
}

void MultiPublish::start()
{
    // A second call would connect every engine's finished signal again and report each end twice.
    if (m_started)
        return;
    m_started = true;
    for (int index = 0; index < count(); ++index)
        connect(engine(index), &UploadEngine::finished, this,
                [this, index](bool succeeded) { engineFinished(index, succeeded); });
    startWaiting();
    // With no jobs nothing ever finishes, so finished is sent here, and it is false because
    // allSucceeded() needs at least one server.
    finishIfDone();
}

void MultiPublish::startWaiting()
{
    int running = 0;
    for (const Server &server : m_servers)
        running += server.state == State::Running ? 1 : 0;
    // Free slots are filled in index order; after a cancel none are filled.
    for (int index = 0; index < count() && running < MaxAtOnce && !m_cancelled; ++index) {
        Server &server = m_servers[size_t(index)];
        if (server.state != State::Waiting)
            continue;
        server.state = State::Running;
        ++running;
        emit serverStarted(index);
        server.engine->start();
    }
}

void MultiPublish::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    for (Server &server : m_servers) {
        if (server.state == State::Running)
            server.engine->cancel();
    }
    // Before start() only the flag is set; start() then starts no engine and sends finished(false)
    // at once.
    if (!m_started)
        return;
    // Those still waiting end here; the finished() of the last engine
    // under way (or of this call, when none is) follows on the event loop.
    for (int index = 0; index < count(); ++index) {
        if (m_servers[size_t(index)].state == State::Waiting) {
            m_servers[size_t(index)].state = State::Done;
            m_servers[size_t(index)].skipped = true;
            emit serverFinished(index, false);
        }
    }
    QTimer::singleShot(0, this, &MultiPublish::finishIfDone);
}

bool MultiPublish::isRunning() const
{
    for (const Server &server : m_servers) {
        if (server.engine->isRunning())
            return true;
    }
    return false;
}

bool MultiPublish::wait(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    for (const Server &server : m_servers) {
        // All engines share one deadline, so each gets only what the earlier ones left, and zero
        // once it has passed.
        if (!server.engine->wait(int(qMax<qint64>(0, deadline.remainingTime()))))
            return false;
    }
    return true;
}

void MultiPublish::engineFinished(int index, bool succeeded)
{
    Server &server = m_servers[size_t(index)];
    // A server a cancel already ended is not reported a second time.
    if (server.state == State::Done)
        return;
    server.state = State::Done;
    // A cancel counts as failure even for an engine that finished its upload.
    server.succeeded = succeeded && !m_cancelled;
    emit serverFinished(index, server.succeeded);
    startWaiting();
    finishIfDone();
}

void MultiPublish::finishIfDone()
{
    if (m_finishedSent)
        return;
    for (const Server &server : m_servers) {
        // Waiting servers count as done once cancelled, which covers a cancel before start().
        if (server.state != State::Done && !(m_cancelled && server.state == State::Waiting))
            return;
    }
    m_finishedSent = true;
    emit finished(allSucceeded());
}

QString MultiPublish::failureReason(int index) const
{
    const Server &server = m_servers.at(index);
    if (server.succeeded)
        return {};
    // A server the cancel reached before its turn has no outcome of its own.
    if (server.skipped)
        return LoadStr(TextCancelled);
    const QString outcome = server.engine->outcomeText();
    // The engine's text may begin with the TextFailed words; those are cut off so that
    // TextServerFailed does not repeat them.
    const QString failed = LoadStr(TextFailed).arg(QString());
    return outcome.startsWith(failed) ? outcome.mid(failed.size()) : outcome;
}

bool MultiPublish::allSucceeded() const
{
    return !m_servers.empty() && std::all_of(m_servers.cbegin(), m_servers.cend(), [](const Server &server) {
        return server.succeeded;
    });
}

bool MultiPublish::anySucceeded() const
{
    return std::any_of(m_servers.cbegin(), m_servers.cend(),
                       [](const Server &server) { return server.succeeded; });
}

QString MultiPublish::outcomeText() const
{
    // A single server's text is passed on unchanged, without naming the server.
    if (count() == 1)
        return m_servers.front().engine->outcomeText();
    QStringList sent, failures;
    for (int index = 0; index < count(); ++index) {
        if (succeeded(index))
            sent << serverName(index);
        else
            failures << LoadStr(TextServerFailed).arg(serverName(index), failureReason(index));
    }
    if (failures.isEmpty())
        return LoadStr(TextSentToAll).arg(JoinedServerNames(sent));
    // When every server failed, only the per-server reasons are given.
    if (sent.isEmpty())
        return failures.join(QStringLiteral("; "));
    return LoadStr(TextSentToSome).arg(JoinedServerNames(sent), failures.join(QStringLiteral("; ")));
}

}  // namespace velmora
