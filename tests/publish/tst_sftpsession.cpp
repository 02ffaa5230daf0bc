// The SFTP session against OpenSSH's sshd on 127.0.0.1: every host key and
// user key kind, the file operations an upload uses, and waits that end at
// once on cancel() or after the time-out.
#include "base/stringtable.h"
#include "publish/libsshsftpsession.h"
#include "support/ftpserverfixture.h"
#include "support/secureserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace velmora;
using namespace velmora::test;

class TestSftpSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void hostKeyKinds_data();
    void hostKeyKinds();
    void userKeyKinds_data();
    void userKeyKinds();
    void filesAreSentInPlaceAndReadBack();
    void renameReplacesAnExistingFile();
    void listingAndReadingRefuseWhatIsNotThere();
    void badNamesAreRefused_data();
    void badNamesAreRefused();
    void cancelEndsATransferAtOnce();
    void waitsEnd_data();
    void waitsEnd();

private:
    FtpOptions options() const;
    // Logs in with the user's ed25519 key.
    FtpOptions keyOptions() const;
    bool connectWithKey(LibsshSftpSession &session);

    // Started once in initTestCase. hostKeyKinds starts its own servers because each needs a
    // single kind of host key.
    std::unique_ptr<SecureServerFixture> m_server;  // one sshd for the tests that need no other
    // Holds the known-hosts files and the local files that are sent; it is removed with the test
    // object.
    QTemporaryDir m_local;
    QString m_knownHosts;
};

// All three time limits are 5 seconds, so a hung step fails within seconds instead of stalling the
// run.
FtpOptions TestSftpSession::options() const
{
    FtpOptions options;
    options.connectTimeoutSeconds = options.responseTimeoutSeconds = options.stallSeconds = 5;
    options.knownHostsFile = m_knownHosts;
    return options;
}

// A server that cannot run on this machine skips every test. Any other start failure fails the
// run.
void TestSftpSession::initTestCase()
{
    // Must be set before init() writes to it for the first test.
    m_knownHosts = m_local.filePath("known_hosts");
    m_server = std::make_unique<SecureServerFixture>(SecureServerFixture::Kind::Sftp);
    if (!m_server->start()) {
        if (m_server->cannotRun())
            QSKIP(qPrintable("the SFTP server cannot run here: " + m_server->errorString()));
        QFAIL(qPrintable(m_server->errorString()));
    }
}

void TestSftpSession::cleanupTestCase()
{
    m_server.reset();
}

