// How a server's address, its known-hosts name and a typed fingerprint are
// read: the forms users type, and the ones that must be refused because
// they would change the URL or lead elsewhere.
#include "base/stringtable.h"
#include "publish/knownhosts.h"
#include "publish/serveraddress.h"
#include "publish/serveridentity.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(velmora::ServerProtocol)

class TestServerAddress : public QObject
{
    Q_OBJECT

private slots:
    void readsAddresses_data();
    void readsAddresses();
    void readsFolders_data();
    void readsFolders();
    void readsStorageAndGitAddresses_data();
    void readsStorageAndGitAddresses();
    void refusesNonAddresses_data();
    void refusesNonAddresses();
    void fingerprintsAsTyped_data();
    void fingerprintsAsTyped();
    void trustReplacesOnlyThatHostsKey();
};

void TestServerAddress::readsAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ServerProtocol>("protocol");
    QTest::addColumn<QString>("hostAndPort");
    QTest::addColumn<QString>("knownHostsName");
    using P = ServerProtocol;
    QTest::newRow("bare host") << "ftp.example.com" << P::Ftp << "ftp.example.com:21"
                               << "[ftp.example.com]:21";
    QTest::newRow("host and port") << " 10.0.0.1:2121 " << P::Ftp << "10.0.0.1:2121"
                                   << "[10.0.0.1]:2121";
    QTest::newRow("ftp scheme, any case") << "FTP://Host/" << P::Ftp << "Host:21"
                                          << "[host]:21";
    QTest::newRow("explicit TLS") << "ftpes://host" << P::FtpTls << "host:21"
                                  << "[host]:21";
    QTest::newRow("implicit TLS") << "ftps://host" << P::FtpImplicitTls << "host:990"
                                  << "[host]:990";
    QTest::newRow("sftp") << "sftp://host" << P::Sftp << "host:22"
                          << "host";
    QTest::newRow("sftp with port") << "sftp://host:2222" << P::Sftp << "host:2222"
                                    << "[host]:2222";
    QTest::newRow("bare IPv6") << "::1" << P::Ftp << "[::1]:21"
                               << "[::1]:21";
    QTest::newRow("IPv6 sftp") << "sftp://[::1]" << P::Sftp << "[::1]:22"
                               << "::1";
    QTest::newRow("IPv6 with port") << "sftp://[::1]:2200" << P::Sftp << "[::1]:2200"
                                    << "[::1]:2200";
}

void TestServerAddress::readsAddresses()
{
    QFETCH(QString, text);
    QFETCH(ServerProtocol, protocol);
    QFETCH(QString, hostAndPort);
    QFETCH(QString, knownHostsName);
    ServerAddress address;
    QString problem;
    QVERIFY2(ParseServerAddress(text, address, &problem), qPrintable(problem));
    QCOMPARE(address.Protocol, protocol);
    QCOMPARE(address.hostAndPort(), hostAndPort);
    QCOMPARE(KnownHostsName(address), knownHostsName);
}

void TestServerAddress::readsFolders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "file:///media/stick/site/"
                           << "/media/stick/site";
    QTest::newRow("any case") << "FILE:///srv/www"
                              << "/srv/www";
    QTest::newRow("space as typed") << "file:///home/me/My Site"
                                    << "/home/me/My Site";
    QTest::newRow("space percent-encoded") << "file:///home/me/My%20Site"
                                           << "/home/me/My Site";
    QTest::newRow("UTF-8 percent-encoded") << "file:///home/me/caf%C3%A9"
                                           << "/home/me/caf\u00e9";
    QTest::newRow("hash and question mark are the path's") << "file:///srv/a#b?c"
                                                           << "/srv/a#b?c";
    QTest::newRow("a lone percent sign") << "file:///srv/100%"
                                         << "/srv/100%";
    QTest::newRow("the root") << "file:///"
                              << "/";
}

void TestServerAddress::readsFolders()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    ServerAddress address;
    QString problem;
    QVERIFY2(ParseServerAddress(text, address, &problem), qPrintable(problem));
    QCOMPARE(address.Protocol, ServerProtocol::Folder);
    QCOMPARE(address.Folder, folder);
}

void TestServerAddress::readsStorageAndGitAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ServerProtocol>("protocol");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("gitRemote");
    using P = ServerProtocol;
    QTest::newRow("bucket") << "s3://my-site" << P::S3 << "my-site"
                            << ""
                            << "";
    QTest::newRow("bucket and prefix") << "S3://my.site/pages/2026/" << P::S3 << "my.site"
                                       << "pages/2026"
                                       << "";
    QTest::newRow("git over ssh") << "git+ssh://git@example.com:2222/me/site.git" << P::GitPages << ""
                                  << ""
                                  << "ssh://git@example.com:2222/me/site.git";
    QTest::newRow("git over https") << "git+https://example.com/me/site" << P::GitPages << ""
                                    << ""
                                    << "https://example.com/me/site";
    QTest::newRow("git in a local folder") << "git+file:///srv/git/site.git/" << P::GitPages << ""
                                           << ""
                                           << "file:///srv/git/site.git";
}

