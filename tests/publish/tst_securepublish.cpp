// Uploads over FTP with TLS, SFTP and into a folder, against real servers
// on 127.0.0.1 (vsftpd, OpenSSH's sshd, the pyftpdlib test server): keys
// and certificates refused until trusted, changed ones refused again, and
// messages that name the cause when the server is not what the address
// says.
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/knownhosts.h"
#include "publish/uploadengine.h"
#include "support/ftpserverfixture.h"
#include "support/secureserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

using Kind = SecureServerFixture::Kind;
// Lets Kind serve as a data column and be read with QFETCH.
Q_DECLARE_METATYPE(SecureServerFixture::Kind)

namespace {

// Most lines end in CR LF but one in a bare LF, so a transfer that rewrites line ends changes the
// page.
const QByteArray PageText = "<html>\r\n<head><title>My Page</title></head>\r\n"
                            "<BODY BACKGROUND=\"backgrnd/waves.jpg\">\n"
                            "<img src=\"graphics/photo.gif\">\r\n"
                            "</body>\r\n</html>\r\n";

// Fills the buffer with (i*37+11) mod 256. Since 37 is odd, each run of 256 bytes holds every byte
// value once, for example 11, 48, 85 for i = 0, 1, 2.
QByteArray binaryBytes(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((i * 37 + 11) % 256);
    return bytes + "\r\n\n\r";  // line ends a text transfer would change
}

// What run() reads from the engine after it finishes.
struct Run {
    bool succeeded = false;
    UploadEngine::Failure failure = UploadEngine::Failure::None;
    QStringList messages;
    QString outcome;
    // The key or certificate the engine turned down. Tests use its fingerprint, type and key to
    // trust it for the next run.
    ServerIdentity refused;
    QList<UploadEngine::FileResult> results;
};

}  // namespace

class TestSecurePublish : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unknownServerRefusedThenTrustedAndUploaded_data();
    void unknownServerRefusedThenTrustedAndUploaded();
    void changedKeyOrCertificateIsRefused_data();
    void changedKeyOrCertificateIsRefused();
    void sftpLogins_data();
    void sftpLogins();
    void folderGetsTheServerLayout();
    void messagesNameTheCause_data();
    void messagesNameTheCause();
    void fileFailuresNameTheCause_data();
    void fileFailuresNameTheCause();
    void sftpFailuresNameTheCause_data();
    void sftpFailuresNameTheCause();
    void secondPublishSendsOnlyWhatChanged_data();
    void secondPublishSendsOnlyWhatChanged();

private:
    UploadJob makeJob(const QString &address, const QString &user, const QString &password);
    Run run(const UploadJob &job);
    // Derived from the settings file of the temporary home, so each test starts with no trusted
    // host keys.
    QString knownHostsFile() const { return KnownHostsFileFor(SettingsStore::shared().filePath()); }
    bool startOrSkip(SecureServerFixture &server);

    // A fresh temporary home per test, replaced in init and dropped in cleanup.
    std::unique_ptr<TempHome> m_home;
};

void TestSecurePublish::init()
{
    m_home = std::make_unique<TempHome>();
    WriteTestFile(HTMLFolder() + "/My Page.html", PageText);
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(70000));
    WriteTestFile(HTMLFolder() + "/backgrnd/waves.jpg", binaryBytes(900));
}

void TestSecurePublish::cleanup()
{
    m_home.reset();
}

bool TestSecurePublish::startOrSkip(SecureServerFixture &server)
{
    // On failure, a server that cannot run here is reported with a warning. START_SERVER then
    // decides between skip and fail.
    if (server.start())
        return true;
    if (server.cannotRun())
        qWarning("%s",
                 qPrintable("This server cannot run here, its tests are skipped: " + server.errorString()));
    return false;
}

