// The upload engine against a real FTP server on 127.0.0.1, with faults
// injected by the test server where a real server would not fail on cue.
#include "publish/uploadengine.h"
#include "shell/appfolders.h"
#include "shell/stringhelpers.h"
#include "shell/stringtable.h"
#include "support/ftpserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray PageText =
    "<html>\n<head><title>My Page</title></head>\n"
    "<BODY BACKGROUND=\"backgrnd/Waves.JPG\">\n"
    "<img src=\"graphics/photo.gif\">\n"
    "<IMG SRC=\"GRAPHICS/button.gif\">\n"
    "</body>\n</html>\n";

QByteArray binaryBytes(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((i * 31 + 7) % 256);
    return bytes + "\r\n\n\r";  // line ends a text transfer would change
}

// What one run of the engine reported.
struct Run {
    bool finished = false;
    bool succeeded = false;
    UploadEngine::Failure failure = UploadEngine::Failure::None;
    QStringList statuses;
    QStringList messages;
    QList<UploadEngine::FileResult> results;
    qint64 elapsedMs = 0;
    int lastFilesDone = -1;
    int lastFilesTotal = -1;
};

}  // namespace

class TestUploadEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendsPageAndPictures_data();
    void sendsPageAndPictures();
    void flatServerGetsFlattenedCopy();
    void geoCitiesFooterGoesIntoSentCopyOnly();
    void wrongPasswordIsReported();
    void unusableDirectoryStopsBeforeSending_data();
    void unusableDirectoryStopsBeforeSending();
    void droppedConnectionFailsTheUpload_data();
    void droppedConnectionFailsTheUpload();
    void deadServerEndsWithinTimeout_data();
    void deadServerEndsWithinTimeout();
    void cancelDuringConnect();
    void cancelDuringLargeFile();
    void referencesLeavingTheFolderAreNotSent_data();
    void referencesLeavingTheFolderAreNotSent();
    void unsentFilesAreReportedByName();

private:
    UploadJob makeJob(const QString &address, const QString &directory = QString());
    Run run(const UploadJob &job, const std::function<void(UploadEngine &)> &during = {});
    QString pageFile() const { return JoinPathForTest(HTMLFolder(), "My Page.html"); }
    static QString JoinPathForTest(const QString &a, const QString &b) { return a + '/' + b; }

    std::unique_ptr<TempHome> m_home;
    FtpOptions m_options;
};

void TestUploadEngine::init()
{
    m_home = std::make_unique<TempHome>();
    WriteTestFile(pageFile(), PageText);
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(5000));
    WriteTestFile(HTMLFolder() + "/graphics/button.gif", "GIF89a button");
    WriteTestFile(HTMLFolder() + "/backgrnd/Waves.JPG", binaryBytes(800));
    m_options.connectTimeoutSeconds = 3;
    m_options.responseTimeoutSeconds = 3;
    m_options.stallSeconds = 3;
}

void TestUploadEngine::cleanup()
{
    m_home.reset();
}

UploadJob TestUploadEngine::makeJob(const QString &address, const QString &directory)
{
    FtpServerFixture names;  // only for the account's name and password
    UploadJob job;
    job.Server.Name = "Test server";
    job.Server.Address = address;
    job.Server.Directory = directory;
    job.Server.UserName = names.user();
    job.Server.Password = names.password();
    job.Preset = PresetForServer({}, job.Server);
    job.HTMLFolder = HTMLFolder();
    job.PageFile = pageFile();
    job.Resources = {{"graphics/photo.gif", HTMLFolder() + "/graphics/photo.gif"},
                     {"GRAPHICS/button.gif", HTMLFolder() + "/graphics/button.gif"},
                     {"backgrnd/Waves.JPG", HTMLFolder() + "/backgrnd/Waves.JPG"}};
    job.Options = m_options;
    return job;
}

