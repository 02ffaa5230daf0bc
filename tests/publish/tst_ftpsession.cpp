// The libcurl FTP session against a real FTP server on 127.0.0.1.
#include "publish/curlftpsession.h"
#include "support/ftpserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace velmora;
using namespace velmora::test;

namespace {

// Each limit is two seconds, so tests that meet a dead or silent server end quickly.
// deadServerEndsWithinTimeout allows up to ten seconds in total.
FtpOptions shortTimeouts()
{
    FtpOptions options;
    options.connectTimeoutSeconds = 2;
    options.responseTimeoutSeconds = 2;
    options.stallSeconds = 2;
    return options;
}

}  // namespace

class TestFtpSession : public QObject
{
    Q_OBJECT

private slots:
    void oneLoginCarriesDirectoriesAndFiles();
    void textAndBinaryTransfers();
    void wrongPasswordFails();
    void deadServerEndsWithinTimeout_data();
    void deadServerEndsWithinTimeout();
    void cancelDuringConnect();
    void badAddressesAndNamesAreRefused_data();
    void badAddressesAndNamesAreRefused();
    void renameRemoveListAndRead();
    void longListingLines_data();
    void longListingLines();

private:
    QTemporaryDir m_local;
};

void TestFtpSession::oneLoginCarriesDirectoriesAndFiles()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    WriteTestFile(m_local.filePath("a.gif"), "GIF89a-bytes");

    CurlFtpSession session(shortTimeouts());
    QVERIFY2(session.connectToHost(server.address(), server.user(), server.password()),
             qPrintable(session.errorText()));
    QVERIFY(session.isConnected());
    QVERIFY(session.makeDirectory("my site"));
    QVERIFY(session.changeDirectory("my site"));
    QVERIFY(session.makeDirectory("graphics"));
    // The remote name holds both a subfolder and a blank. It is resolved against the current
    // directory, so the file lands in "my site/graphics".
    QVERIFY2(session.sendFile(m_local.filePath("a.gif"), "graphics/a b.gif", true),
             qPrintable(session.errorText()));
    QVERIFY(session.sendFile(m_local.filePath("a.gif"), "top.gif", true));
    // An existing directory cannot be made again; the session stays usable.
    QVERIFY(!session.makeDirectory("graphics"));
    // The failed makeDirectory leaves a nonzero error code, yet the connection stays open. The
    // code is then cleared, so the next check starts from zero.
    QVERIFY(session.error() != 0);
    QVERIFY(session.isConnected());
    session.clearError();
    QVERIFY(!session.changeDirectory("missing"));
    // A changeDirectory that fails leaves the session in the folder it was already in.
    QCOMPARE(session.currentDirectory(), QStringLiteral("my site"));
    QVERIFY(session.sendFile(m_local.filePath("a.gif"), "again.gif", true));
    session.disconnect();
    QVERIFY(!session.isConnected());

    QCOMPARE(ReadTestFile(server.root() + "/my site/graphics/a b.gif"), QByteArray("GIF89a-bytes"));
    QVERIFY(QFile::exists(server.root() + "/my site/top.gif"));
    QVERIFY(QFile::exists(server.root() + "/my site/again.gif"));
    // Every directory change, directory creation and file send above shares a single login to the
    // server.
    QCOMPARE(server.loginCount(), 1);
}

void TestFtpSession::textAndBinaryTransfers()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QByteArray lfText = "<html>\n<body>\nline\n</body>\n</html>\n";
    const QByteArray crlfText = "one\r\ntwo\r\n";
    QByteArray binary;
    // Seven and 256 share no factor, so the first 256 values of i*7 % 256 cover every byte value,
    // including CR and LF. The extra tail adds bare CR and LF runs, so any line-end translation in
    // binary mode would change the bytes.
    for (int i = 0; i < 3000; ++i)
        binary += char(i * 7 % 256);
    binary += "\r\n\n\r";
    WriteTestFile(m_local.filePath("lf.html"), lfText);
    WriteTestFile(m_local.filePath("crlf.txt"), crlfText);
    WriteTestFile(m_local.filePath("pic.jpg"), binary);

    CurlFtpSession session(shortTimeouts());
    QVERIFY(session.connectToHost(server.address(), server.user(), server.password()));
    // A false last argument sends the file as text. True sends it as binary, as for pic.jpg below.
    QVERIFY(session.sendFile(m_local.filePath("lf.html"), "lf.html", false));
    QVERIFY(session.sendFile(m_local.filePath("crlf.txt"), "crlf.txt", false));
    QVERIFY(session.sendFile(m_local.filePath("pic.jpg"), "pic.jpg", true));
    session.disconnect();

    // The server keeps text with its own line ends (LF here); binary is exact.
    QCOMPARE(ReadTestFile(server.root() + "/lf.html"), lfText);
    // In text mode the CRLF pairs arrive as the server's LF line ends, so "one\r\ntwo\r\n" becomes
    // "one\ntwo\n".
    QCOMPARE(ReadTestFile(server.root() + "/crlf.txt"), QByteArray("one\ntwo\n"));
    QCOMPARE(ReadTestFile(server.root() + "/pic.jpg"), binary);
}