// Skips the test with the reason when the server cannot run here at all;
// fails it when it should have come up.
#define START_SERVER(server)                                                                                 \
    if (!startOrSkip(server)) {                                                                              \
        if (server.cannotRun())                                                                              \
            QSKIP(qPrintable("the test server cannot run here: " + server.errorString()));                   \
        QFAIL(qPrintable(server.errorString()));                                                             \
    }

// Every upload goes into the server folder "site". The page and two pictures are included, with
// five-second limits so a stuck connection fails quickly.
UploadJob TestSecurePublish::makeJob(const QString &address, const QString &user, const QString &password)
{
    UploadJob job;
    job.Server.Name = "Secure";
    job.Server.Address = address;
    job.Server.Directory = "site";
    job.Server.UserName = user;
    job.Server.Password = password;
    job.Preset = PresetForServer({}, job.Server);
    job.HTMLFolder = HTMLFolder();
    job.PageFile = HTMLFolder() + "/My Page.html";
    job.Resources = {{"graphics/photo.gif", HTMLFolder() + "/graphics/photo.gif"},
                     {"backgrnd/waves.jpg", HTMLFolder() + "/backgrnd/waves.jpg"}};
    job.Options.connectTimeoutSeconds = job.Options.responseTimeoutSeconds = job.Options.stallSeconds = 5;
    return job;
}

Run TestSecurePublish::run(const UploadJob &job)
{
    Run result;
    QObject reports;
    // Built without a session factory, so the engine picks its real session from the address
    // scheme.
    UploadEngine engine(job);
    connect(&engine, &UploadEngine::messageRaised, &reports,
            [&](const QString &text) { result.messages << text; });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    // A timeout only warns. The results read below then show no success and the test fails on
    // them.
    if (!WaitForSignal(finished, 60000))
        qWarning("the upload did not finish");
    QCoreApplication::processEvents();
    result.succeeded = engine.uploadSucceeded();
    result.failure = engine.failure();
    result.outcome = engine.outcomeText();
    result.refused = engine.refusedIdentity();
    result.results = engine.results();
    return result;
}

void TestSecurePublish::unknownServerRefusedThenTrustedAndUploaded_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("refusal");      // the message's first sentence
    QTest::addColumn<QString>("hostKey");  // SFTP: the kind of the server's only host key
    QTest::addColumn<QString>("userKey");  // SFTP: "rsa" for the user's RSA key, else ed25519
    // Both FTP kinds share one refusal text, and all SFTP rows share another.
    QTest::newRow("FTP with TLS") << Kind::FtpTls << 9602 << ""
                                  << "";
    QTest::newRow("FTP with implicit TLS") << Kind::FtpImplicitTls << 9602 << ""
                                           << "";
    QTest::newRow("SFTP") << Kind::Sftp << 9604 << "ed25519"
                          << "";
    QTest::newRow("SFTP, ECDSA host key") << Kind::Sftp << 9604 << "ecdsa"
                                          << "";
    QTest::newRow("SFTP, RSA host key, RSA user key") << Kind::Sftp << 9604 << "rsa"
                                                      << "rsa";
}

