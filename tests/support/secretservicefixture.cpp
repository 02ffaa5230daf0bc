/*
 * Gives a test a private session bus with a Secret Service on it. start() writes a bus
 * configuration into a temporary folder, runs dbus-daemon and reads the address it prints. It
 * exports that address to this process, then runs gnome-keyring-daemon with its home and XDG
 * folders inside the temporary folder and feeds it the unlock password on stdin. The readiness
 * check and lock() both go through call(), which runs dbus-send against the private bus.
 */
#include "support/secretservicefixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace velmora::test {

namespace {

// Each wait in start() (process start, address, readiness) gets this many seconds on its own.
constexpr int StartSeconds = 10;

// A session bus that starts no service on demand: a keyring started that
// way would be another one than the test's, in the real home folder.
const char BusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

SecretServiceFixture::~SecretServiceFixture()
{
    // The keyring is ended first, while its bus still runs. Both processes are killed outright
    // rather than asked to end.
    for (QProcess *process : {&m_keyring, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QString SecretServiceFixture::absentBus()
{
    return QStringLiteral("unix:path=/nonexistent/velmora-test-bus");
}

bool SecretServiceFixture::start()
{
    // All three are needed: the bus, the client that call() runs, and the keyring.
    for (const char *program : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
            return false;
        }
    }
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString runtime = m_root.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The runtime folder holds the bus socket, so it is readable, writable and searchable by its
    // owner only.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(m_root.filePath(QStringLiteral("data")));

    const QString config = m_root.filePath(QStringLiteral("bus.conf"));
    QFile configFile(config);
    if (!configFile.open(QIODevice::WriteOnly)
        || configFile.write(QString::fromLatin1(BusConfig).arg(runtime).toUtf8()) < 0) {
        m_error = QStringLiteral("the bus configuration could not be written");
        return false;
    }
    configFile.close();
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    // --print-address=1 makes the daemon write its address to stdout, so the first line it prints
    // is that address.
    if (!m_bus.waitForStarted(StartSeconds * 1000) || !m_bus.waitForReadyRead(StartSeconds * 1000)) {
        m_error = QStringLiteral("dbus-daemon did not start: %1").arg(m_bus.errorString());
        return false;
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    qputenv("VELMORA_KEYCHAIN", "1");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders point into the temporary folder, so the login keyring is made there
    // and not in the real home.
    env.insert(QStringLiteral("HOME"), m_root.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_keyring.setProcessEnvironment(env);
    m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_keyring.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"), QStringLiteral("--foreground")});
    if (!m_keyring.waitForStarted(StartSeconds * 1000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: %1").arg(m_keyring.errorString());
        return false;
    }
    // The password is written and the write channel closed, which ends the daemon's input.
    m_keyring.write("keyring password of the test");
    m_keyring.waitForBytesWritten(StartSeconds * 1000);
    m_keyring.closeWriteChannel();

    // Ready once the login keyring answers on the bus.
    const QDeadlineTimer deadline(StartSeconds * 1000);
    QByteArray reply;
    while (!deadline.hasExpired()) {
        // Reads the login collection's Locked property. dbus-send prints "boolean false" once the
        // collection exists and is unlocked; until then the call fails or says true, and the loop
        // tries again every 100 ms.
        if (call({QStringLiteral("/org/freedesktop/secrets/collection/login"),
                  QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                  QStringLiteral("string:org.freedesktop.Secret.Collection"),
                  QStringLiteral("string:Locked")},
                 &reply)
            && reply.contains("boolean false"))
            return true;
        QThread::msleep(100);
    }
    // The last reply, if there was one, shows what the service answered.
    m_error = QStringLiteral("the Secret Service did not come up on the private bus %1: %2")
                  .arg(m_address, QString::fromUtf8(reply));
    return false;
}

bool SecretServiceFixture::lock()
{
    return call({QStringLiteral("/org/freedesktop/secrets"),
                 QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                 QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
}

bool SecretServiceFixture::call(const QStringList &dbusSendArguments, QByteArray *reply)
{
    QProcess send;
    // dbus-send itself waits up to 5 s for a reply, and the process gets 10 s before it is killed.
    send.start(QStringLiteral("dbus-send"),
               QStringList{QStringLiteral("--bus=") + m_address, QStringLiteral("--print-reply"),
                           QStringLiteral("--reply-timeout=5000"),
                           QStringLiteral("--dest=org.freedesktop.secrets")}
                   + dbusSendArguments);
    if (!send.waitForFinished(10000)) {
        send.kill();
        send.waitForFinished();
        return false;
    }
    if (reply)
        *reply = send.readAllStandardOutput() + send.readAllStandardError();
    return send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
}

}  // namespace velmora::test
