#pragma once
// A real server for the tests of FTP over TLS and SFTP, run by
// securetestserver.py on 127.0.0.1 at a free port: vsftpd with a
// self-signed certificate made for the test, or OpenSSH's sshd with its own
// host key and key-only logins, each for a throwaway local user whose home
// is a temporary folder. It runs in its own process group, which is stopped
// when the fixture goes (the script then removes the user).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

class SecureServerFixture
{
public:
    enum class Kind { FtpTls, FtpImplicitTls, Sftp };

    // `tlsOnly`: the FTP server refuses logins that are not inside TLS.
    explicit SecureServerFixture(Kind kind, bool tlsOnly = false);
    ~SecureServerFixture();

    // SFTP: the server takes the user's password as well as keys (before
    // start()).
    void allowPasswordLogins() { m_passwordLogins = true; }
    // SFTP: the user may run commands too, as Git over SSH does (before
    // start()).
    void allowCommands() { m_commands = true; }
    // SFTP: the kind of the server's only host key, "ed25519" (the
    // default), "ecdsa" or "rsa" (before start()).
    void setHostKeyKind(const QString &kind) { m_hostKeyKind = kind; }
    // A line added to the server's configuration ("KexAlgorithms ...";
    // before start()).
    void addServerOption(const QString &line) { m_serverOptions << line; }

    // Starts the server and waits (at most 30 s) until it accepts
    // connections. False, with errorString(), when it does not come up;
    // cannotRun() then says whether it cannot run here at all.
    bool start();
    bool cannotRun() const { return m_cannotRun; }
    QString errorString() const { return m_error; }

    // "ftpes://127.0.0.1:PORT", "ftps://..." or "sftp://...".
    QString address() const;
    // The same server as plain FTP ("127.0.0.1:PORT").
    QString plainAddress() const;
    QString root() const { return m_root.path(); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // SFTP: the login keys, and one the server does not know.
    QString clientKey() const { return m_work.filePath(QStringLiteral("client_key")); }
    QString phraseKey() const { return m_work.filePath(QStringLiteral("phrase_key")); }
    QString phraseKeyPassphrase() const { return QStringLiteral("velmora phrase"); }
    QString rsaKey() const { return m_work.filePath(QStringLiteral("rsa_key")); }
    QString otherKey() const { return m_work.filePath(QStringLiteral("other_key")); }
    // The fingerprint of the server's certificate or host key, worked out
    // from its files.
    QString fingerprint() const;
    // Host key lines of the known-hosts form ("[127.0.0.1]:PORT ssh-ed25519
    // ..."): for the server's own key, and for another key.
    QByteArray hostKeyLine() const;
    QByteArray otherHostKeyLine() const;

private:
    QByteArray knownHostsLine(const QString &publicKeyFile) const;

    Kind m_kind;
    bool m_tlsOnly;
    bool m_passwordLogins = false;
    bool m_commands = false;
    QString m_hostKeyKind;
    QStringList m_serverOptions;
    QTemporaryDir m_work;
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    QString m_user;
    QString m_password;
    QString m_error;
    bool m_cannotRun = false;
};

}  // namespace velmora::test
