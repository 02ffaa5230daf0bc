// What `velmora-cli publish` prints, run as a program against a real FTP
// server on 127.0.0.1 (or none): the lines per file, the page's web address
// and the last line that states the outcome and its reason; and a document
// that cannot be read whole, which is never sent.
#include "base/preferences.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "model/pagestate.h"
#include "model/webchunk.h"
#include "publish/passwordprotection.h"
#include "publish/uploadengine.h"
#include "support/clirunner.h"
#include "support/ftpserverfixture.h"
#include "support/secureserverfixture.h"
#include "support/testsupport.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// Each test gives the command line its own home folder inside a QTemporaryDir, so the servers,
// settings and key file of one test never reach another; checks run on the command's exit code and
// on its standard output split into lines.
class TestPublishCommand : public QObject
{
    Q_OBJECT

private slots:
    // Each `_data` slot fills a table that QtTest runs its matching test once per row, with QFETCH
    // reading that row's columns.
    void lastLineStatesOutcomeAndReason_data();
    void lastLineStatesOutcomeAndReason();
    void unreadablePasswordStopsBeforeConnecting_data();
    void unreadablePasswordStopsBeforeConnecting();
    void tlsServerTrustedOnTheCommandLine();
    void rsaSftpServerTrustedOnTheCommandLine();
    void trustRefusesAnotherFingerprint_data();
    void trustRefusesAnotherFingerprint();
    void publishesIntoAFolder();
    void fitsPhonesWhenAskedOrPreferred();
    void damagedDocumentIsNotPublished_data();
    void damagedDocumentIsNotPublished();
    void progressLinesNameTheFile();
    void interruptedPublishLeavesNothingBehind_data();
    void interruptedPublishLeavesNothingBehind();
    void onlyWhatChangedIsSent_data();
    void onlyWhatChangedIsSent();
    void severalServers_data();
    void severalServers();

private:
    // Builds a page document titled "Garden" with one heading block and one image block naming
    // `graphics\picture`, saves it under home's save folder and returns its path; the picture
    // itself is written only when `pictureExists` is true, so a row can publish a page whose
    // picture is missing.
    QString writeDocument(const QString &home, const QString &picture, bool pictureExists);
    // Adds `server` to the home's settings as `name`, publishing into `directory`.
    static int addLocalServer(const QString &home, const FtpServerFixture &server,
                              const QString &directory = "site", const QString &name = "Local");
    // Adds the folder `folder` (made here) to the home's settings as "Stick",
    // publishing into its "site".
    static int addFolderServer(const QString &home, const QString &folder);
};

// The password is given on standard input with a closing newline to match `--password-stdin`, so
// it never appears among the arguments; callers compare the exit code with 0 to learn that the
// server was stored.
int TestPublishCommand::addLocalServer(const QString &home, const FtpServerFixture &server,
                                       const QString &directory, const QString &name)
{
    return RunCli({"server", "add", name, "--address", server.address(), "--directory", directory, "--user",
                   server.user(), "--password-stdin"},
                  home, server.password().toUtf8() + "\n")
        .exitCode;
}

int TestPublishCommand::addFolderServer(const QString &home, const QString &folder)
{
    QDir().mkpath(folder);
    return RunCli({"server", "add", "Stick", "--address", "file://" + folder, "--directory", "site"}, home)
        .exitCode;
}

QString TestPublishCommand::writeDocument(const QString &home, const QString &picture, bool pictureExists)
{
    PageState page;
    page.PageTitle = "Garden";
    // Kind 3 is used with the Heading() accessor and kind 2 with Image(); the damaged-document
    // test searches for that 2 in the saved bytes.
    auto heading = NewChunk(TBlockKind(3));
    heading->Heading()->Text = "My garden";
    page.BlockList.push_back(std::move(heading));
    auto image = NewChunk(TBlockKind(2));
    // The name is written with a backslash and mixed case; the lines sent report it as
    // graphics/planet.gif, while the missing-picture row reports it as written,
    // graphics/Planet.GIF.
    image->Image()->FileName = "graphics\\" + picture;
    page.BlockList.push_back(std::move(image));
    // The space in "My Garden" is dropped in the name that is sent, MyGarden.html, while the local
    // copy keeps it as HTMLFiles/My Garden.html.
    const QString path = home + "/save/My Garden.qmp";
    QDir().mkpath(home + "/save");
    WriteDocument(path, page, QString());
    if (pictureExists)
        WriteTestFile(home + "/HTMLFiles/graphics/" + picture, "GIF89a planet");
    return path;
}