// Before each test, the known-hosts file holds only the shared server's key line, so its key is
// trusted. The server's root is emptied, because later tests compare what is on the server's disk,
// and badNamesAreRefused expects the root to be empty.
void TestSftpSession::init()
{
    WriteTestFile(m_knownHosts, m_server->hostKeyLine());
    for (const QString &name : QDir(m_server->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QVERIFY(QFileInfo(m_server->root() + '/' + name).isDir()
                    ? QDir(m_server->root() + '/' + name).removeRecursively()
                    : QFile::remove(m_server->root() + '/' + name));
}

// Logs in with an empty passphrase. On failure it prints the session's error text, so the reason
// shows in the test log.
bool TestSftpSession::connectWithKey(LibsshSftpSession &session)
{
    if (session.connectToHost(m_server->address(), m_server->user(), QString()))
        return true;
    qWarning("%s", qPrintable(session.errorText()));
    return false;
}

FtpOptions TestSftpSession::keyOptions() const
{
    FtpOptions options = this->options();
    options.privateKeyFile = m_server->clientKey();
    return options;
}

void TestSftpSession::hostKeyKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("keyType");
    // Each row has the kind the fixture is told to use and the key type the session must report
    // for it.
    QTest::newRow("RSA, signed with SHA-2") << "rsa"
                                            << "ssh-rsa";
    QTest::newRow("ECDSA") << "ecdsa"
                           << "ecdsa-sha2-nistp256";
    QTest::newRow("ed25519") << "ed25519"
                             << "ssh-ed25519";
}

// A server with only a key of one kind shows it for trust, and once it is
// trusted the login with the user's key goes through.
void TestSftpSession::hostKeyKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, keyType);
    SecureServerFixture server(SecureServerFixture::Kind::Sftp);
    server.setHostKeyKind(kind);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    FtpOptions options = this->options();
    // A known-hosts file for this kind only. Nothing has been written to it yet, so the server's
    // key is unknown.
    options.knownHostsFile = m_local.filePath("known_hosts_" + kind);
    options.privateKeyFile = server.clientKey();

    LibsshSftpSession shown(options);
    ServerIdentity identity;
    // fetchIdentity only reads the server's identity. Changed stays false because no key was on
    // record for this host to differ from.
    QVERIFY2(shown.fetchIdentity(server.address(), identity), qPrintable(shown.errorText()));
    QCOMPARE(identity.KeyType, keyType);
    QCOMPARE(identity.Fingerprint, server.fingerprint());
    QVERIFY(!identity.Changed);

    LibsshSftpSession refused(options);
    // An unknown key stops the connect with UntrustedServer. refusedIdentity keeps the
    // fingerprint, so the user can be asked about it afterwards.
    QVERIFY(!refused.connectToHost(server.address(), server.user(), QString()));
    QCOMPARE(refused.error(), int(UntrustedServer));
    QCOMPARE(refused.refusedIdentity().Fingerprint, server.fingerprint());
    // The message starts with string 9604 filled in with the address without its scheme, and its
    // last line gives the fingerprint.
    QVERIFY(refused.errorText().startsWith(LoadStr(9604).arg(server.plainAddress())));
    QVERIFY(refused.errorText().endsWith("\nfingerprint: " + server.fingerprint()));

    // Writing the server's key line is all that trusting it takes. A new session then logs in with
    // the user's key.
    WriteTestFile(options.knownHostsFile, server.hostKeyLine());
    LibsshSftpSession trusted(options);
    QVERIFY2(trusted.connectToHost(server.address(), server.user(), QString()),
             qPrintable(trusted.errorText()));
    QVERIFY(trusted.isConnected());
}

void TestSftpSession::userKeyKinds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("passphrase");
    // Any other value is the error code that the session must report.
    QTest::addColumn<int>("error");  // 0: logged in
    QTest::newRow("RSA") << "rsa"
                         << "" << 0;
    QTest::newRow("ed25519 with a passphrase") << "phrase"
                                               << "velmora phrase" << 0;
    QTest::newRow("wrong passphrase") << "phrase"
                                      << "not it" << int(LibsshSftpSession::LoginRefused);
    QTest::newRow("a key the server does not know") << "other"
                                                    << "" << int(LibsshSftpSession::LoginRefused);
    // A directory given as the key file is a local read failure, reported before any login is
    // tried.
    QTest::newRow("a folder as the key") << "folder"
                                         << "" << int(LibsshSftpSession::LocalFileUnreadable);
}

void TestSftpSession::userKeyKinds()
{
    QFETCH(QString, key);
    QFETCH(QString, passphrase);
    QFETCH(int, error);
    FtpOptions options = this->options();
    // "folder" falls through to the temporary directory itself.
    options.privateKeyFile = key == "rsa"      ? m_server->rsaKey()
                             : key == "phrase" ? m_server->phraseKey()
                             : key == "other"  ? m_server->otherKey()
                                               : m_local.path();
    LibsshSftpSession session(options);
    const bool connected = session.connectToHost(m_server->address(), m_server->user(), passphrase);
    QCOMPARE(session.error(), error);
    QCOMPARE(connected, error == 0);
    // A refused login names the server's address and the key file in string 9617.
    if (error == LibsshSftpSession::LoginRefused)
        QCOMPARE(session.errorText(), LoadStr(9617).arg(m_server->address(), options.privateKeyFile));
}