void TestFtpSession::wrongPasswordFails()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    CurlFtpSession session(shortTimeouts());
    QVERIFY(!session.connectToHost(server.address(), server.user(), "wrong"));
    QVERIFY(session.error() > 0);
    QVERIFY(!session.isConnected());
    // The password typed must not reappear in the message that explains the failure.
    QVERIFY(!session.errorText().contains("wrong"));
}

void TestFtpSession::deadServerEndsWithinTimeout_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("nothing listening") << QString();
    // An empty fault means no server is started, so an unused address is dialled. "silent" starts
    // a server that accepts the connection but never replies, so only the response limit can end
    // the wait.
    QTest::newRow("listening, never answering") << QStringLiteral("silent");
}

void TestFtpSession::deadServerEndsWithinTimeout()
{
    QFETCH(QString, fault);
    FtpServerFixture server(fault);
    QString address = FtpServerFixture::unusedAddress();
    if (!fault.isEmpty()) {
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        address = server.address();
    }
    CurlFtpSession session(shortTimeouts());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!session.connectToHost(address, "u", "p"));
    QVERIFY(session.error() > 0);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

void TestFtpSession::cancelDuringConnect()
{
    FtpServerFixture server("silent");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    FtpOptions slow;
    // Both limits are set to 60 seconds, so only cancel() can end the connect within the five
    // seconds the test allows.
    slow.connectTimeoutSeconds = 60;
    slow.responseTimeoutSeconds = 60;
    CurlFtpSession session(slow);
    QElapsedTimer clock;
    clock.start();
    // connectToHost runs on another thread so that this thread is free to call cancel() while the
    // connect is still waiting.
    auto connecting = QtConcurrent::run([&] { return session.connectToHost(server.address(), "u", "p"); });
    // The 300 ms pause gives the other thread time to start connecting before cancel() is called.
    QThread::msleep(300);
    session.cancel();
    connecting.waitForFinished();
    QVERIFY(!connecting.result());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // After the cancelled connect there is no session to use, so any command fails.
    QVERIFY(!session.makeDirectory("x"));
}

void TestFtpSession::badAddressesAndNamesAreRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("remoteName");
    QTest::newRow("path in address") << "127.0.0.1/../x" << QString();
    QTest::newRow("user in address") << "me@127.0.0.1" << QString();
    // 99999 is above 65535, the largest TCP port.
    QTest::newRow("bad port") << "127.0.0.1:99999" << QString();
    QTest::newRow("climbing name") << QString() << "../outside.gif";
    // The embedded CR LF would end the STOR command and start another one on the same control
    // connection.
    QTest::newRow("command in name") << QString() << "a.gif\r\nDELE x";
}

void TestFtpSession::badAddressesAndNamesAreRefused()
{
    QFETCH(QString, address);
    QFETCH(QString, remoteName);
    CurlFtpSession session(shortTimeouts());
    // The address rows must fail inside connectToHost, before any server is started. The name rows
    // connect to a real server first.
    if (!address.isEmpty()) {
        QVERIFY(!session.connectToHost(address, "u", "p"));
        QCOMPARE(session.error(), int(CurlFtpSession::BadAddress));
        return;
    }
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    WriteTestFile(m_local.filePath("x.gif"), "x");
    QVERIFY(session.connectToHost(server.address(), server.user(), server.password()));
    QVERIFY(!session.sendFile(m_local.filePath("x.gif"), remoteName, true));
    QCOMPARE(session.error(), int(CurlFtpSession::BadRemoteName));
    // Refusing a bad name does not drop the connection.
    QVERIFY(session.isConnected());
}