Run TestUploadEngine::run(const UploadJob &job, const std::function<void(UploadEngine &)> &during)
{
    Run result;
    UploadEngine engine(job);
    connect(&engine, &UploadEngine::statusChanged, this, [&](const QString &text) { result.statuses << text; });
    connect(&engine, &UploadEngine::messageRaised, this, [&](const QString &text) { result.messages << text; });
    connect(&engine, &UploadEngine::progressChanged, this, [&](int done, int total, qint64, qint64) {
        result.lastFilesDone = done;
        result.lastFilesTotal = total;
    });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    QElapsedTimer clock;
    clock.start();
    engine.start();
    if (during)
        during(engine);
    result.finished = finished.wait(30000) || finished.count() > 0;
    result.elapsedMs = clock.elapsed();
    QCoreApplication::processEvents();  // the last queued reports
    result.succeeded = engine.uploadSucceeded();
    result.failure = engine.failure();
    result.results = engine.results();
    return result;
}

void TestUploadEngine::sendsPageAndPictures_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("existing");
    QTest::newRow("new directory") << "my site" << false;
    QTest::newRow("existing directory") << "my site" << true;
    QTest::newRow("no directory") << QString() << false;
}

void TestUploadEngine::sendsPageAndPictures()
{
    QFETCH(QString, directory);
    QFETCH(bool, existing);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    if (existing)
        QVERIFY(QDir().mkpath(server.root() + "/my site/graphics"));

    const Run result = run(makeJob(server.address(), directory));
    QVERIFY(result.finished);
    QVERIFY(result.succeeded);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.failure, UploadEngine::Failure::None);

    const QString remote = directory.isEmpty() ? server.root() : server.root() + '/' + directory;
    // The page as text (LF lines stay LF on this server), the pictures
    // byte for byte under lower-case names.
    QCOMPARE(ReadTestFile(remote + "/MyPage.html"), PageText);
    QCOMPARE(ReadTestFile(remote + "/graphics/photo.gif"), binaryBytes(5000));
    QCOMPARE(ReadTestFile(remote + "/graphics/button.gif"), QByteArray("GIF89a button"));
    QCOMPARE(ReadTestFile(remote + "/backgrnd/waves.jpg"), binaryBytes(800));
    QCOMPARE(server.loginCount(), 1);
    QCOMPARE(result.lastFilesDone, 4);
    QCOMPARE(result.lastFilesTotal, 4);
    QCOMPARE(result.statuses.first(), LoadStr(204) + server.address());
    QVERIFY(result.statuses.contains(LoadStr(207)));
    QCOMPARE(result.statuses.last(), LoadStr(211));
    QCOMPARE(ReadTestFile(pageFile()), PageText);
}

void TestUploadEngine::flatServerGetsFlattenedCopy()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(QDir().mkpath(server.root() + "/flat"));
    UploadJob job = makeJob(server.address(), "flat");
    job.Server.FlatDir = true;

    const Run result = run(job);
    QVERIFY(result.succeeded);
    const QByteArray sent = ReadTestFile(server.root() + "/flat/MyPage.html");
    QVERIFY(!sent.isEmpty());
    QVERIFY(!sent.toLower().contains("graphics/"));
    QVERIFY(!sent.toLower().contains("backgrnd/"));
    QVERIFY(sent.contains("<img src=\"photo.gif\">"));
    QCOMPARE(ReadTestFile(server.root() + "/flat/photo.gif"), binaryBytes(5000));
    QCOMPARE(ReadTestFile(server.root() + "/flat/waves.jpg"), binaryBytes(800));
    // No directory was made, and the page's own file is as it was.
    QCOMPARE(QDir(server.root() + "/flat").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(server.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"flat"});
    QCOMPARE(ReadTestFile(pageFile()), PageText);
    QCOMPARE(ReadTestFile(HTMLFolder() + "/My Page.nodir.html"), sent);
}

void TestUploadEngine::geoCitiesFooterGoesIntoSentCopyOnly()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "geo");
    job.Preset.Name = "GeoCities";

    QVERIFY(run(job).succeeded);
    QVERIFY(run(job).succeeded);  // twice: the footer must not pile up
    const QByteArray sent = ReadTestFile(server.root() + "/geo/MyPage.html");
    QCOMPARE(sent.count("This page hosted by"), 1);
    QVERIFY(sent.contains("Free Home Page</a></b></center>\n</body>"));
    QCOMPARE(ReadTestFile(pageFile()), PageText);
    QCOMPARE(server.loginCount(), 2);
}

