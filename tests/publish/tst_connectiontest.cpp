// The server wizard's connection test against real servers on 127.0.0.1
// and a folder: what it says it found, in words, for a server that takes
// the login and has (or lacks) the folder, one that refuses the login or
// is not there, a certificate not yet trusted, and a password that could
// not be read; and that it writes nothing.
#include "base/stringtable.h"
#include "publish/connectiontest.h"
#include "publish/sessionfactory.h"
#include "support/ftpserverfixture.h"
#include "support/secureserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;

namespace {

ConnectionTestResult testServer(const tWWWServerType1 &server)
{
    const FtpOptions options = ConnectionTestOptions(server, QDir::temp().filePath("no-settings.ini"));
    const std::unique_ptr<FtpSession> session = MakeSession(server.Address, options);
    return TestConnection(*session, server);
}

// Whether the session for `server` can list the folder it logs in to.
bool canList(const tWWWServerType1 &server)
{
    const std::unique_ptr<FtpSession> session = MakeSession(server.Address, FtpOptions());
    QList<RemoteEntry> entries;
    const bool listed = session->connectToHost(server.Address, server.UserName, server.Password)
                        && session->listDirectory(QString(), entries);
    session->disconnect();
    return listed;
}

// The entries of a folder and of its subfolders, to see that nothing was made.
QStringList entriesUnder(const QString &folder)
{
    QStringList entries;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        entries << info.fileName();
        if (info.isDir())
            for (const QString &inner : entriesUnder(info.filePath()))
                entries << info.fileName() + u'/' + inner;
    }
    return entries;
}

}  // namespace

class TestConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void saysWhatItFound_data()
    {
        QTest::addColumn<QString>("target");     // "ftp", "none" (nothing listens) or "folder"
        QTest::addColumn<QString>("directory");  // the server's folder
        QTest::addColumn<bool>("flat");          // "Don't create directories."
        QTest::addColumn<QString>("password");   // "" for the right one
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("found");        // the folder was entered
        QTest::addColumn<QString>("expected");  // HOST, USER and ROOT stand for the server's
        // Said when the session cannot list a folder: no counts, and no
        // telling a missing folder from a refused one (the start of the text).
        QTest::addColumn<QString>("unlisted");
        const QString ftp = LoadStr(10161).arg("HOST", "USER");
        const QString twoAndTwo = LoadStr(10175).arg(LoadStr(10172).arg(2), LoadStr(10174).arg(2));
        const auto row = [](const char *name) { return &QTest::newRow(name); };
        *row("the login's own folder")
            << "ftp"
            << "" << false << "" << true << true << ftp + u' ' + LoadStr(10163).arg(twoAndTwo) << ftp;
        *row("the folder is there") << "ftp"
                                    << "www" << false << "" << true << true
                                    << ftp + u' ' + LoadStr(10165).arg("www", LoadStr(10171))
                                    << ftp + u' ' + LoadStr(10166).arg("www");
        *row("an empty folder") << "ftp"
                                << "empty" << false << "" << true << true
                                << ftp + u' ' + LoadStr(10165).arg("empty", LoadStr(10170))
                                << ftp + u' ' + LoadStr(10166).arg("empty");
        *row("the folder is not there yet")
            << "ftp"
            << "site/pages" << false << "" << true << false << ftp + u' ' + LoadStr(10167).arg("site/pages")
            << ftp + u' ' + LoadStr(10168).section("%2", 0, 0).arg("site/pages");
        *row("no folder, and none may be made")
            << "ftp"
            << "site" << true << "" << true << false << ftp + u' ' + LoadStr(10169).arg("site")
            << ftp + u' ' + LoadStr(10169).arg("site");
        *row("the login refused") << "ftp"
                                  << "www" << false << "wrong" << false << false << LoadStr(10160).arg("")
                                  << LoadStr(10160).arg("");
        *row("nothing listens") << "none"
                                << "www" << false << "" << false << false << LoadStr(10160).arg("")
                                << LoadStr(10160).arg("");
        *row("a folder on this computer")
            << "folder"
            << "www" << false << "" << true << true
            << LoadStr(10162).arg("ROOT") + u' ' + LoadStr(10165).arg("www", LoadStr(10171))
            << LoadStr(10162).arg("ROOT") + u' ' + LoadStr(10166).arg("www");
    }
    void saysWhatItFound()
    {
        QFETCH(QString, target);
        QFETCH(QString, directory);
        QFETCH(bool, flat);
        QFETCH(QString, password);
        QFETCH(bool, loggedIn);
        QFETCH(bool, found);
        QFETCH(QString, expected);
        QFETCH(QString, unlisted);
        FtpServerFixture ftp(target == "none" ? "none" : "");
        QTemporaryDir folder;
        QString root = folder.path();
        tWWWServerType1 server;
        server.Name = "Test";
        server.Directory = directory;
        server.FlatDir = flat;
        if (target == "folder") {
            server.Address = "file://" + root;
        } else {
            QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
            root = ftp.root();
            server.Address = ftp.address();
            server.UserName = ftp.user();
            server.Password = password.isEmpty() ? ftp.password() : password;
        }
        WriteTestFile(root + "/index.html", "<html></html>");
        WriteTestFile(root + "/notes.txt", "notes");
        WriteTestFile(root + "/www/index.html", "<html></html>");
        QVERIFY(QDir().mkpath(root + "/empty"));
        const QStringList before = entriesUnder(root);

        const ConnectionTestResult result = testServer(server);
        QCOMPARE(result.LoggedIn, loggedIn);
        QCOMPARE(result.FolderFound, found);
        if (loggedIn && !canList(server)) {
            unlisted.replace("HOST", server.Address).replace("USER", server.UserName).replace("ROOT", root);
            QVERIFY2(result.Text.startsWith(unlisted), qPrintable(result.Text));
        } else if (loggedIn) {
            expected.replace("HOST", server.Address).replace("USER", server.UserName).replace("ROOT", root);
            QCOMPARE(result.Text, expected);
        } else {
            QVERIFY2(result.Text.startsWith(expected), qPrintable(result.Text));
            QVERIFY2(result.Text.size() > expected.size() + 10, qPrintable(result.Text));  // and why
        }
        QCOMPARE(entriesUnder(root), before);
    }

    // The same words as an upload: the cause, and the server's reply below.
    void failureNamesItsCause_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("password");  // "" for the right one
        QTest::addColumn<QString>("expected");  // HOST stands for the server's address
        QTest::newRow("nothing listens") << "none"
                                         << "" << LoadStr(9303).arg("HOST");
        QTest::newRow("turned away") << "greeting:421 Too many users"
                                     << ""
                                     << LoadStr(10600).arg("HOST") + '\n'
                                            + LoadStr(10602).arg("421 Too many users");
        QTest::newRow("not an FTP server")
            << "garbage"
            << "" << LoadStr(10601).arg("HOST") + '\n' + LoadStr(10602).arg("HTTP/1.1 400 Bad Request");
        QTest::newRow("login refused")
            << ""
            << "wrong" << LoadStr(9306) + '\n' + LoadStr(10602).arg("530 Authentication failed.");
    }
    void failureNamesItsCause()
    {
        QFETCH(QString, fault);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        FtpServerFixture ftp(fault);
        QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
        tWWWServerType1 server;
        server.Name = "Test";
        server.Address = ftp.address();
        server.UserName = ftp.user();
        server.Password = password.isEmpty() ? ftp.password() : password;
        const ConnectionTestResult result = testServer(server);
        QVERIFY(!result.LoggedIn);
        QCOMPARE(result.Text, LoadStr(10160).arg(expected.replace("HOST", server.Address)));
    }

    // A certificate this computer cannot vouch for: the test stops before
    // the password goes and shows the fingerprint to check.
    void untrustedCertificateShowsItsFingerprint()
    {
        SecureServerFixture secure(SecureServerFixture::Kind::FtpTls);
        if (!secure.start()) {
            if (secure.cannotRun())
                QSKIP(qPrintable("the FTP over TLS server cannot run here: " + secure.errorString()));
            QFAIL(qPrintable(secure.errorString()));
        }
        tWWWServerType1 server;
        server.Address = secure.address();
        server.UserName = secure.user();
        server.Password = secure.password();
        const ConnectionTestResult result = testServer(server);
        QVERIFY(!result.LoggedIn);
        const QStringList lines = result.Text.split(u'\n');
        QVERIFY2(lines.contains(LoadStr(9606).arg(secure.fingerprint())), qPrintable(result.Text));
        QCOMPARE(lines.last(), LoadStr(10176));
    }

    void unreadablePasswordIsNotTried()
    {
        FtpServerFixture ftp;
        QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
        tWWWServerType1 server;
        server.Address = ftp.address();
        server.UserName = ftp.user();
        server.PasswordUnreadable = true;
        server.PasswordProblem = "The key is gone.";
        const ConnectionTestResult result = testServer(server);
        QVERIFY(!result.LoggedIn);
        QCOMPARE(result.Text, LoadStr(9502).arg("The key is gone."));
        QCOMPARE(ftp.loginCount(), 0);
    }

    // On its own thread: the caller's events go on while a server that
    // never answers is waited for, and a cancel ends the wait.
    void runsBesideTheCallerAndCanBeCancelled()
    {
        FtpServerFixture silent("silent");
        QVERIFY2(silent.start(), qPrintable(silent.errorString()));
        tWWWServerType1 server;
        server.Address = silent.address();
        server.UserName = "someone";
        ConnectionTest test(server, ConnectionTestOptions(server, QDir::temp().filePath("no-settings.ini")));
        QSignalSpy finished(&test, &ConnectionTest::finished);
        test.start();
        QVERIFY(test.isRunning());
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        QTRY_VERIFY(ticks >= 20);
        QCOMPARE(finished.size(), 0);
        test.cancel();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!test.result().LoggedIn);
    }
};

QTEST_GUILESS_MAIN(TestConnectionTest)
#include "tst_connectiontest.moc"
