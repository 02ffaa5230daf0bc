// The companion's server and publish commands, run as a program against a
// real FTP server on 127.0.0.1.
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "model/pagestate.h"
#include "model/webchunk.h"
#include "support/ftpserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Result of one run of the program. exitCode stays -1 when the program did not start, did not
// finish in time or did not exit normally, so a comparison with 0, 1 or 2 then fails.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

}  // namespace

// Each slot runs the program named by the VELMORA_CLI environment variable as a separate process.
// init gives every test a new temporary folder for the home folder and the settings file, so no
// test sees servers added by another.
class TestServerCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addListRemove();
    void addFromPreset();
    void addFromAShippedPreset_data();
    void addFromAShippedPreset();
    void refusals_data();
    void refusals();
    void publishUploadsThePage();
    void publishFailsOnWrongPassword();
    void publishToAGitBranch();

private:
    Run cli(const QStringList &args, const QByteArray &input = QByteArray());
    // Only a path: nothing here creates the folder, and addFromAShippedPreset relies on that to
    // see what a new home gets.
    QString home() const { return m_dir->filePath("home"); }
    QString settings() const { return m_dir->filePath("settings.ini"); }
    QString writeDocument();

    // Replaced in init before each test; destroying the old QTemporaryDir removes the previous
    // test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestServerCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Runs the program with args and always appends --home and --settings pointing into the test's