void TestUploadEngine::wrongPasswordIsReported()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "site");
    job.Server.Password = "not the password";

    const Run result = run(job);
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Login);
    QCOMPARE(result.messages, QStringList{LoadStr(212)});
    QVERIFY(QDir(server.root()).isEmpty());
    for (const QString &text : result.statuses + result.messages)
        QVERIFY(!text.contains(job.Server.Password));
}

void TestUploadEngine::unusableDirectoryStopsBeforeSending_data()
{
    QTest::addColumn<bool>("flat");
    QTest::newRow("neither made nor entered") << false;
    QTest::newRow("flat server, directory missing") << true;
}

void TestUploadEngine::unusableDirectoryStopsBeforeSending()
{
    QFETCH(bool, flat);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A file where the directory should be: it can be neither made nor entered.
    WriteTestFile(server.root() + "/blocked", "a file");
    UploadJob job = makeJob(server.address(), flat ? "missing" : "blocked");
    job.Server.FlatDir = flat;

    const Run result = run(job);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Directory);
    QCOMPARE(result.messages, QStringList{LoadStr(205) + CRLF + LoadStr(206)});
    QCOMPARE(QDir(server.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"blocked"});
    QVERIFY(result.results.isEmpty());
}

void TestUploadEngine::droppedConnectionFailsTheUpload_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("pageFails");
    QTest::newRow("in the page") << "drop:MyPage.html:20000" << true;
    QTest::newRow("in a picture") << "drop:photo.gif:20000" << false;
}

void TestUploadEngine::droppedConnectionFailsTheUpload()
{
    QFETCH(QString, fault);
    QFETCH(bool, pageFails);
    // Files large enough to be cut in the middle.
    QByteArray bigPage = PageText;
    bigPage.insert(bigPage.indexOf("</body>"), QByteArray(400000, 'x') + "\n");
    WriteTestFile(pageFile(), bigPage);
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(400000));
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    const Run result = run(makeJob(server.address(), "site"));
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Transfer);
    // A failed page is reported at once; a failed picture by its result.
    QCOMPARE(result.messages, pageFails ? QStringList{LoadStr(208)} : QStringList());
    if (!pageFails) {
        QCOMPARE(result.results.size(), 4);
        QCOMPARE(result.results.at(1).Reference, QStringLiteral("graphics/photo.gif"));
        QCOMPARE(result.results.at(1).Result, UploadEngine::Outcome::Failed);
        // The connection is gone: the rest fails rather than logging in again.
        QCOMPARE(result.results.at(2).Result, UploadEngine::Outcome::Failed);
        QCOMPARE(server.loginCount(), 1);
    }
    QCOMPARE(ReadTestFile(pageFile()), bigPage);
    QCOMPARE(ReadTestFile(HTMLFolder() + "/graphics/photo.gif"), binaryBytes(400000));
}

void TestUploadEngine::deadServerEndsWithinTimeout_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("nothing listening") << QString();
    QTest::newRow("listening, never answering") << QStringLiteral("silent");
}

void TestUploadEngine::deadServerEndsWithinTimeout()
{
    QFETCH(QString, fault);
    FtpServerFixture server(fault);
    QString address = FtpServerFixture::unusedAddress();
    if (!fault.isEmpty()) {
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        address = server.address();
    }
    const Run result = run(makeJob(address, "site"));
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.messages, QStringList{LoadStr(212)});
    QVERIFY2(result.elapsedMs < 15000, qPrintable(QString::number(result.elapsedMs)));
}

void TestUploadEngine::cancelDuringConnect()
{
    FtpServerFixture server("silent");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    m_options.connectTimeoutSeconds = 60;
    m_options.responseTimeoutSeconds = 60;
    const Run result = run(makeJob(server.address(), "site"), [](UploadEngine &engine) {
        QTest::qWait(300);
        engine.cancel();
    });
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Cancelled);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.statuses.last(), LoadStr(203));
    QVERIFY2(result.elapsedMs < 5000, qPrintable(QString::number(result.elapsedMs)));
}