// A self-signed certificate or a host key not seen before stops the upload
// before the login, with the fingerprint on a line of its own; trusted, it
// lets the page and its pictures through.
void TestSecurePublish::unknownServerRefusedThenTrustedAndUploaded()
{
    QFETCH(Kind, kind);
    QFETCH(int, refusal);
    QFETCH(QString, hostKey);
    QFETCH(QString, userKey);
    // A separate server per data row, so no trust or files carry over between rows.
    SecureServerFixture server(kind);
    if (!hostKey.isEmpty())
        server.setHostKeyKind(hostKey);
    START_SERVER(server)
    UploadJob job = makeJob(server.address(), server.user(), server.password());
    if (kind == Kind::Sftp) {
        // SFTP logs in by key alone: the password is cleared.
        job.Server.KeyFile = userKey == "rsa" ? server.rsaKey() : server.clientKey();
        job.Server.Password.clear();
    }

    const Run refused = run(job);
    QVERIFY(!refused.succeeded);
    QCOMPARE(refused.failure, UploadEngine::Failure::Trust);
    QCOMPARE(refused.refused.Fingerprint, server.fingerprint());
    // Changed is false because nothing was trusted for this server before.
    QVERIFY(!refused.refused.Changed);
    QCOMPARE(refused.messages.size(), 1);
    const QStringList lines = refused.messages.first().split('\n');
    // The refusal text takes the server's host:port.
    QVERIFY2(lines.first().startsWith(LoadStr(refusal).arg(server.plainAddress())),
             qPrintable(lines.first()));
    // The fingerprint is on its own last line.
    QCOMPARE(lines.last(), "fingerprint: " + server.fingerprint());
    // Nothing reached the server before trust was given.
    QVERIFY(QDir(server.root()).isEmpty());

    if (kind == Kind::Sftp) {
        QVERIFY(TrustHostKey(knownHostsFile(), "[127.0.0.1]:" + server.plainAddress().section(':', 1),
                             refused.refused.KeyType, refused.refused.Key));
    } else {
        job.Server.TrustedCertificate = refused.refused.Fingerprint;
    }
    const Run trusted = run(job);
    QVERIFY2(trusted.succeeded, qPrintable(trusted.outcome + trusted.messages.join('\n')));
    const QString site = server.root() + "/site";
    QCOMPARE(ReadTestFile(site + "/graphics/photo.gif"), binaryBytes(70000));
    QCOMPARE(ReadTestFile(site + "/backgrnd/waves.jpg"), binaryBytes(900));
    // SFTP sends the page as it is stored; FTP as text, its lines ended
    // by CR LF on the way.
    const QByteArray page = ReadTestFile(site + "/MyPage.html");
    // SFTP stores the page byte for byte.
    if (kind == Kind::Sftp)
        QCOMPARE(page, PageText);
    else
        QCOMPARE(QByteArray(page).replace("\r\n", "\n"), QByteArray(PageText).replace("\r\n", "\n"));
}

void TestSecurePublish::changedKeyOrCertificateIsRefused_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("warning");
    QTest::addColumn<QString>("hostKey");  // SFTP: the server's; the trusted one is another ed25519 key
    QTest::newRow("certificate") << Kind::FtpTls << 9603 << "";
    QTest::newRow("host key") << Kind::Sftp << 9605 << "ed25519";
    QTest::newRow("host key of another kind") << Kind::Sftp << 9605 << "rsa";
}

// The server shows another key or certificate than the one trusted for it:
// the upload stops with a warning, and the login never goes out.
void TestSecurePublish::changedKeyOrCertificateIsRefused()
{
    QFETCH(Kind, kind);
    QFETCH(int, warning);
    QFETCH(QString, hostKey);
    SecureServerFixture server(kind);
    if (!hostKey.isEmpty())
        server.setHostKeyKind(hostKey);
    START_SERVER(server)
    UploadJob job = makeJob(server.address(), server.user(), server.password());
    if (kind == Kind::Sftp) {
        job.Server.KeyFile = server.clientKey();
        // The known-hosts file already holds another key for this server, so its real key counts
        // as changed, not unknown.
        WriteTestFile(knownHostsFile(), server.otherHostKeyLine());
    } else {
        // A fixed trusted fingerprint that the test expects the server's certificate not to match,
        // hence Changed below.
        job.Server.TrustedCertificate = "SHA256:M3i2oLcEOxT3Cq8Ba6u5OwyUUpYlmIZEbfxqpmzEBeM";
    }

    const Run result = run(job);
    QCOMPARE(result.failure, UploadEngine::Failure::Trust);
    QVERIFY(result.refused.Changed);
    QCOMPARE(result.refused.Fingerprint, server.fingerprint());
    QCOMPARE(result.messages.size(), 1);
    QVERIFY2(result.messages.first().startsWith(LoadStr(warning).arg(server.plainAddress())),
             qPrintable(result.messages.first()));
    QVERIFY(result.messages.first().endsWith("\nfingerprint: " + server.fingerprint()));
    // The warning stops the upload before login, so the server folder stays empty.
    QVERIFY(QDir(server.root()).isEmpty());
}