// folder. It writes input to standard input, closes it and waits. If the program does not start in
// 10 s, or does not finish in 60 s, it returns a Run with exitCode -1 and no output.
Run TestServerCommands::cli(const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.start(qEnvironmentVariable("VELMORA_CLI"),
                  args + QStringList{"--home", home(), "--settings", settings()});
    Run run;
    // Returning here leaves run at exitCode -1 with empty out and err.
    if (!process.waitForStarted(10000))
        return run;
    // Closing the channel even when input is empty gives a command that reads standard input an
    // end of file, so it cannot wait forever. With --password-stdin it reads the whole line
    // written here.
    process.write(input);
    process.closeWriteChannel();
    // After kill, the second wait reaps the process so it does not outlive the QProcess.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash the exit code carries no meaning, so -1 is kept; the output is still read.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The first name holds a slash, a backslash and spaces, and its password comes through standard
// input. list prints one tab-separated line per server, in the order added. The third column reads
// "sealed file" when a password is stored and "none" when not.
void TestServerCommands::addListRemove()
{
    const QString password = "sesame street 7";
    Run run = cli({"server", "add", "Home/Site \\ one", "--address", "ftp.example.net:2121", "--directory",
                   "www", "--user", "me", "--password-stdin", "--url", "http://x.example"},
                  password.toUtf8() + "\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(cli({"server", "add", "Backup", "--address", "backup.example.net"}).exitCode, 0);

    run = cli({"server", "list"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("Home/Site \\ one\tftp.example.net:2121\tsealed file\n"
                                     "Backup\tbackup.example.net\tnone\n"));
    // The settings file holds no plain password, only a sealed form carrying the "sb1:" marker.
    const QByteArray stored = ReadTestFile(settings());
    QVERIFY(!stored.contains(password.toUtf8()));
    QVERIFY(stored.contains("sb1:"));

    QCOMPARE(cli({"server", "remove", "Home/Site \\ one"}).exitCode, 0);
    QCOMPARE(cli({"server", "list"}).out, QStringLiteral("Backup\tbackup.example.net\tnone\n"));
    // Removing a name that is already gone exits with 1.
    QCOMPARE(cli({"server", "remove", "Home/Site \\ one"}).exitCode, 1);
}

void TestServerCommands::addFromPreset()
{
    WriteTestFile(home() + "/servers/zz-test.inf",
                  "[Server Options]\nCreateDir=0\n[Server Details]\nName=TestNet\n"
                  "Address=ftp.testnet.example\nDirectory=pub\nURL=http://testnet.example/~%Login%\n");
    QCOMPARE(cli({"server", "add", "Mine", "--isp", "TestNet", "--user", "ann"}).exitCode, 0);
    const QByteArray stored = ReadTestFile(settings());
    QVERIFY(stored.contains("Mine\\Address=ftp.testnet.example"));
    QVERIFY(stored.contains("Mine\\URL=http://testnet.example/~ann"));
    QVERIFY(stored.contains("Mine\\FlatDir=1"));
    QVERIFY(stored.contains("Mine\\ISP=TestNet"));
}

// The presets describe kinds of hosting: the server is the one typed,
// reached by the preset's protocol, with the preset's folder.
void TestServerCommands::addFromAShippedPreset_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("directory");
    QTest::addColumn<QByteArray>("url");
    // Each row pairs the typed address with its stored form. The preset's scheme (ftpes, sftp,
    // file) goes in front, and a port such as :2222 is kept in the address but dropped from the
    // URL. The home-folder row adds ~ann from --user, and the folder row stores an empty directory
    // and URL.
    QTest::newRow("shared hosting") << "Web hosting (FTP with TLS)"
                                    << "ftp.mine.example" << QByteArray("ftpes://ftp.mine.example")
                                    << QByteArray("public_html") << QByteArray("http://ftp.mine.example/");
    QTest::newRow("an SFTP host") << "Web hosting (SFTP)"
                                  << "mine.example:2222" << QByteArray("sftp://mine.example:2222")
                                  << QByteArray("public_html") << QByteArray("http://mine.example/");
    QTest::newRow("a home folder") << "Home folder on a university or company server"
                                   << "login.uni.example" << QByteArray("sftp://login.uni.example")
                                   << QByteArray("public_html")
                                   << QByteArray("http://login.uni.example/~ann/");
    QTest::newRow("a folder here") << "A folder on this computer"
                                   << "/media/stick" << QByteArray("file:///media/stick") << QByteArray()
                                   << QByteArray();
}

void TestServerCommands::addFromAShippedPreset()
{
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, directory);
    QFETCH(QByteArray, url);
    // A new home gets the presets shipped with the program.
    QVERIFY(!QFile::exists(home()));
    // Without --address the add stops with exit 2, and its error names the missing option.
    Run run = cli({"server", "add", "Mine", "--isp", preset, "--user", "ann"});
    QCOMPARE(run.exitCode, 2);  // the server is for the user to name
    QVERIFY2(run.err.contains("--address"), qPrintable(run.err));
    run = cli({"server", "add", "Mine", "--isp", preset, "--user", "ann", "--address", typed});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QByteArray stored = ReadTestFile(settings());
    // Each value is matched together with its newline, so a longer stored value fails. For the
    // folder row this checks that the lines are exactly "Directory=" and "URL=".
    QVERIFY2(stored.contains("Mine\\Address=" + address + "\n"), stored.constData());
    QVERIFY2(stored.contains("Mine\\Directory=" + directory + "\n"), stored.constData());
    QVERIFY2(stored.contains("Mine\\URL=" + url + "\n"), stored.constData());
    QVERIFY(stored.contains("Mine\\FlatDir=0"));
    QVERIFY(stored.contains("Mine\\ISP=" + preset.toUtf8()));
}

void TestServerCommands::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // In this table, exit 2 goes with options used wrongly: no action, a required option missing,
    // or --password on the command line. Exit 1 goes with well-formed options that name something
    // unusable: an empty name, an unknown preset or server, or a branch for an address that is not
    // Git.
    QTest::newRow("no action") << QStringList{"server"} << 2;
    QTest::newRow("add without address") << QStringList{"server", "add", "X"} << 2;
    QTest::newRow("add without a name") << QStringList{"server", "add", "", "--address", "h"} << 1;
    QTest::newRow("password on the command line")
        << QStringList{"server", "add", "X", "--address", "h", "--password", "pw"} << 2;
    QTest::newRow("unknown preset") << QStringList{"server", "add", "X", "--isp", "Nobody"} << 1;
    QTest::newRow("branch of no Git address")
        << QStringList{"server", "add", "X", "--address", "h", "--branch", "gh-pages"} << 1;
    QTest::newRow("publish without server") << QStringList{"publish", "doc.qmp"} << 2;
    QTest::newRow("publish to unknown server") << QStringList{"publish", "doc.qmp", "--server", "None"} << 1;
}

// Every refusal must say why on standard error and must not report a server as added.
void TestServerCommands::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run run = cli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(!run.err.isEmpty());
    QVERIFY(!run.out.contains("Added"));
}

