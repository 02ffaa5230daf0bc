/*
 * Runs the Python script securetestserver.py under python3 in a process group of its own, passing
 * the kind and options as arguments. It learns the port, user and password from the first three
 * lines the script prints. The fingerprint and known_hosts helpers read the key and certificate
 * files the server writes into the work folder, so they need start() to have run.
 */
#include "support/secureserverfixture.h"

#include "support/processgroup.h"

#include "publish/serveridentity.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSslCertificate>

namespace velmora::test {

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key bytes of a ".pub" line: "TYPE BASE64 COMMENT".
QByteArray publicKeyBytes(const QString &path)
{
    // Splits "ssh-ed25519 AAAA… host" on spaces and decodes the second field. A missing file gives
    // empty bytes.
    return QByteArray::fromBase64(readAll(path).split(' ').value(1));
}

}  // namespace

SecureServerFixture::SecureServerFixture(Kind kind, bool tlsOnly) : m_kind(kind), m_tlsOnly(tlsOnly)
{
    // The throwaway user reads its authorized keys from the work folder.
    QFile::setPermissions(m_work.path(),
                          QFile::permissions(m_work.path()) | QFile::ExeOther | QFile::ReadOther);
}

SecureServerFixture::~SecureServerFixture()
{
    StopProcessGroup(m_process, 10000);
}

bool SecureServerFixture::start()
{
    // Indexed by Kind, so this order must match the enum's order; address() relies on the same
    // order.
    const char *kinds[] = {"ftpes", "ftps", "sftp"};
    QStringList arguments{QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/securetestserver.py"),
                          QStringLiteral("--kind"),
                          QString::fromLatin1(kinds[int(m_kind)]),
                          QStringLiteral("--work"),
                          m_work.path(),
                          QStringLiteral("--root"),
                          m_root.path()};
    if (m_tlsOnly)
        arguments << QStringLiteral("--tls-only");
    if (m_passwordLogins)
        arguments << QStringLiteral("--password-login");
    if (m_commands)
        arguments << QStringLiteral("--commands");
    if (!m_hostKeyKind.isEmpty())
        arguments << QStringLiteral("--host-key") << m_hostKeyKind;
    for (const QString &line : std::as_const(m_serverOptions))
        arguments << QStringLiteral("--option") << line;
    RunInOwnProcessGroup(m_process);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 did not start: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(30000);
    QStringList lines;
    // Reads until three lines have arrived, the 30 s deadline passes or the server exits. Each
    // wait lasts at most the time left, and at least 1 ms.
    while (lines.size() < 3 && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (m_process.canReadLine())
            lines << QString::fromUtf8(m_process.readLine()).trimmed();
        else
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    for (const QString &line : std::as_const(lines)) {
        // Takes everything after the first space: "PORT 40123" gives 40123. Lines with other
        // prefixes are ignored.
        const QString value = line.section(u' ', 1);
        if (line.startsWith(QLatin1String("PORT ")))
            m_port = value.toInt();
        else if (line.startsWith(QLatin1String("USER ")))
            m_user = value;
        else if (line.startsWith(QLatin1String("PASSWORD ")))
            m_password = value;
    }
    // Only a port and a user are required; a PASSWORD line is optional.
    if (m_port > 0 && !m_user.isEmpty())
        return true;
    m_process.waitForFinished(3000);
    // Exit code 3 from the script is recorded in m_cannotRun, separately from other failures.
    m_cannotRun = m_process.state() == QProcess::NotRunning && m_process.exitCode() == 3;
    m_error = QStringLiteral("the test server did not come up: ")
              + QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

QString SecureServerFixture::address() const
{
    const char *schemes[] = {"ftpes://", "ftps://", "sftp://"};
    return QString::fromLatin1(schemes[int(m_kind)]) + plainAddress();
}

QString SecureServerFixture::plainAddress() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString SecureServerFixture::fingerprint() const
{
    // SFTP is identified by its host key, and the FTP kinds by the DER bytes of the first
    // certificate in cert.pem; both are passed to Sha256Fingerprint.
    if (m_kind == Kind::Sftp)
        return Sha256Fingerprint(publicKeyBytes(m_work.filePath(QStringLiteral("host_key.pub"))));
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromData(readAll(m_work.filePath(QStringLiteral("cert.pem"))), QSsl::Pem);
    return certificates.isEmpty() ? QString() : Sha256Fingerprint(certificates.first().toDer());
}

QByteArray SecureServerFixture::knownHostsLine(const QString &publicKeyFile) const
{
    const QList<QByteArray> key = readAll(m_work.filePath(publicKeyFile)).split(' ');
    return QStringLiteral("[127.0.0.1]:%1 ").arg(m_port).toUtf8() + key.value(0) + ' ' + key.value(1) + '\n';
}

QByteArray SecureServerFixture::hostKeyLine() const
{
    return knownHostsLine(QStringLiteral("host_key.pub"));
}

QByteArray SecureServerFixture::otherHostKeyLine() const
{
    return knownHostsLine(QStringLiteral("other_key.pub"));
}

}  // namespace velmora::test