void TestSecurePublish::sftpLogins_data()
{
    QTest::addColumn<QString>("key");         // phrase, rsa, other, missing, or none: a password login
    QTest::addColumn<QString>("passphrase");  // the key's, or the password
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("password") << "none"
                              << "PASSWORD" << true;
    QTest::newRow("wrong password") << "none"
                                    << "not it" << false;
    QTest::newRow("key with a passphrase") << "phrase"
                                           << "velmora phrase" << true;
    QTest::newRow("RSA key") << "rsa"
                             << "" << true;
    QTest::newRow("wrong passphrase") << "phrase"
                                      << "not it" << false;
    QTest::newRow("key the server does not know") << "other"
                                                  << "" << false;
    QTest::newRow("key file missing") << "missing"
                                      << "" << false;
}

void TestSecurePublish::sftpLogins()
{
    QFETCH(QString, key);
    QFETCH(QString, passphrase);
    QFETCH(bool, succeeds);
    SecureServerFixture server(Kind::Sftp);
    // Only the password rows let the server accept passwords.
    if (key == "none")
        server.allowPasswordLogins();
    START_SERVER(server)
    UploadJob job
        = makeJob(server.address(), server.user(), passphrase == "PASSWORD" ? server.password() : passphrase);
    // Maps each row's word to a key file. "missing" points to a path that does not exist, and
    // "none" leaves the key empty for a password login.
    job.Server.KeyFile = key == "phrase"    ? server.phraseKey()
                         : key == "rsa"     ? server.rsaKey()
                         : key == "other"   ? server.otherKey()
                         : key == "missing" ? server.root() + "/no such key"
                                            : QString();
    // The host is not yet trusted, so this run is refused for trust whatever the credentials.
    const Run first = run(job);  // learns the host key
    QVERIFY(TrustHostKey(knownHostsFile(), "[127.0.0.1]:" + server.plainAddress().section(':', 1),
                         first.refused.KeyType, first.refused.Key));

    const Run result = run(job);
    QCOMPARE(result.succeeded, succeeds);
    if (succeeds) {
        QCOMPARE(ReadTestFile(server.root() + "/site/graphics/photo.gif"), binaryBytes(70000));
        return;
    }
    QCOMPARE(result.failure, UploadEngine::Failure::Login);
    if (key != "none") {
        // A missing key file gets its own reason naming the path. Any other key failure names both
        // the address and the key file.
        const QString why = key == "missing" ? LoadStr(9618).arg(job.Server.KeyFile)
                                             : LoadStr(9617).arg(server.address(), job.Server.KeyFile);
        // The outcome wraps the reason in a common failure text.
        QCOMPARE(result.outcome, LoadStr(9327).arg(why));
    }
    // A failed login writes nothing.
    QVERIFY(QDir(server.root()).isEmpty());
}

// A folder gets what a server would, each file whole, the page as stored.
void TestSecurePublish::folderGetsTheServerLayout()
{
    // Stands for a removable drive and is deleted with its contents when the test ends.
    QTemporaryDir stick;
    UploadJob job = makeJob("file://" + stick.path(), QString(), QString());
    const Run result = run(job);
    QVERIFY2(result.succeeded, qPrintable(result.outcome));
    // A folder stores the page exactly, with no line-end rewriting.
    QCOMPARE(ReadTestFile(stick.path() + "/site/MyPage.html"), PageText);
    QCOMPARE(ReadTestFile(stick.path() + "/site/graphics/photo.gif"), binaryBytes(70000));
    QCOMPARE(ReadTestFile(stick.path() + "/site/backgrnd/waves.jpg"), binaryBytes(900));
    // Beside the page only the list of what was sent, nothing half-written.
    QCOMPARE(QDir(stick.path() + "/site").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"MyPage.html", "velmora-manifest.json"}));

    // A stick that is not plugged in is not made up as an empty folder.
    job.Server.Address = "file://" + stick.path() + "/unplugged";
    // The path under the temporary folder does not exist.
    const Run missing = run(job);
    QCOMPARE(missing.failure, UploadEngine::Failure::Login);
    // The single message names the missing path, and the publish counts as a login failure.
    QCOMPARE(missing.messages, QStringList{LoadStr(9630).arg(stick.path() + "/unplugged")});
    // The missing folder is not created.
    QVERIFY(!QFileInfo::exists(stick.path() + "/unplugged"));
}