// Every row runs against a server that QTest sets up through the fault string, and each row ends
// in one last line built from the string table, with ADDRESS standing in for whichever address the
// row really used.
void TestPublishCommand::lastLineStatesOutcomeAndReason_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("address");  // instead of the server's
    QTest::addColumn<bool>("pictureExists");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");  // among the lines, in this order
    QTest::addColumn<QString>("lastLine");   // ADDRESS stands for the server's
    // Every failing row wraps its reason in this one format, so the last line of a failure differs
    // from row to row only in the reason.
    const QString failed = LoadStr(9327);
    // The web address is made from the host alone, not the FTP port.
    QTest::newRow("all sent") << ""
                              << "" << true << 0
                              << QStringList{"sent: graphics/planet.gif", "sent: MyGarden.html",
                                             "status: " + LoadStr(211),
                                             "address: http://127.0.0.1/~webuser/MyGarden.html"}
                              << LoadStr(9326).arg(2).arg(2);
    // Without the picture the page is still sent and the exit code is 1; the reason is built from
    // the figures 1 and 2, one file sent of the two, followed by the file that failed and why.
    QTest::newRow("a picture missing")
        << ""
        << "" << false << 1
        << QStringList{"missing: graphics/Planet.GIF (" + LoadStr(9320) + ")", "sent: MyGarden.html"}
        << failed.arg(LoadStr(9328).arg("1", "2", "graphics/Planet.GIF (" + LoadStr(9320) + ")"));
    // The cause, and the server's reply on the line below it.
    QTest::newRow("connection refused")
        << "none"
        << "" << true << 1 << QStringList{"message: " + LoadStr(9303).arg("ADDRESS")}
        << failed.arg(LoadStr(9303).arg("ADDRESS"));
    // The address is swapped for a name under .invalid, a top-level domain reserved never to
    // resolve, so name lookup fails whatever the fixture does.
    QTest::newRow("host not found") << "none"
                                    << "no-such-host.invalid" << true << 1
                                    << QStringList{"message: " + LoadStr(9302).arg("ADDRESS")}
                                    << failed.arg(LoadStr(9302).arg("ADDRESS"));
    QTest::newRow("no answer") << "silent"
                               << "" << true << 1 << QStringList{"message: " + LoadStr(9305).arg("ADDRESS")}
                               << failed.arg(LoadStr(9305).arg("ADDRESS"));
    // The server's reply stands on its own line right after the message, without a "message:"
    // prefix, and only the message reaches the last line.
    QTest::newRow("turned away") << "greeting:421 Too many users"
                                 << "" << true << 1
                                 << QStringList{"message: " + LoadStr(10600).arg("ADDRESS"),
                                                LoadStr(10602).arg("421 Too many users")}
                                 << failed.arg(LoadStr(10600).arg("ADDRESS"));
    // Here neither file arrives, so the figures are 0 of 2; the picture's reason joins the message
    // and the reply with one space, and the page is listed after it with a reason of its own.
    QTest::newRow("disk full") << "answer:STOR:452 No room"
                               << "" << true << 1
                               << QStringList{"message: " + LoadStr(9615).arg("ADDRESS"),
                                              LoadStr(10602).arg("452 No room")}
                               << failed.arg(
                                      LoadStr(9328).arg("0", "2",
                                                        "graphics/planet.gif (" + LoadStr(9615).arg("ADDRESS")
                                                            + ' ' + LoadStr(10602).arg("452 No room")
                                                            + "), MyGarden.html (" + LoadStr(10507) + ")"));
}

