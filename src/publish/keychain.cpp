#include "publish/keychain.h"

#include "base/stringtable.h"

#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#include <QTimer>

namespace velmora {

namespace {

enum Text {
    TextNoKeychain = 12200,
    TextKeychainLocked = 12201,
    TextKeychainSilent = 12202,
    TextKeychainError = 12203,
    TextNoEventLoop = 12204,
    TextNoEntry = 12209,
};

// Set once a call went unanswered: the keychain is not asked again.
bool keychainSilent = false;

KeychainAnswer answerOf(QKeychain::Job &job)
{
    KeychainAnswer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.State = KeychainAnswer::Done;
        break;
    case QKeychain::EntryNotFound:
        // A locked keychain that could not ask answers the same way.
        answer.State = KeychainAnswer::NotFound;
        answer.Problem = LoadStr(TextNoEntry).arg(Keychain::entryLabel(job.key()));
        break;
    case QKeychain::NoBackendAvailable:
        answer.State = KeychainAnswer::Unavailable;
        answer.Problem = LoadStr(TextNoKeychain).arg(job.errorString());
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        answer.State = KeychainAnswer::Unavailable;
        answer.Problem = LoadStr(TextKeychainLocked).arg(job.errorString());
        break;
    default:
        // The Secret Service library reports a missing bus and a locked
        // collection that could not ask alike, as "other" errors: both mean
        // the keychain cannot take passwords now.
        answer.State = KeychainAnswer::Unavailable;
        answer.Problem = LoadStr(TextKeychainError).arg(job.errorString());
        break;
    }
    return answer;
}

// Starts `job` and waits for its answer, at most TimeoutSeconds.
KeychainAnswer run(QKeychain::Job *job, const std::function<void(KeychainAnswer &)> &onDone = {})
{
    KeychainAnswer answer;
    if (!QCoreApplication::instance()) {
        delete job;
        answer.State = KeychainAnswer::Unavailable;
        answer.Problem = LoadStr(TextNoEventLoop);
        return answer;
    }
    // The job deletes itself once it has its answer, even when that comes
    // after the wait here has given up.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    auto finished = std::make_shared<bool>(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&, finished](QKeychain::Job *done) {
        *finished = true;
        answer = answerOf(*done);
        if (answer.State == KeychainAnswer::Done && onDone)
            onDone(answer);
        loop.quit();
    });
    QTimer::singleShot(Keychain::TimeoutSeconds * 1000, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!*finished) {
        keychainSilent = true;
        answer.State = KeychainAnswer::Unavailable;
        answer.Problem = LoadStr(TextKeychainSilent).arg(Keychain::TimeoutSeconds);
    }
    return answer;
}

KeychainAnswer silentAnswer()
{
    KeychainAnswer answer;
    answer.State = KeychainAnswer::Unavailable;
    answer.Problem = LoadStr(TextKeychainSilent).arg(Keychain::TimeoutSeconds);
    return answer;
}

}  // namespace

bool Keychain::enabled()
{
    return qEnvironmentVariable("VELMORA_KEYCHAIN") != QLatin1String("0");
}

QString Keychain::serviceName()
{
    return QStringLiteral("Quomar Velmora");
}

QString Keychain::entryLabel(const QString &serverName)
{
    return serviceName() + QStringLiteral(": ") + serverName;
}

KeychainAnswer Keychain::write(const QString &serverName, const QString &password)
{
    if (keychainSilent)
        return silentAnswer();
    auto *job = new QKeychain::WritePasswordJob(entryLabel(serverName));
    job->setKey(serverName);
    job->setTextData(password);
    return run(job);
}

KeychainAnswer Keychain::read(const QString &serverName)
{
    if (keychainSilent)
        return silentAnswer();
    auto *job = new QKeychain::ReadPasswordJob(entryLabel(serverName));
    job->setKey(serverName);
    return run(job, [job](KeychainAnswer &answer) { answer.Password = job->textData(); });
}

KeychainAnswer Keychain::remove(const QString &serverName)
{
    if (keychainSilent)
        return silentAnswer();
    auto *job = new QKeychain::DeletePasswordJob(entryLabel(serverName));
    job->setKey(serverName);
    return run(job);
}

KeychainAnswer Keychain::probe()
{
    // A locked keychain answers a read of a missing entry as it answers
    // one of an entry it cannot unlock; only a write tells them apart.
    const QString name = QStringLiteral("(keychain check)");
    KeychainAnswer answer = write(name, QStringLiteral("check"));
    if (answer.State == KeychainAnswer::Done)
        remove(name);
    return answer;
}

bool Keychain::running()
{
    if (keychainSilent)
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
           && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

}  // namespace velmora