void TestServerAddress::readsStorageAndGitAddresses()
{
    QFETCH(QString, text);
    QFETCH(ServerProtocol, protocol);
    QFETCH(QString, bucket);
    QFETCH(QString, prefix);
    QFETCH(QString, gitRemote);
    ServerAddress address;
    QString problem;
    QVERIFY2(ParseServerAddress(text, address, &problem), qPrintable(problem));
    QCOMPARE(address.Protocol, protocol);
    QCOMPARE(address.Bucket, bucket);
    QCOMPARE(address.Prefix, prefix);
    QCOMPARE(address.GitRemote, gitRemote);
}

void TestServerAddress::refusesNonAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("second");  // the message's %2, if any
    QTest::newRow("empty") << "" << 9301 << "";
    QTest::newRow("a path on the host") << "ftp://host/dir" << 9301 << "";
    QTest::newRow("login in the address") << "ftp://user:pw@host" << 9301 << "";
    QTest::newRow("port out of range") << "sftp://host:70000" << 9301 << "";
    QTest::newRow("command in the host") << "host\r\nDELE x" << 9301 << "";
    QTest::newRow("unknown scheme") << "http://host" << 9600 << "http://";
    QTest::newRow("folder without a path") << "file://" << 9601 << "";
    QTest::newRow("folder on another host") << "file://server/share" << 9601 << "";
    QTest::newRow("folder with a zero byte") << "file:///srv/a%00b" << 9601 << "";
    QTest::newRow("no bucket") << "s3://" << 11600 << "";
    QTest::newRow("bucket in capitals") << "s3://MySite" << 11600 << "";
    QTest::newRow("prefix that climbs out") << "s3://site/a/../b" << 11600 << "";
    QTest::newRow("git without a transport") << "git+host/path" << 11601 << "";
    QTest::newRow("git over plain http") << "git+http://host/path" << 11601 << "";
    QTest::newRow("git with a password") << "git+https://me:secret@host/path" << 11601 << "";
    QTest::newRow("git without a path") << "git+ssh://host" << 11601 << "";
    QTest::newRow("git on another host's folder") << "git+file://server/path" << 11601 << "";
}

void TestServerAddress::refusesNonAddresses()
{
    QFETCH(QString, text);
    QFETCH(int, message);
    QFETCH(QString, second);
    ServerAddress address;
    QString problem;
    QVERIFY(!ParseServerAddress(text, address, &problem));
    QCOMPARE(problem, second.isEmpty() ? LoadStr(message).arg(text.trimmed())
                                       : LoadStr(message).arg(text.trimmed(), second));
}

void TestServerAddress::fingerprintsAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normal");  // "" = not a fingerprint
    const QString fingerprint = "SHA256:ZW7kYtdRLbNkKGQJHj/7cstMjJZCSt/OBSFSJHp0Rzk";
    QTest::newRow("as shown") << fingerprint << fingerprint;
    QTest::newRow("padded, no prefix") << "ZW7kYtdRLbNkKGQJHj/7cstMjJZCSt/OBSFSJHp0Rzk=" << fingerprint;
    QTest::newRow("prefix in lower case")
        << "sha256:ZW7kYtdRLbNkKGQJHj/7cstMjJZCSt/OBSFSJHp0Rzk" << fingerprint;
    QTest::newRow("hex as OpenSSL prints it")
        << "65:6E:E4:62:D7:51:2D:B3:64:28:64:09:1E:3F:FB:72:CB:4C:8C:96:42:4A:DF:CE:05:21:52:24:7A:74:47:39"
        << fingerprint;
    QTest::newRow("too short") << "SHA256:ZW7kYtdRLbNk"
                               << "";
    QTest::newRow("not base64") << "SHA256:ZW7kYtdRLbNkKGQJHj/7cstMjJZCSt/OBSFSJHp0R*k"
                                << "";
    QTest::newRow("MD5 form") << "MD5:3b:1f:00:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd"
                              << "";
}

void TestServerAddress::fingerprintsAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, normal);
    QCOMPARE(NormalizeFingerprint(typed), normal);
}

// A trusted key replaces the lines for its host and no other, and the file
// stays private.
void TestServerAddress::trustReplacesOnlyThatHostsKey()
{
    TempHome home;
    const QString file = home.path("settings.known_hosts");
    WriteTestFile(file,
                  "[a]:2222 ssh-ed25519 AAAAold\nb ssh-rsa AAAAkept\n[a]:2222,[a2]:2222 ssh-rsa AAAAold2\n");
    QVERIFY(TrustHostKey(file, "[a]:2222", "ssh-ed25519", "new key"));
    QCOMPARE(ReadTestFile(file), QByteArray("b ssh-rsa AAAAkept\n[a]:2222 ssh-ed25519 ")
                                     + QByteArray("new key").toBase64() + "\n");
    QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