// Adds the server under the row's address, writes the document, publishes with a short timeout and
// checks the last line, that the expected lines come in order, and that the success lines appear
// only on success.
void TestPublishCommand::lastLineStatesOutcomeAndReason()
{
    QFETCH(QString, fault);
    QFETCH(QString, address);
    QFETCH(bool, pictureExists);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QString, lastLine);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Rows that leave the address empty use the fixture's own address; the host-not-found row
    // sends the server add to a name that cannot resolve.
    const QString serverAddress = address.isEmpty() ? server.address() : address;
    const CliRun added = RunCli({"server", "add", "Local", "--address", serverAddress, "--directory", "site",
                                 "--user", server.user(), "--password-stdin"},
                                home, server.password().toUtf8() + "\n");
    QCOMPARE(added.exitCode, 0);
    const QString document = writeDocument(home, "Planet.GIF", pictureExists);

    const CliRun run
        = RunCli({"publish", document, "--server", "Local", "--no-logo", "--timeout", "2"}, home);
    // SkipEmptyParts keeps the closing newline from making an empty last element, so out.last() is
    // the outcome line.
    const QStringList out = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(run.exitCode == exitCode, run.out + run.err);
    QVERIFY(!out.isEmpty());
    // lastLine is the row's local copy, so replace() changing it in place affects only this run.
    QCOMPARE(out.last(), lastLine.replace("ADDRESS", serverAddress));
    qsizetype from = 0;
    // The line is taken by value because replace() changes it; each search starts where the last
    // one matched, so the lines must appear in the table's order, though other lines may sit
    // between them.
    for (QString line : lines) {
        from = out.indexOf(line.replace("ADDRESS", serverAddress), from);
        QVERIFY2(from >= 0, qPrintable(line + "\nin:\n" + out.join('\n')));
    }
    // Only an upload that worked says it completed, and where the page is.
    QCOMPARE(out.contains("status: " + LoadStr(211)), exitCode == 0);
    // This searches the raw output, so any line that contains "address: " counts, not only one
    // that starts with it.
    QCOMPARE(run.out.contains("address: "), exitCode == 0);
    // The picture is stored under its lower-case name in the server's site folder.
    if (exitCode == 0)
        QCOMPARE(ReadTestFile(server.root() + "/site/graphics/planet.gif"), QByteArray("GIF89a planet"));
}

// The key file is either deleted or cut to its first 16 bytes; `why` picks the string-table entry
// that states which of the two happened, and it gets the key file's path.
void TestPublishCommand::unreadablePasswordStopsBeforeConnecting_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("why");  // the string that says what is wrong with the key
    QTest::newRow("key file removed") << "removed" << 9202;
    QTest::newRow("key file cut short") << "cut" << 9203;
}

// The key beside the settings is gone or damaged after a server was stored
// with its password: the upload names the server and says what to do,
// never logs in, and leaves the stored password as it was.
void TestPublishCommand::unreadablePasswordStopsBeforeConnecting()
{
    QFETCH(QString, damage);
    QFETCH(int, why);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(addLocalServer(home, server), 0);
    const QString settings = home + "/settings.ini";
    // The key file's path comes from the settings path, so damaging this file damages the one the
    // command reads for this home.
    const QString keyFile = PasswordProtector::keyFileFor(settings);
    // Reads settings.ini afresh on each call and returns the Local password line, or an empty
    // array, so it can be compared before and after the publish.
    const auto storedPassword = [&] {
        for (const QByteArray &line : ReadTestFile(settings).split('\n'))
            if (line.startsWith("Local\\Password="))
                return line;
        return QByteArray();
    };
    const QByteArray stored = storedPassword();
    // The line must exist and carry the sb1: prefix before anything is damaged, so the check after
    // the publish compares a real stored entry and not two empty results.
    QVERIFY2(stored.contains("sb1:"), ReadTestFile(settings).constData());
    if (damage == "removed")
        QVERIFY(QFile::remove(keyFile));
    else
        WriteTestFile(keyFile, ReadTestFile(keyFile).left(16));
    // Taken after the damage, so the comparison at the end shows that the publish neither restored
    // nor rewrote the key file.
    const QByteArray keyBefore = ReadTestFile(keyFile);
    const QString document = writeDocument(home, "Planet.GIF", true);

    const CliRun run
        = RunCli({"publish", document, "--server", "Local", "--no-logo", "--timeout", "2"}, home);
    QCOMPARE(run.exitCode, 1);
    const QStringList out = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    const QString reason = LoadStr(why).arg(keyFile);
    // The message names the server and holds the reason, which includes the key file's path.
    QVERIFY2(out.contains("message: " + LoadStr(9323).arg("Local", reason)), run.out.constData());
    // The last line's reason names only the server, not the key file.
    QCOMPARE(out.last(), LoadStr(9327).arg(LoadStr(9325).arg("Local")));
    QVERIFY2(!run.out.contains(LoadStr(204).toUtf8()), run.out.constData());  // not even "Connecting to"
    // The fixture counts logins, so 0 proves the command stopped before it logged in at all.
    QCOMPARE(server.loginCount(), 0);
    QCOMPARE(storedPassword(), stored);
    // A removed key stays removed and a cut one stays cut; the publish does not create a new key.
    QCOMPARE(QFile::exists(keyFile), damage != "removed");
    QCOMPARE(ReadTestFile(keyFile), keyBefore);
}