// Directories made and entered, a file sent in many pieces with its
// progress, listed and read back, renamed and removed.
void TestSftpSession::filesAreSentInPlaceAndReadBack()
{
    QByteArray big;
    // 3 MiB plus 77 bytes, so the file is not a whole number of mebibytes. The byte values change
    // from one position to the next, so a piece that is dropped, doubled or misplaced changes the
    // content.
    for (int i = 0; i < 3 * 1024 * 1024 + 77; ++i)
        big += char((i * 131 + i / 7) % 256);
    WriteTestFile(m_local.filePath("big.bin"), big);
    // It mixes CRLF and LF. The listing below checks that its size on the server is unchanged.
    const QByteArray page = "<html>\r\nline\n</html>\r\n";
    WriteTestFile(m_local.filePath("page.html"), page);
    WriteTestFile(m_local.filePath("empty.gif"), QByteArray());

    LibsshSftpSession session(keyOptions());
    QVERIFY(connectWithKey(session));
    QList<qint64> progress;
    // Each call must report the big file's size as the total.
    session.setProgressHandler([&](qint64 sent, qint64 total) {
        QCOMPARE(total, qint64(big.size()));
        progress << sent;
    });
    QVERIFY(session.makeDirectory("my site"));
    QVERIFY(session.changeDirectory("my site"));
    QCOMPARE(session.currentDirectory(), "my site");
    QVERIFY(session.makeDirectory("graphics"));
    // A failed mkdir of an existing directory leaves the session connected. clearError resets the
    // error before the next step.
    QVERIFY(!session.makeDirectory("graphics"));  // it is there already
    QVERIFY(session.isConnected());
    session.clearError();
    QVERIFY2(session.sendFile(m_local.filePath("big.bin"), "graphics/big.tmp", true),
             qPrintable(session.errorText()));
    // More than ten calls show that the file went in pieces. The last call reports every byte, and
    // the values never go down.
    QVERIFY(progress.size() > 10);
    QCOMPARE(progress.last(), qint64(big.size()));
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    // Cleared before the smaller files are sent, because the handler above checks their total
    // against the big file's size and would fail.
    session.setProgressHandler({});
    QVERIFY(session.renameFile("graphics/big.tmp", "graphics/big.bin"));
    QVERIFY(session.sendFile(m_local.filePath("page.html"), "page.html", false));
    QVERIFY(session.sendFile(m_local.filePath("empty.gif"), "graphics/empty.gif", true));

    QList<RemoteEntry> entries;
    // An empty path lists the current directory, "my site". It holds the folder and page.html,
    // because the big file went into graphics.
    QVERIFY(session.listDirectory("", entries));
    QCOMPARE(entries.size(), 2);
    std::sort(entries.begin(), entries.end(),
              [](const RemoteEntry &a, const RemoteEntry &b) { return a.name < b.name; });
    QCOMPARE(entries.at(0).name, "graphics");
    QVERIFY(entries.at(0).isDirectory);
    QCOMPARE(entries.at(1).name, "page.html");
    QCOMPARE(entries.at(1).size, qint64(page.size()));
    QVERIFY(!entries.at(1).isDirectory);
    // graphics holds big.bin and empty.gif. big.tmp is gone after the rename.
    QVERIFY(session.listDirectory("graphics", entries));
    QCOMPARE(entries.size(), 2);

    QByteArray read;
    // A limit equal to the file's size is accepted.
    QVERIFY(session.receiveFile("graphics/big.bin", read, big.size()));
    QCOMPARE(read, big);
    QVERIFY(session.removeFile("page.html"));
    session.disconnect();
    QVERIFY(!session.isConnected());

    // Sent as stored, text or not.
    QCOMPARE(ReadTestFile(m_server->root() + "/my site/graphics/big.bin"), big);
    QCOMPARE(ReadTestFile(m_server->root() + "/my site/graphics/empty.gif"), QByteArray());
    QVERIFY(!QFile::exists(m_server->root() + "/my site/graphics/big.tmp"));
    QVERIFY(!QFile::exists(m_server->root() + "/my site/page.html"));
}

