#pragma once
// A real FTP server for the upload tests: pyftpdlib on 127.0.0.1 at a free
// port, serving a temporary folder to one user. It runs in its own process
// group, which is killed when the fixture goes, so nothing is left behind.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

class FtpServerFixture
{
public:
    // `fault`: "" for a plain server, else one of the fault modes of
    // ftptestserver.py ("silent", "drop:NAME:BYTES", "throttle:BPS").
    explicit FtpServerFixture(const QString &fault = QString());
    ~FtpServerFixture();

    // Starts the server and waits (at most 15 s) until it accepts
    // connections. False, with errorString(), when it does not come up.
    bool start();
    void stop();

    QString address() const;  // "127.0.0.1:PORT"
    QString root() const;     // the folder the user logs in to
    QString user() const { return QStringLiteral("webuser"); }
    QString password() const { return QStringLiteral("p4ss word"); }
    QString errorString() const { return m_error; }
    // How many times a user has logged in so far.
    int loginCount() const;

    // An address where nothing listens.
    static QString unusedAddress();

private:
    QString m_fault;
    QTemporaryDir m_root;
    QTemporaryDir m_logDir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

}  // namespace velmora::test