// FTP over TLS with a self-signed certificate: the first publish stops with
// the fingerprint on a line of its own and the command that trusts it;
// after `server trust` the page and its picture reach the server.
void TestPublishCommand::tlsServerTrustedOnTheCommandLine()
{
    // When the fixture reports that it cannot run in this environment the test is skipped; any
    // other start failure fails it.
    SecureServerFixture server(SecureServerFixture::Kind::FtpTls);
    if (!server.start()) {
        if (server.cannotRun())
            QSKIP(qPrintable("the FTP over TLS server cannot run here: " + server.errorString()));
        QFAIL(qPrintable(server.errorString()));
    }
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QCOMPARE(RunCli({"server", "add", "Secure", "--address", server.address(), "--directory", "site",
                     "--user", server.user(), "--password-stdin"},
                    home, server.password().toUtf8() + "\n")
                 .exitCode,
             0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    const QStringList publish{"publish", document, "--server", "Secure", "--no-logo", "--timeout", "5"};

    // The first publish is refused because the certificate is not yet trusted, and it exits 1.
    const CliRun refused = RunCli(publish, home);
    QCOMPARE(refused.exitCode, 1);
    const QStringList lines = QString::fromUtf8(refused.out).split('\n', Qt::SkipEmptyParts);
    const QString fingerprint = server.fingerprint();
    // The fingerprint has to be a whole line of its own, since the list is searched for an exact
    // match.
    QVERIFY2(lines.contains("fingerprint: " + fingerprint), refused.out.constData());
    // The suggested command quotes the server name and is given in full inside a string-table
    // sentence.
    QVERIFY2(lines.contains(LoadStr(9628).arg("velmora-cli server trust 'Secure' " + fingerprint)),
             refused.out.constData());
    // An empty server root shows that nothing at all was uploaded before the refusal.
    QVERIFY(QDir(server.root()).isEmpty());

    const CliRun trusted = RunCli({"server", "trust", "Secure", fingerprint}, home);
    QVERIFY2(trusted.exitCode == 0, trusted.err.constData());
    // `server trust` prints exactly one line, built from the fingerprint and the server name.
    QCOMPARE(trusted.out, (LoadStr(9626).arg(fingerprint, "Secure") + "\n").toUtf8());

    const CliRun accepted = RunCli(publish, home);
    QVERIFY2(accepted.exitCode == 0, accepted.out + accepted.err);
    QCOMPARE(ReadTestFile(server.root() + "/site/graphics/planet.gif"), QByteArray("GIF89a planet"));
    // The page still refers to the picture by the name written in the document,
    // graphics/Planet.GIF, though the file stored is planet.gif.
    QVERIFY(ReadTestFile(server.root() + "/site/MyGarden.html").contains("graphics/Planet.GIF"));
    // The web address has neither the ftpes:// scheme nor the FTP port.
    const QStringList sent = QString::fromUtf8(accepted.out).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(sent.contains("address: http://127.0.0.1/~" + server.user() + "/MyGarden.html"),
             accepted.out.constData());
}

// An SFTP server with only an RSA host key, logged in to with an RSA key:
// the first publish shows the key's fingerprint, `server trust` fetches the
// same key, and the next publish goes through.
void TestPublishCommand::rsaSftpServerTrustedOnTheCommandLine()
{
    SecureServerFixture server(SecureServerFixture::Kind::Sftp);
    // The host key kind is set before start() so that the server comes up with an RSA key only.
    server.setHostKeyKind("rsa");
    if (!server.start()) {
        if (server.cannotRun())
            QSKIP(qPrintable("the SFTP server cannot run here: " + server.errorString()));
        QFAIL(qPrintable(server.errorString()));
    }
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    // The login uses the fixture's RSA key, and standard input carries only a newline, which gives
    // an empty password.
    QCOMPARE(RunCli({"server", "add", "Files", "--address", server.address(), "--directory", "site", "--user",
                     server.user(), "--key", server.rsaKey(), "--password-stdin"},
                    home, "\n")
                 .exitCode,
             0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    const QStringList publish{"publish", document, "--server", "Files", "--no-logo", "--timeout", "5"};

    const CliRun refused = RunCli(publish, home);
    QCOMPARE(refused.exitCode, 1);
    const QString fingerprint = server.fingerprint();
    // Searches the raw output for a line holding the fingerprint, so it need not stand at the
    // start of a line.
    QVERIFY2(refused.out.contains(("fingerprint: " + fingerprint).toUtf8()), refused.out.constData());

    const CliRun trusted = RunCli({"server", "trust", "Files", fingerprint}, home);
    QVERIFY2(trusted.exitCode == 0, trusted.err.constData());

    const CliRun accepted = RunCli(publish, home);
    QVERIFY2(accepted.exitCode == 0, accepted.out + accepted.err);
    QCOMPARE(ReadTestFile(server.root() + "/site/graphics/planet.gif"), QByteArray("GIF89a planet"));
}

void TestPublishCommand::trustRefusesAnotherFingerprint_data()
{
    QTest::addColumn<QString>("address");  // SERVER stands for the server's host:port
    QTest::addColumn<QString>("fingerprint");
    QTest::addColumn<int>("why");
    // A well-formed fingerprint that is not the one this server shows.
    QTest::newRow("another fingerprint") << "ftpes://SERVER"
                                         << "SHA256:M3i2oLcEOxT3Cq8Ba6u5OwyUUpYlmIZEbfxqpmzEBeM" << 9625;
    // A value too short to be read as a fingerprint at all.
    QTest::newRow("not a fingerprint") << "ftpes://SERVER"
                                       << "SHA256:abc" << 9624;
    // A plain FTP address, which has no certificate to trust.
    QTest::newRow("plain FTP has none") << "SERVER"
                                        << "SHA256:M3i2oLcEOxT3Cq8Ba6u5OwyUUpYlmIZEbfxqpmzEBeM" << 9623;
}

// Nothing is trusted but what the server shows now, and only where there
// is something to trust.
void TestPublishCommand::trustRefusesAnotherFingerprint()
{
    QFETCH(QString, address);
    QFETCH(QString, fingerprint);
    QFETCH(int, why);
    SecureServerFixture server(SecureServerFixture::Kind::FtpTls);
    if (!server.start()) {
        if (server.cannotRun())
            QSKIP(qPrintable("the FTP over TLS server cannot run here: " + server.errorString()));
        QFAIL(qPrintable(server.errorString()));
    }
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    address.replace("SERVER", server.plainAddress());
    // Only the address is given; no user or password is stored for this server.
    QCOMPARE(RunCli({"server", "add", "Secure", "--address", address}, home).exitCode, 0);
    // Snapshot of the settings, so the check at the end shows that a refused trust writes nothing.
    const QByteArray before = ReadTestFile(home + "/settings.ini");

    const CliRun run = RunCli({"server", "trust", "Secure", fingerprint}, home);
    QCOMPARE(run.exitCode, 1);
    const QString text = LoadStr(why);
    // Each string gets its own arguments: for 9625 the address, the fingerprint the server shows
    // and the one given; for 9624 only the value given; for 9623 the server name and its address.
    QString expected = why == 9625   ? text.arg(server.plainAddress(), server.fingerprint(), fingerprint)
                       : why == 9624 ? text.arg(fingerprint)
                                     : text.arg("Secure", address);
    // The error goes to standard error behind the "velmora-cli server: " prefix; trimmed() drops
    // the closing newline.
    QCOMPARE(QString::fromUtf8(run.err).trimmed(), "velmora-cli server: " + expected);
    QCOMPARE(ReadTestFile(home + "/settings.ini"), before);
}

// A folder as the address: the page and its picture are copied there with
// the layout a server gets.
void TestPublishCommand::publishesIntoAFolder()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString stick = dir.filePath("stick");
    QCOMPARE(addFolderServer(home, stick), 0);
    const QString document = writeDocument(home, "Planet.GIF", true);

    const CliRun run = RunCli({"publish", document, "--server", "Stick", "--no-logo"}, home);
    QVERIFY2(run.exitCode == 0, run.out + run.err);
    QCOMPARE(ReadTestFile(stick + "/site/graphics/planet.gif"), QByteArray("GIF89a planet"));
    // The copy in the folder is byte for byte the page written locally, only renamed without the
    // space.
    QCOMPARE(ReadTestFile(stick + "/site/MyGarden.html"), ReadTestFile(home + "/HTMLFiles/My Garden.html"));
    // A backgrnd folder is created beside the page as well.
    QVERIFY(QFileInfo(stick + "/site/backgrnd").isDir());
    // Seen in the browser where it was put.
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.contains("address: file://" + stick + "/site/MyGarden.html"), run.out.constData());
}