// The new page takes the old one's place in one step: OpenSSH replaces an
// existing file on rename.
void TestSftpSession::renameReplacesAnExistingFile()
{
    WriteTestFile(m_server->root() + "/index.html", "old page");
    WriteTestFile(m_local.filePath("new.html"), "new page");
    LibsshSftpSession session(keyOptions());
    QVERIFY(connectWithKey(session));
    // This server reports that a rename replaces an existing file.
    QVERIFY(session.renameReplaces());
    QVERIFY(session.sendFile(m_local.filePath("new.html"), "index.html.part", false));
    // The upload under a temporary name leaves the live page untouched until the rename.
    QCOMPARE(ReadTestFile(m_server->root() + "/index.html"), QByteArray("old page"));
    QVERIFY2(session.renameFile("index.html.part", "index.html"), qPrintable(session.errorText()));
    QCOMPARE(ReadTestFile(m_server->root() + "/index.html"), QByteArray("new page"));
    QVERIFY(!QFile::exists(m_server->root() + "/index.html.part"));
}

void TestSftpSession::listingAndReadingRefuseWhatIsNotThere()
{
    WriteTestFile(m_server->root() + "/manifest.txt", QByteArray(100, 'm'));
    LibsshSftpSession session(keyOptions());
    QVERIFY(connectWithKey(session));
    QByteArray data;
    // A missing file is refused, and the session stays connected for the next request.
    QVERIFY(!session.receiveFile("missing.txt", data, 1000));
    QCOMPARE(session.error(), int(LibsshSftpSession::RequestRefused));
    QVERIFY(session.isConnected());
    // A 100-byte file with a 99-byte limit is refused with string 10102, and nothing is handed
    // back. A limit of 100 is enough.
    QVERIFY(!session.receiveFile("manifest.txt", data, 99));
    QCOMPARE(session.errorText(), LoadStr(10102).arg("manifest.txt"));
    QVERIFY(data.isEmpty());
    QVERIFY(session.receiveFile("manifest.txt", data, 100));
    QCOMPARE(data.size(), 100);
    QList<RemoteEntry> entries;
    QVERIFY(!session.listDirectory("no such folder", entries));
    // A file cannot be entered as a directory, and the failure leaves the current directory at the
    // root.
    QVERIFY(!session.changeDirectory("manifest.txt"));
    QCOMPARE(session.errorText(), LoadStr(10103).arg("manifest.txt"));
    QVERIFY(!session.removeFile("missing.txt"));
    QVERIFY(session.isConnected());
    QCOMPARE(session.currentDirectory(), QString());
}

void TestSftpSession::badNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    // Each name is used both as the target of a send and as the new name in a rename.
    QTest::newRow("climbing") << "../outside.gif";
    QTest::newRow("control character") << "a.gif\r\nx";
    QTest::newRow("empty") << "";
}

void TestSftpSession::badNamesAreRefused()
{
    QFETCH(QString, name);
    WriteTestFile(m_local.filePath("x.gif"), "x");
    LibsshSftpSession session(keyOptions());
    QVERIFY(connectWithKey(session));
    QVERIFY(!session.sendFile(m_local.filePath("x.gif"), name, true));
    // Both operations are refused with BadRemoteName, and the session stays connected.
    QCOMPARE(session.error(), int(LibsshSftpSession::BadRemoteName));
    QVERIFY(!session.renameFile("x.gif", name));
    QCOMPARE(session.error(), int(LibsshSftpSession::BadRemoteName));
    QVERIFY(session.isConnected());
    // Nothing reached the server under any of the names.
    QVERIFY(QDir(m_server->root()).isEmpty());
}