void TestUploadEngine::cancelDuringLargeFile()
{
    // About 20 s at the server's pace, were it not cancelled.
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(4'000'000));
    FtpServerFixture server("throttle:200000");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    bool midFile = false;
    const Run result = run(makeJob(server.address(), "site"), [&](UploadEngine &engine) {
        qint64 sent = 0;
        connect(&engine, &UploadEngine::progressChanged, &engine,
                [&](int done, int, qint64 bytes, qint64) { if (done == 1) sent = bytes; });
        QTRY_VERIFY_WITH_TIMEOUT(sent > 300000, 15000);
        midFile = true;
        engine.cancel();
    });
    QVERIFY(midFile);
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Cancelled);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.statuses.last(), LoadStr(203));
    QVERIFY2(result.elapsedMs < 12000, qPrintable(QString::number(result.elapsedMs)));
    // Nothing after the cancelled file was sent.
    QVERIFY(!QFile::exists(server.root() + "/site/backgrnd/waves.jpg"));
}

void TestUploadEngine::referencesLeavingTheFolderAreNotSent_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<UploadEngine::Outcome>("outcome");
    QTest::addColumn<QString>("remoteName");
    const QString outside = QStringLiteral("SECRET");  // replaced by the test
    QTest::newRow("plain") << "graphics/Photo.GIF" << QString() << UploadEngine::Outcome::Sent << "graphics/photo.gif";
    QTest::newRow("dot segments inside") << "graphics/./x/../photo.gif" << QString() << UploadEngine::Outcome::Sent << "graphics/photo.gif";
    QTest::newRow("climbing") << "../secret.txt" << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("climbing after a folder") << "graphics/../../secret.txt" << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("backslashes climbing") << "graphics\\..\\..\\secret.txt" << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("absolute") << outside << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("file address") << "file:///" + outside << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("local path outside") << "graphics/photo.gif" << outside << UploadEngine::Outcome::Sent << "graphics/photo.gif";
    QTest::newRow("symbolic link out") << "graphics/link.gif" << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("missing") << "graphics/gone.gif" << QString() << UploadEngine::Outcome::Missing << "graphics/gone.gif";
}

void TestUploadEngine::referencesLeavingTheFolderAreNotSent()
{
    QFETCH(QString, reference);
    QFETCH(QString, localPath);
    QFETCH(UploadEngine::Outcome, outcome);
    QFETCH(QString, remoteName);
    const QString secret = m_home->path("secret.txt");
    WriteTestFile(secret, "private");
    QFile::link(secret, HTMLFolder() + "/graphics/link.gif");
    reference.replace("SECRET", secret);
    localPath.replace("SECRET", secret);

    const UploadEngine::FileResult result =
        UploadEngine::ResolveFile(HTMLFolder(), {reference, localPath}, false);
    QCOMPARE(result.Result, outcome);
    QCOMPARE(result.RemoteName, remoteName);
    if (outcome == UploadEngine::Outcome::Sent)
        QCOMPARE(result.LocalFile, QFileInfo(HTMLFolder() + "/graphics/photo.gif").canonicalFilePath());
    QVERIFY(!result.LocalFile.contains("secret"));
}

void TestUploadEngine::unsentFilesAreReportedByName()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString secret = m_home->path("secret.txt");
    WriteTestFile(secret, "private");
    UploadJob job = makeJob(server.address(), "site");
    job.Resources.prepend({"../secret.txt", secret});
    job.Resources.append({"graphics/gone.gif", HTMLFolder() + "/graphics/gone.gif"});

    QStringList reported;
    UploadEngine engine(job);
    connect(&engine, &UploadEngine::fileFinished, this,
            [&](const QString &name, UploadEngine::Outcome outcome, const QString &) {
                if (outcome != UploadEngine::Outcome::Sent)
                    reported << name;
            });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    QVERIFY(finished.wait(30000));
    QCoreApplication::processEvents();
    QVERIFY(!engine.uploadSucceeded());
    QCOMPARE(reported, (QStringList{"../secret.txt", "graphics/gone.gif"}));
    // The rest went through, and nothing of the user's from outside.
    QVERIFY(QFile::exists(server.root() + "/site/graphics/photo.gif"));
    QVERIFY(QFile::exists(server.root() + "/site/backgrnd/waves.jpg"));
    QVERIFY(!QFile::exists(server.root() + "/secret.txt"));
    QVERIFY(!QFile::exists(server.root() + "/site/secret.txt"));
}

QTEST_GUILESS_MAIN(TestUploadEngine)
#include "tst_uploadengine.moc"