// The page sent fits phones for one run with --fit-phones, and on every run
// once the settings' FitPhones says Yes; otherwise its head is the usual one.
void TestPublishCommand::fitsPhonesWhenAskedOrPreferred()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString stick = dir.filePath("stick");
    QCOMPARE(addFolderServer(home, stick), 0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    // The line ends in CR LF, as the head of the page does.
    const QByteArray viewport
        = "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n";
    // Every run uses --all so the page is written again even when nothing else changed; on failure
    // the lambda returns the command's output instead of the page.
    const auto sentPage = [&](const QStringList &extra) {
        const CliRun run
            = RunCli(QStringList{"publish", document, "--server", "Stick", "--all"} + extra, home);
        return run.exitCode == 0 ? ReadTestFile(stick + "/site/MyGarden.html") : run.out + run.err;
    };

    QVERIFY(!sentPage({}).contains("viewport"));
    // The viewport and style lines sit right before </HEAD>, so they end the page's head.
    QVERIFY(sentPage({"--fit-phones"})
                .contains(viewport
                          + "<style>img{max-width:100%;height:auto}</style>\r\n"
                            "</HEAD>\r\n"));
    // A run without the option after one with it shows that --fit-phones lasts for that single run
    // only.
    QVERIFY(!sentPage({}).contains("viewport"));

    // FitPhones is written into the same settings.ini the command reads, and from then on a run
    // with no option still fits phones.
    SettingsStore settings(home + "/settings.ini");
    Preferences preferences = ReadPreferences(settings);
    preferences.FitPhones = true;
    QVERIFY(WritePreferences(settings, preferences));
    QVERIFY(sentPage({}).contains(viewport));
}