// What the upload asks beside sending: a file renamed over another,
// removed, a folder's listing with sizes, a small file read back.
void TestFtpSession::renameRemoveListAndRead()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    WriteTestFile(server.root() + "/site/old.gif", "old");
    WriteTestFile(server.root() + "/site/sub dir/with blank.txt", "twelve bytes");
    WriteTestFile(m_local.filePath("new.gif"), "new picture");

    CurlFtpSession session(shortTimeouts());
    QVERIFY(session.connectToHost(server.address(), server.user(), server.password()));
    QVERIFY(session.changeDirectory("site"));
    // The upload is sent under a temporary name and then renamed over the existing file. The
    // rename replaces old.gif.
    QVERIFY(session.sendFile(m_local.filePath("new.gif"), "new.gif.part", true));
    QVERIFY2(session.renameFile("new.gif.part", "old.gif"), qPrintable(session.errorText()));
    QCOMPARE(ReadTestFile(server.root() + "/site/old.gif"), QByteArray("new picture"));
    QVERIFY(!QFile::exists(server.root() + "/site/new.gif.part"));

    QList<RemoteEntry> entries;
    QVERIFY2(session.listDirectory("", entries), qPrintable(session.errorText()));
    QStringList listed;
    for (const RemoteEntry &entry : entries)
        listed << QStringLiteral("%1 %2 %3")
                      .arg(entry.name)
                      .arg(entry.size)
                      .arg(entry.isDirectory ? "dir" : "file");
    listed.sort();
    QCOMPARE(listed.size(), 2);
    // "new picture" has 11 bytes, so old.gif now shows size 11. The size of "sub dir" depends on
    // the server, so only its name and kind are checked.
    QCOMPARE(listed.at(0), "old.gif 11 file");
    QVERIFY2(listed.at(1).startsWith("sub dir ") && listed.at(1).endsWith(" dir"), qPrintable(listed.at(1)));
    QVERIFY(session.listDirectory("sub dir", entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, "with blank.txt");
    // "twelve bytes" is 12 characters long.
    QCOMPARE(entries.first().size, 12);
    QVERIFY(!session.listDirectory("no such folder", entries));
    session.clearError();

    QByteArray data;
    QVERIFY(session.receiveFile("sub dir/with blank.txt", data, 100));
    QCOMPARE(data, QByteArray("twelve bytes"));
    // The file's 12 bytes exceed the limit of 5. The read fails, and data is left empty rather
    // than holding a partial read.
    QVERIFY(!session.receiveFile("sub dir/with blank.txt", data, 5));
    QVERIFY(data.isEmpty());
    session.clearError();
    QVERIFY(!session.receiveFile("missing.json", data, 100));
    session.clearError();

    QVERIFY(session.removeFile("old.gif"));
    QVERIFY(!QFile::exists(server.root() + "/site/old.gif"));
    QVERIFY(!session.removeFile("old.gif"));
    session.clearError();
    // The connection is still in step after the refusals.
    QVERIFY(session.listDirectory("", entries));
    QCOMPARE(server.loginCount(), 1);
    session.disconnect();
}

void TestFtpSession::longListingLines_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QStringList>("entries");  // "name size file|dir"
    QTest::newRow("vsftpd") << QByteArray(
        "-rw-r--r--    1 1000     1000        70004 Dec 14 19:40 photo.gif\r\n"
        "drwxr-xr-x    2 1000     1000         4096 Dec 14 19:40 graphics\r\n")
                            << QStringList{"photo.gif 70004 file", "graphics 4096 dir"};
    // The expected name keeps its two blanks. The name is everything after the date and time
    // fields, not a single blank-separated word.
    QTest::newRow("pyftpdlib, names with blanks")
        << QByteArray("-rw-r--r--   1 web      web            12 Dec 14  2025 with  two blanks.txt\r\n")
        << QStringList{"with  two blanks.txt 12 file"};
    // The expected result drops the "total" line and the "." and ".." entries. The link is
    // reported as a file, with the name before " -> " and the link's own size.
    QTest::newRow("total line, dot entries, a link")
        << QByteArray("total 8\nd--------- 2 a b 0 Jan 1 00:00 .\nd--------- 2 a b 0 Jan 1 00:00 ..\n"
                      "lrwxrwxrwx 1 a b 9 Jan 1 00:00 link.gif -> photo.gif\n")
        << QStringList{"link.gif 9 file"};
    // Lines that do not have the long-listing shape give no entries at all, with no error.
    QTest::newRow("garbage") << QByteArray("550 nothing here\nshort line\n\n") << QStringList();
}

void TestFtpSession::longListingLines()
{
    QFETCH(QByteArray, listing);
    QFETCH(QStringList, entries);
    QStringList parsed;
    for (const RemoteEntry &entry : ParseLongListing(listing))
        parsed << QStringLiteral("%1 %2 %3")
                      .arg(entry.name)
                      .arg(entry.size)
                      .arg(entry.isDirectory ? "dir" : "file");
    QCOMPARE(parsed, entries);
}

QTEST_GUILESS_MAIN(TestFtpSession)
#include "tst_ftpsession.moc"
