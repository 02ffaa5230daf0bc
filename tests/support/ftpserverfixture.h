#pragma once
// A real FTP server for the upload tests: pyftpdlib on 127.0.0.1 at a free
// port, serving a temporary folder to one user. It runs in its own process
// group, which is killed when the fixture goes, so nothing is left behind.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

class FtpServerFixture
{
public:
    // `fault`: "" for a plain server, "none" for no server at all (the
    // address is one where nothing listens), else one of the fault modes of
    // ftptestserver.py ("unreachable", "silent", "mute:COMMAND",
    // "mute-after:NAME", "drop:NAME:BYTES", "throttle:BPS", "answer:CMDS:REPLY").
    explicit FtpServerFixture(const QString &fault = QString());
    ~FtpServerFixture();

    // Starts the server and waits (at most 15 s) until it accepts
    // connections. False, with errorString(), when it does not come up.
    bool start();
    void stop();
    // Lets "anonymous" log in too (call before start()).
    void allowAnonymous() { m_anonymous = true; }

    QString address() const;  // "127.0.0.1:PORT"
    QString root() const;     // the folder the user logs in to
    QString user() const { return QStringLiteral("webuser"); }
    QString password() const { return QStringLiteral("p4ss word"); }
    QString errorString() const { return m_error; }
    // How many times a user has logged in so far, and under which names.
    int loginCount() const;
    QStringList loginNames() const;
    // True once a mute fault has taken hold: the server answers no more.
    bool muted() const;

    // An address where nothing listens.
    static QString unusedAddress();

private:
    QStringList logLines() const;

    QString m_fault;
    bool m_anonymous = false;
    QTemporaryDir m_root;
    QTemporaryDir m_logDir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

}  // namespace velmora::test