void TestSecurePublish::messagesNameTheCause_data()
{
    // server: "tls-only" (vsftpd refusing plain logins), "sshd", "ftp" (pyftpdlib)
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("scheme");  // put in front of the server's host:port
    QTest::addColumn<int>("message");     // with the typed address and the suggested ones
    QTest::addColumn<QStringList>("suggested");
    // Each row names a server, the scheme put before its host:port, the expected message and the
    // schemes it suggests.
    QTest::newRow("plain FTP to a TLS-only server") << "tls-only"
                                                    << "" << 9609 << QStringList{"ftpes://"};
    QTest::newRow("FTP to an SSH server") << "sshd"
                                          << "ftp://" << 9607 << QStringList{"sftp://"};
    QTest::newRow("SFTP to an FTP server") << "ftp"
                                           << "sftp://" << 9608 << QStringList{"ftpes://", "ftp://"};
    QTest::newRow("TLS asked of a server without") << "ftp"
                                                   << "ftpes://" << 9610 << QStringList{"ftp://"};
    QTest::newRow("implicit TLS to a plain server") << "ftp"
                                                    << "ftps://" << 9611 << QStringList{"ftpes://"};
}

// Connecting fails for a reason the user can act on: the message says it
// (rather than blaming the login) and no file is sent.
void TestSecurePublish::messagesNameTheCause()
{
    QFETCH(QString, server);
    QFETCH(QString, scheme);
    QFETCH(int, message);
    QFETCH(QStringList, suggested);
    // Only one fixture is started per row: the FTP one for "ftp", otherwise the secure one.
    std::unique_ptr<SecureServerFixture> secure;
    FtpServerFixture ftp;
    QString hostPort, user, password;
    if (server == "ftp") {
        QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
        hostPort = ftp.address();
        user = ftp.user();
        password = ftp.password();
    } else {
        secure = std::make_unique<SecureServerFixture>(server == "sshd" ? Kind::Sftp : Kind::FtpTls, true);
        START_SERVER((*secure))
        hostPort = secure->plainAddress();
        user = secure->user();
        password = secure->password();
    }
    const Run result = run(makeJob(scheme + hostPort, user, password));
    QCOMPARE(result.failure, UploadEngine::Failure::Login);
    QString expected = LoadStr(message).arg(scheme + hostPort);
    for (const QString &other : suggested)
        expected = expected.arg(other + hostPort);
    // The cause, and below it what the server said, if it said anything.
    QCOMPARE(result.messages.size(), 1);
    QCOMPARE(result.messages.first().section('\n', 0, 0), expected);
    QCOMPARE(result.outcome, LoadStr(9327).arg(expected));
    // For the plain FTP server, a login count of 0 shows the mismatch was caught before any login.
    if (server == "ftp")
        QCOMPARE(ftp.loginCount(), 0);
    else
        QVERIFY(QDir(secure->root()).isEmpty());
}

void TestSecurePublish::fileFailuresNameTheCause_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("detail");
    // The text after the second colon is the server's reply. section(':', 2) gives "502 Not here"
    // for the later check.
    QTest::newRow("passive mode refused") << "answer:EPSV,PASV:502 Not here" << 9614;
    QTest::newRow("disk full") << "answer:STOR:452 Insufficient storage space" << 9615;
    QTest::newRow("permission denied") << "answer:STOR:553 Permission denied" << 9616;
}