// Cancel from another thread while a large file is on its way: the send
// ends at once, and so does everything after it.
void TestSftpSession::cancelEndsATransferAtOnce()
{
    // A 1 GiB file made by resizing an empty one.
    QFile huge(m_local.filePath("huge.bin"));  // holes: it takes no room on the disk
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();
    LibsshSftpSession session(keyOptions());
    QVERIFY(connectWithKey(session));
    // Written by the worker thread that sends and read by the test thread, so it has to be atomic.
    std::atomic<qint64> sent{0};
    session.setProgressHandler([&](qint64 done, qint64) { sent = done; });
    auto sending
        = QtConcurrent::run([&] { return session.sendFile(m_local.filePath("huge.bin"), "huge.bin", true); });
    // Waits up to 10 s for the first progress report, so the cancel lands while data is being sent
    // and not before the send begins.
    QTRY_VERIFY_WITH_TIMEOUT(sent > 0, 10000);
    QElapsedTimer clock;
    clock.start();
    // The clock starts just before cancel, so the one-second bound covers only the time the send
    // takes to end.
    session.cancel();
    sending.waitForFinished();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!sending.result());
    QCOMPARE(session.errorText(), LoadStr(9300));
    // A cancelled session is disconnected, so every later request fails at once.
    QVERIFY(!session.isConnected());
    QVERIFY(!session.makeDirectory("after"));
    QFile::remove(m_local.filePath("huge.bin"));
}

void TestSftpSession::waitsEnd_data()
{
    // server: "silent" (accepts and never answers), "none" (nothing listens
    // at "localhost"), "ftp"
    QTest::addColumn<QString>("server");
    // When true, the connect is cancelled from the test thread.
    QTest::addColumn<bool>("cancel");
    // The id of the string that the error text must match once filled in.
    QTest::addColumn<int>("message");
    QTest::newRow("silent server, time-out") << "silent" << false << 9305;
    QTest::newRow("silent server, cancelled") << "silent" << true << 9300;
    QTest::newRow("nothing listening, a name looked up") << "none" << false << 9303;
    QTest::newRow("an FTP server") << "ftp" << false << 9608;
}

// However the server fails to be one, the connect ends within its time
// and says why; cancel() ends it at once.
void TestSftpSession::waitsEnd()
{
    QFETCH(QString, server);
    QFETCH(bool, cancel);
    QFETCH(int, message);
    // "silent" needs the fixture's silent mode, and "ftp" needs an ordinary FTP server. For "none"
    // the fixture is built but never started.
    FtpServerFixture ftp(server == "silent" ? "silent" : QString());
    // A port with nothing listening, named as "localhost", so the session has a name to look up
    // before it is refused.
    QString hostPort = FtpServerFixture::unusedAddress().replace("127.0.0.1", "localhost");
    if (server != "none") {
        QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
        hostPort = ftp.address();
    }
    FtpOptions options = this->options();
    // With cancel the limits are 60 s, so only cancel() can end the wait within one second.
    // Without it the limits are 2 s, and up to 4 s is allowed.
    options.connectTimeoutSeconds = options.responseTimeoutSeconds = cancel ? 60 : 2;
    LibsshSftpSession session(options);
    QElapsedTimer clock;
    clock.start();
    auto connecting
        = QtConcurrent::run([&] { return session.connectToHost("sftp://" + hostPort, "u", "p"); });
    if (cancel) {
        // Gives the connect time to get under way. The clock then restarts, so only the time after
        // cancel() is measured.
        QThread::msleep(300);
        clock.restart();
        session.cancel();
    }
    connecting.waitForFinished();
    QVERIFY(!connecting.result());
    QVERIFY2(clock.elapsed() < (cancel ? 1000 : 4000), qPrintable(QString::number(clock.elapsed())));
    QString expected = LoadStr(message);
    // String 9300 takes no address. The others take the SFTP address, and 9608 also takes the
    // FTP-with-TLS and plain FTP forms of the same host and port.
    if (message != 9300)
        expected = expected.arg("sftp://" + hostPort);
    if (message == 9608)
        expected = expected.arg("ftpes://" + hostPort, "ftp://" + hostPort);
    QCOMPARE(session.errorText(), expected);
    if (server == "ftp")
        QCOMPARE(ftp.loginCount(), 0);
}

QTEST_GUILESS_MAIN(TestSftpSession)
#include "tst_sftpsession.moc"