// Saves a document with a title, one heading and one image. The image is named with a backslash,
// graphics\sun.gif, and the file itself is placed under HTMLFiles in the home. button.gif is
// written only when absent, so a second call keeps whatever is there. Returns the document path,
// whose file name holds a space.
QString TestServerCommands::writeDocument()
{
    PageState page;
    page.PageTitle = "Garden";
    auto heading = NewChunk(TBlockKind(3));
    heading->Heading()->Text = "My garden";
    page.BlockList.push_back(std::move(heading));
    auto image = NewChunk(TBlockKind(2));
    image->Image()->FileName = "graphics\\sun.gif";
    page.BlockList.push_back(std::move(image));
    const QString path = home() + "/save/My Garden.qmp";
    QDir().mkpath(home() + "/save");
    WriteDocument(path, page, QString());
    WriteTestFile(home() + "/HTMLFiles/graphics/sun.gif", "GIF89a sun");
    if (!QFile::exists(home() + "/HTMLFiles/graphics/button.gif"))
        WriteTestFile(home() + "/HTMLFiles/graphics/button.gif", "GIF89a logo");
    return path;
}

void TestServerCommands::publishUploadsThePage()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(cli({"server", "add", "Local", "--address", server.address(), "--directory", "site", "--user",
                  server.user(), "--password-stdin"},
                 server.password().toUtf8() + "\n")
                 .exitCode,
             0);
    const QString document = writeDocument();

    // --timeout 5 keeps a stalled transfer well inside cli's 60 s wait.
    const Run run = cli({"publish", document, "--server", "Local", "--timeout", "5"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("sent: graphics/sun.gif"));
    QVERIFY(run.out.contains("status: " + LoadStr(211)));
    // Neither the progress lines nor the status may show the password.
    QVERIFY(!run.out.contains(server.password()));
    // The uploaded page loses the space ("My Garden.qmp" becomes MyGarden.html), while the local
    // copy under HTMLFiles keeps "My Garden.html". The image goes up as graphics/sun.gif, with a
    // forward slash.
    const QByteArray page = ReadTestFile(server.root() + "/site/MyGarden.html");
    QVERIFY(page.contains("My garden"));
    QVERIFY(page.contains("graphics/sun.gif"));
    QCOMPARE(ReadTestFile(server.root() + "/site/graphics/sun.gif"), QByteArray("GIF89a sun"));
    QVERIFY(QFile::exists(server.root() + "/site/graphics/button.gif"));  // the logo
    QVERIFY(QFile::exists(home() + "/HTMLFiles/My Garden.html"));

    // Without the logo its button is not sent.
    QVERIFY(QFile::remove(server.root() + "/site/graphics/button.gif"));
    QCOMPARE(cli({"publish", document, "--server", "Local", "--no-logo"}).exitCode, 0);
    QVERIFY(!QFile::exists(server.root() + "/site/graphics/button.gif"));
}

void TestServerCommands::publishFailsOnWrongPassword()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The add succeeds with the wrong password, since the password is only tried when publishing.
    QCOMPARE(cli({"server", "add", "Local", "--address", server.address(), "--user", server.user(),
                  "--password-stdin"},
                 "wrong\n")
                 .exitCode,
             0);
    const Run run = cli({"publish", writeDocument(), "--server", "Local", "--timeout", "5"});
    // A refused login exits with 1 and prints both a message line and "Upload failed.".
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.contains("message: " + LoadStr(9306)));
    QVERIFY(run.out.contains("Upload failed."));
}

void TestServerCommands::publishToAGitBranch()
{
    const QString bare = m_dir->filePath("site.git");
    QCOMPARE(QProcess::execute("git", {"init", "-q", "--bare", bare}), 0);
    Run run = cli({"server", "add", "Pages", "--address", "git+file://" + bare, "--branch", "live",
                   "--directory", "garden"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(cli({"server", "list"}).out, "Pages\tgit+file://" + bare + "\tnone\tbranch live\n");

    const QString document = writeDocument();
    run = cli({"publish", document, "--server", "Pages"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // Where the host shows the branch is for the user to say.
    QVERIFY2(run.out.contains("address: " + LoadStr(11818)), qPrintable(run.out));
    QProcess git;
    // The branch holds one commit whose subject is "Publish " followed by the page title, and the
    // page sits under the --directory folder garden.
    git.start("git", {"--git-dir", bare, "log", "--format=%s", "live"});
    QVERIFY(git.waitForFinished(10000));
    QCOMPARE(git.readAllStandardOutput(), QByteArray("Publish Garden\n"));
    git.start("git", {"--git-dir", bare, "show", "live:garden/MyGarden.html"});
    QVERIFY(git.waitForFinished(10000));
    QVERIFY(git.readAllStandardOutput().contains("My garden"));
}

QTEST_GUILESS_MAIN(TestServerCommands)
#include "tst_servercommands.moc"