void TestSecurePublish::fileFailuresNameTheCause()
{
    QFETCH(QString, fault);
    QFETCH(int, detail);
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const Run result = run(makeJob(server.address(), server.user(), server.password()));
    // Here the server fails a transfer, so the cause goes into the file's Detail and not into a
    // login failure.
    QCOMPARE(result.failure, UploadEngine::Failure::Transfer);
    QVERIFY(!result.results.isEmpty());
    // The cause, then the server's own reply.
    const QString expected
        = LoadStr(detail).arg(server.address()) + ' ' + LoadStr(10602).arg(fault.section(':', 2));
    QCOMPARE(result.results.first().Detail, expected);
}

void TestSecurePublish::sftpFailuresNameTheCause_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<UploadEngine::Failure>("failure");
    QTest::addColumn<QString>("cause");  // the start of the first line; ADDRESS stands for the server's
    QTest::addColumn<bool>("replyBelow");
    using F = UploadEngine::Failure;
    QTest::newRow("login refused") << "password" << F::Login << LoadStr(9306) << false;
    // This library speaks none of the server's ways to agree on keys: no
    // key is seen, so none can be trusted.
    QTest::newRow("no key exchange in common")
        << "kex" << F::Login << LoadStr(10100).arg("ADDRESS").section('(', 0, 0) << false;
    QTest::newRow("folder cannot be made")
        << "folder" << F::Directory << LoadStr(10603).arg("blocked/site") << true;
    QTest::newRow("nothing listening") << "none" << F::Login << LoadStr(9303).arg("ADDRESS") << false;
}

void TestSecurePublish::sftpFailuresNameTheCause()
{
    QFETCH(QString, fault);
    QFETCH(UploadEngine::Failure, failure);
    QFETCH(QString, cause);
    QFETCH(bool, replyBelow);
    SecureServerFixture server(Kind::Sftp);
    server.allowPasswordLogins();
    if (fault == "kex")
        server.addServerOption("KexAlgorithms sntrup761x25519-sha512@openssh.com");
    START_SERVER(server)
    UploadJob job
        = makeJob(server.address(), server.user(), fault == "password" ? "not it" : server.password());
    if (fault == "folder") {
        // A file named "blocked" stands where the folder "blocked/site" must be made.
        WriteTestFile(server.root() + "/blocked", "a file where a folder should be");
        job.Server.Directory = "blocked/site";
    }
    // Every other row first trusts the host key from a refused run. With no key seen, the "kex"
    // row has none to trust.
    if (fault != "kex") {
        const Run first = run(job);  // learns the host key
        QVERIFY(TrustHostKey(knownHostsFile(), "[127.0.0.1]:" + server.plainAddress().section(':', 1),
                             first.refused.KeyType, first.refused.Key));
    }
    // After trust is given, the address is pointed at a port where nothing listens.
    if (fault == "none")
        job.Server.Address = "sftp://" + FtpServerFixture::unusedAddress();

    const Run result = run(job);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, failure);
    QCOMPARE(result.messages.size(), 1);
    const QStringList lines = result.messages.first().split('\n');
    // ADDRESS in the row becomes the address actually used, including the "none" row's changed
    // one.
    cause.replace("ADDRESS", job.Server.Address);
    QVERIFY2(lines.first().startsWith(cause), qPrintable(result.messages.first()));
    // Whether a second line starts with the lead-in for the server's reply must match the row.
    QCOMPARE(lines.size() > 1 && lines.at(1).startsWith(LoadStr(10602).arg(QString())), replyBelow);
    QVERIFY2(!result.messages.first().contains(LoadStr(212)), qPrintable(result.messages.first()));
}

void TestSecurePublish::secondPublishSendsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::newRow("FTP with TLS (vsftpd)") << "ftpes";
    QTest::newRow("SFTP (sshd)") << "sftp";
    QTest::newRow("folder") << "folder";
}

