/*
 * Starts a Python FTP test server for one test and answers questions about what it did by reading
 * the event log the script writes. start() hands the script a root folder, credentials, the log
 * path and an optional fault name, then waits up to 15 s for a "PORT n" line on stdout and makes
 * one probe connection. The fault "none" starts no process at all and only picks a free port, and
 * "unreachable" skips the probe. stop() ends the whole process group and also runs from the
 * destructor. logLines(), loginNames(), loginCount() and muted() reread the log file on every
 * call, so they see events up to that moment.
 */
#include "support/ftpserverfixture.h"

#include "support/processgroup.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace velmora::test {

FtpServerFixture::FtpServerFixture(const QString &fault) : m_fault(fault) { }

FtpServerFixture::~FtpServerFixture()
{
    stop();
}

bool FtpServerFixture::start()
{
    if (m_fault == QLatin1String("none")) {
        // No server is started: the port was free a moment ago, so a client aiming at it finds
        // nothing there.
        m_port = QUrl(QStringLiteral("ftp://") + unusedAddress()).port();
        return true;
    }
    QStringList arguments{QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/ftptestserver.py"),
                          QStringLiteral("--root"),
                          m_root.path(),
                          QStringLiteral("--user"),
                          user(),
                          QStringLiteral("--password"),
                          password(),
                          QStringLiteral("--log"),
                          m_logDir.filePath(QStringLiteral("events"))};
    if (m_anonymous)
        arguments << QStringLiteral("--anonymous");
    if (!m_fault.isEmpty())
        arguments << QStringLiteral("--fault") << m_fault;
    // Its own process group, so that stop() reaches everything it started.
    RunInOwnProcessGroup(m_process);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 did not start: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(15000);
    // Loops until a whole line is buffered, the deadline passes or the script exits; qMax keeps
    // the wait at 1 ms or more, so an expired deadline never turns into a zero or negative wait.
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    // If the loop ended without a line, this reads empty and fails the "PORT " check below, which
    // reports the script's stderr.
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        m_error = QStringLiteral("the FTP server did not come up: ")
                  + QString::fromLocal8Bit(m_process.readAllStandardError());
        stop();
        return false;
    }
    // For example, "PORT 2121" gives 2121.
    m_port = line.mid(5).toInt();
    if (m_fault == QLatin1String("unreachable"))
        return true;  // by design, no connection gets through
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
    if (!probe.waitForConnected(5000)) {
        m_error = QStringLiteral("the FTP server accepts no connection");
        stop();
        return false;
    }
    // The probe only proves the port accepts; abort drops it at once, without a graceful close.
    probe.abort();
    return true;
}

void FtpServerFixture::stop()
{
    StopProcessGroup(m_process);
}

QString FtpServerFixture::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QStringList FtpServerFixture::logLines() const
{
    QFile log(m_logDir.filePath(QStringLiteral("events")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // A log that does not exist yet reads as no lines.
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int FtpServerFixture::loginCount() const
{
    return int(loginNames().size());
}

QStringList FtpServerFixture::loginNames() const
{
    QStringList names;
    for (const QString &line : logLines())
        if (line.startsWith(QLatin1String("login ")))
            names << line.mid(6);
    return names;
}

bool FtpServerFixture::muted() const
{
    // Matches only a line that is exactly "muted", not one that merely contains it.
    return logLines().contains(QLatin1String("muted"));
}

QString FtpServerFixture::root() const
{
    return m_root.path();
}

QString FtpServerFixture::unusedAddress()
{
    QTcpServer server;
    // Port 0 lets the system choose a free port; it is released again at once, so only the number
    // is kept.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

}  // namespace velmora::test