void TestPublishCommand::damagedDocumentIsNotPublished_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("published");
    QTest::newRow("cut short (head -c 100)") << "cut" << false;
    QTest::newRow("a block of unknown kind") << "kind" << false;
    QTest::newRow("another version") << "version" << false;
    // Nothing of the page is missing: every block is there.
    QTest::newRow("end values and trailer missing") << "tail" << true;
}

// A whole page is on the server; a damaged copy of its document must not
// replace it with a part of the page.
void TestPublishCommand::damagedDocumentIsNotPublished()
{
    // A whole page is published first; then the document is damaged the row's way and published
    // again, and the server's page is compared with the first one.
    QFETCH(QString, damage);
    QFETCH(bool, published);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(addLocalServer(home, server), 0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    const QStringList publish{"publish", document, "--server", "Local", "--no-logo", "--timeout", "5"};
    // The first publish has to succeed, so wholePage holds the complete page the damage must not
    // replace.
    QCOMPARE(RunCli(publish, home).exitCode, 0);
    const QByteArray wholePage = ReadTestFile(server.root() + "/site/MyGarden.html");
    QVERIFY(wholePage.contains("graphics/Planet.GIF"));

    QByteArray bytes = ReadTestFile(document);
    if (damage == "cut") {
        // Cutting to 100 bytes leaves a document that ends in the middle.
        bytes.truncate(100);
    } else if (damage == "kind") {
        // The image block's kind (2) becomes 9.
        const qsizetype at = bytes.indexOf(QByteArray("\x02\0\0\0", 4), bytes.indexOf("My garden"));
        QVERIFY(at > 0);
        bytes[at] = 9;
    } else if (damage == "version") {
        // Writes the text "2.00" over the four bytes starting at offset 19.
        bytes.replace(19, 4, "2.00");
    } else {
        // Drops the trailer together with the 8 bytes just before it.
        bytes.chop(DocumentTrailer.size() + 8);
    }
    WriteTestFile(document, bytes);
    PageState page;
    // Reading the damaged file here yields the exact message the command has to quote in its
    // error; the page itself is not used.
    const DocumentReadResult read = ReadDocument(document, page);

    const CliRun run = RunCli(publish, home);
    if (published) {
        QVERIFY2(run.exitCode == 0, run.out + run.err);
        // Two logins, one from the first publish and one from this one.
        QCOMPARE(server.loginCount(), 2);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // The error names the document by its file name alone and carries the reader's message.
    QCOMPARE(QString::fromUtf8(run.err).trimmed(),
             "velmora-cli publish: " + LoadStr(10154).arg("My Garden.qmp", read.Message));
    // Standard output stays empty, so not even a connecting line is printed.
    QVERIFY(run.out.isEmpty());
    // Only the first publish logged in, so the damaged document was refused before any connection.
    QCOMPARE(server.loginCount(), 1);
    // The page from the first publish is still on the server byte for byte.
    QCOMPARE(ReadTestFile(server.root() + "/site/MyGarden.html"), wholePage);
}

// The lines --progress adds while a large picture goes to a slow server.
void TestPublishCommand::progressLinesNameTheFile()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server("throttle:300000");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(addLocalServer(home, server), 0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    // Overwrites the small picture from writeDocument with 900,000 bytes so the upload to the slow
    // server lasts long enough to report progress.
    WriteTestFile(home + "/HTMLFiles/graphics/Planet.GIF", QByteArray(900'000, 'p'));

    const CliRun run = RunCli({"publish", document, "--server", "Local", "--no-logo", "--progress"}, home);
    QVERIFY2(run.exitCode == 0, run.out + run.err);
    QStringList progress;
    for (const QString &line : QString::fromUtf8(run.out).split('\n'))
        if (line.startsWith("progress: Sending graphics/planet.gif"))
            progress << line;
    // "0 of 900 KB" first, then figures that grow.
    QVERIFY2(progress.size() >= 2, run.out.constData());
    // The first progress line shows 0 bytes, worded as SendingText words it.
    QCOMPARE(progress.first(), "progress: " + SendingText("graphics/planet.gif", 0, 900'000));
    QList<int> figures;
    // 900,000 bytes are shown as "900 KB"; the captured number is how far the upload has got.
    const QRegularExpression pattern("^progress: Sending graphics/planet.gif, (\\d+) of 900 KB$");
    for (const QString &line : std::as_const(progress)) {
        const QRegularExpressionMatch match = pattern.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        figures << match.captured(1).toInt();
    }
    // is_sorted allows equal neighbours, so the figures have to grow or stay the same, never fall.
    QVERIFY(std::is_sorted(figures.begin(), figures.end()));
    QVERIFY(figures.last() > 0);
}

void TestPublishCommand::interruptedPublishLeavesNothingBehind_data()
{
    QTest::addColumn<int>("signal");
    // Signals go into the table as int, the form QTest stores them in.
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// Stopped in the middle of a picture, the command cancels the upload, says
// so and exits 1, leaving no temporary folder behind.
void TestPublishCommand::interruptedPublishLeavesNothingBehind()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server("throttle:200000");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(addLocalServer(home, server), 0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    // Four million bytes on a throttled server keep the upload going long after the first progress
    // line, so the signal arrives in the middle of the picture.
    WriteTestFile(home + "/HTMLFiles/graphics/Planet.GIF", QByteArray(4'000'000, 'p'));
    // Pointing TMPDIR at this empty folder means anything left in it afterwards was left by the
    // command.
    QTemporaryDir temp;  // the command's temporary folders, and nothing else's

    // QProcess is used directly because the test must send the running command a signal, while
    // RunCli returns only after the command has ended.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables give the process the same home and settings as the helpers that added the
    // server.
    env.insert("VELMORA_HOME", home);
    env.insert("VELMORA_SETTINGS", home + "/settings.ini");
    env.insert("TMPDIR", temp.path());
    process.setProcessEnvironment(env);
    // VELMORA_CLI holds the path of the command under test.
    process.start(qEnvironmentVariable("VELMORA_CLI"),
                  {"publish", document, "--server", "Local", "--no-logo", "--progress"});
    QVERIFY(process.waitForStarted(30000));
    QByteArray out;
    // Each try appends whatever is new on standard output, so a progress line split across reads
    // is still found; the wait gives up after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        (out += process.readAllStandardOutput()).contains("progress: Sending graphics/planet.gif"), 20000);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    out += process.readAllStandardOutput();
    // NormalExit means the command caught the signal and exited by itself rather than being killed
    // by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    // The last line uses the failure format with the reason from string 203.
    QCOMPARE(lines.last(), LoadStr(9327).arg(LoadStr(203)));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestPublishCommand::onlyWhatChangedIsSent_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("pictureChanged");  // between the first publish and this one
    QTest::addColumn<QStringList>("lines");    // among the lines, in this order
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QByteArray>("onServer");  // the picture on the server afterwards
    // Unchanged files are listed with this suffix, and so is the page that a dry run would not
    // send.
    const QString unchanged = " (" + LoadStr(10506) + ")";
    // The three figures on the last line come from the table as 0, 2, 2 here and 1, 2, 1 when the
    // picture changed, which fits sent, in all and unchanged.
    QTest::newRow("again, nothing changed")
        << QStringList() << false
        << QStringList{"unchanged: graphics/planet.gif" + unchanged, "unchanged: MyGarden.html" + unchanged}
        << LoadStr(10509).arg(0).arg(2).arg(2) << QByteArray("GIF89a planet");
    QTest::newRow("a picture changed")
        << QStringList() << true
        << QStringList{"sent: graphics/planet.gif", "unchanged: MyGarden.html" + unchanged}
        << LoadStr(10509).arg(1).arg(2).arg(1) << QByteArray("GIF89a planet, new");
    // With --all both files are sent, and the last line is the same one a first complete publish
    // prints.
    QTest::newRow("--all") << QStringList{"--all"} << false
                           << QStringList{"sent: graphics/planet.gif", "sent: MyGarden.html"}
                           << LoadStr(9326).arg(2).arg(2) << QByteArray("GIF89a planet");
    // The dry run's last line is plain text, not taken from the string table, and the server keeps
    // the old picture though it changed here.
    QTest::newRow("--dry-run") << QStringList{"--dry-run"} << true
                               << QStringList{"would send: graphics/planet.gif (" + LoadStr(10502) + ")",
                                              "would not send: MyGarden.html" + unchanged}
                               << "dry run: 1 of 2 files would be sent; nothing was sent"
                               << QByteArray("GIF89a planet");
}

// A second publish sends only what the server does not have as it is
// here; --all sends everything, --dry-run says what would go and why.
void TestPublishCommand::onlyWhatChangedIsSent()
{
    QFETCH(QStringList, options);
    QFETCH(bool, pictureChanged);
    QFETCH(QStringList, lines);
    QFETCH(QString, lastLine);
    QFETCH(QByteArray, onServer);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A directory two levels deep, which is why the picture is checked under www/site on the
    // server.
    QCOMPARE(addLocalServer(home, server, "www/site"), 0);
    const QString document = writeDocument(home, "Planet.GIF", true);
    const QStringList publish{"publish", document, "--server", "Local", "--no-logo", "--timeout", "5"};
    const CliRun first = RunCli(publish, home);
    QVERIFY2(first.exitCode == 0, first.out + first.err);
    // The picture changes between the two publishes only for rows that ask for it.
    if (pictureChanged)
        WriteTestFile(home + "/HTMLFiles/graphics/Planet.GIF", "GIF89a planet, new");

    // The row's options are added to the same arguments the first publish used.
    const CliRun run = RunCli(publish + options, home);
    QVERIFY2(run.exitCode == 0, run.out + run.err);
    const QStringList out = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.last(), lastLine);
    qsizetype from = 0;
    for (const QString &line : lines) {
        from = out.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line + "\nin:\n" + out.join('\n')));
    }
    QCOMPARE(ReadTestFile(server.root() + "/www/site/graphics/planet.gif"), onServer);
}

// --server twice: each server's lines carry its name, each gets its own
// outcome line, and the last line says who got the page; a server that
// fails does not keep the page from the other, and the exit code says
// that not every server got it.
void TestPublishCommand::severalServers_data()
{
    // Only the club's server is faulted; "stopped" makes the test stop it after it has been added.
    QTest::addColumn<QString>("fault");  // of the club's server
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("both fine") << "" << 0 << "Sent to Local and Club.";
    // ADDRESS is replaced with the club fixture's address once it is known.
    QTest::newRow("club stopped") << "stopped" << 1
                                  << "Sent to Local; Club failed: " + LoadStr(9303).arg("ADDRESS");
}

void TestPublishCommand::severalServers()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, lastLine);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    // Both fixtures start in every row, so the stopped club still has a real address stored before
    // stop() is called.
    FtpServerFixture local, club;
    QVERIFY2(local.start(), qPrintable(local.errorString()));
    QVERIFY2(club.start(), qPrintable(club.errorString()));
    QCOMPARE(addLocalServer(home, local), 0);
    QCOMPARE(addLocalServer(home, club, "club", "Club"), 0);
    if (fault == "stopped")
        club.stop();
    const QString document = writeDocument(home, "Planet.GIF", true);

    // Local is named twice to show that a server named again receives the page only once.
    const CliRun run = RunCli({"publish", document, "--server", "Local", "--server", "Club", "--server",
                               "Local", "--no-logo", "--timeout", "5"},
                              home);
    QVERIFY2(run.exitCode == exitCode, run.out + run.err);
    const QStringList out = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.last(), lastLine.replace("ADDRESS", club.address()));
    // Every other line names its server; Local, named twice, got the page once.
    for (const QString &line : out.mid(0, out.size() - 1))
        QVERIFY2(line.startsWith("[Local] ") || line.startsWith("[Club] "), qPrintable(line));
    // Exactly one line says the page was sent to Local, though Local was named twice.
    QCOMPARE(out.count("[Local] sent: MyGarden.html"), 1);
    QVERIFY(out.contains("[Local] address: http://127.0.0.1/~webuser/MyGarden.html"));
    // Local has an outcome line of its own, with 2 of 2 files sent.
    QVERIFY(out.contains("[Local] " + LoadStr(9326).arg(2).arg(2)));
    QVERIFY(!ReadTestFile(local.root() + "/site/MyGarden.html").isEmpty());
    // The page reaches the club's folder only when its server was left running.
    QCOMPARE(QFile::exists(club.root() + "/club/MyGarden.html"), exitCode == 0);
    if (exitCode != 0)
        QVERIFY(out.contains("[Club] " + LoadStr(9327).arg(LoadStr(9303).arg(club.address()))));
}

// QTEST_GUILESS_MAIN supplies main() and runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestPublishCommand)
#include "tst_publishcommand.moc"