// On every protocol: a server folder and a picture folder several levels
// deep are made; a second publish of the same page sends nothing; a changed
// picture and one deleted on the server by hand go again, each renamed
// over or into its place, with nothing left on its way.
void TestSecurePublish::secondPublishSendsOnlyWhatChanged()
{
    QFETCH(QString, protocol);
    // Stays null for the folder row. A server is made only for ftpes and sftp.
    std::unique_ptr<SecureServerFixture> server;
    QTemporaryDir stick;
    // The folder row uploads into the temporary folder. The other rows replace both root and job
    // with the server's.
    QString root = stick.path();
    UploadJob job = makeJob("file://" + stick.path(), QString(), QString());
    if (protocol != "folder") {
        server = std::make_unique<SecureServerFixture>(protocol == "sftp" ? Kind::Sftp : Kind::FtpTls);
        // START_SERVER takes a name it calls members on, so the fixture is bound to a reference
        // first.
        SecureServerFixture &running = *server;
        START_SERVER(running)
        root = server->root();
        job = makeJob(server->address(), server->user(), server->password());
        if (protocol == "sftp") {
            job.Server.KeyFile = server->clientKey();
            job.Server.Password.clear();
            // The server's own host key is trusted from the start, so the first run uploads rather
            // than stopping for trust.
            WriteTestFile(knownHostsFile(), server->hostKeyLine());
        } else {
            job.Server.TrustedCertificate = server->fingerprint();
        }
    }
    // Two folder levels that do not exist yet on the server side.
    job.Server.Directory = "www/site";
    // A fourth file whose folder lies two levels below the page.
    WriteTestFile(HTMLFolder() + "/graphics/sub/deep.gif", binaryBytes(3000));
    job.Resources << UploadFile{"graphics/sub/deep.gif", HTMLFolder() + "/graphics/sub/deep.gif"};
    // Keeps only the files actually sent, in the engine's result order.
    const auto sentNames = [](const Run &result) {
        QStringList names;
        for (const UploadEngine::FileResult &file : result.results)
            if (file.Result == UploadEngine::Outcome::Sent)
                names << file.RemoteName;
        return names;
    };
    // Pictures in resource order, with the page last.
    const QStringList everyFile{"graphics/photo.gif", "backgrnd/waves.jpg", "graphics/sub/deep.gif",
                                "MyPage.html"};

    const Run first = run(job);
    QVERIFY2(first.succeeded, qPrintable(first.outcome + first.messages.join('\n')));
    QCOMPARE(sentNames(first), everyFile);
    const QString site = root + "/www/site";
    QCOMPARE(ReadTestFile(site + "/graphics/sub/deep.gif"), binaryBytes(3000));

    const Run second = run(job);
    QVERIFY2(second.succeeded, qPrintable(second.outcome));
    QCOMPARE(sentNames(second), QStringList());
    // Every file still gets a result, though none is sent.
    QCOMPARE(second.results.size(), everyFile.size());

    // One byte longer, so both size and content differ from what was sent.
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(70001));
    // Removed behind the engine's back. The manifest still lists it, so only the server's listing
    // can reveal it.
    QVERIFY(QFile::remove(site + "/backgrnd/waves.jpg"));
    const Run third = run(job);
    QVERIFY2(third.succeeded, qPrintable(third.outcome));
    // The changed picture and the deleted one go again, and the page and deep.gif stay.
    QCOMPARE(sentNames(third), (QStringList{"graphics/photo.gif", "backgrnd/waves.jpg"}));
    QCOMPARE(ReadTestFile(site + "/graphics/photo.gif"), binaryBytes(70001));
    QCOMPARE(ReadTestFile(site + "/backgrnd/waves.jpg"), binaryBytes(900));
    // Walks every file under the root, hidden ones included, so no temporary ".velmora-part" name
    // may remain after the renames.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QVERIFY2(!file.contains(".velmora-part"), qPrintable(file));
    }
}

QTEST_GUILESS_MAIN(TestSecurePublish)
#include "tst_securepublish.moc"
