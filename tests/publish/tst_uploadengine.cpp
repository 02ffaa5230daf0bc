// The upload engine against a real FTP server on 127.0.0.1, with faults
// injected by the test server where a real server would not fail on cue.
#include "base/appfolders.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "publish/curlftpsession.h"
#include "publish/publishmanifest.h"
#include "publish/uploadengine.h"
#include "support/ftpserverfixture.h"
#include "support/picturefixtures.h"
#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Tag and path case is mixed on purpose (BACKGROUND, GRAPHICS/button.gif, Waves.JPG), so the tests
// can check that links reach the server under lower-case names. Lines end in LF only, so a text
// transfer to this server leaves the page byte for byte equal.
const QByteArray PageText = "<html>\n<head><title>My Page</title></head>\n"
                            "<BODY BACKGROUND=\"backgrnd/Waves.JPG\">\n"
                            "<img src=\"graphics/photo.gif\">\n"
                            "<IMG SRC=\"GRAPHICS/button.gif\">\n"
                            "</body>\n</html>\n";

// Builds a fixed byte pattern of `size` bytes plus four line-end bytes. For example,
// binaryBytes(5000) is 5004 bytes long, which is why progressFollowsTheBytes expects a total of
// size + 4.
QByteArray binaryBytes(int size)
{
    QByteArray bytes;
    // 31 is odd, so i * 31 runs through all 256 residues in every 256 steps. For example, i = 0
    // gives 7, i = 1 gives 38 and i = 2 gives 69, so every byte value turns up and nothing looks
    // like text.
    for (int i = 0; i < size; ++i)
        bytes += char((i * 31 + 7) % 256);
    // A binary transfer must keep the trailing CR LF LF CR exactly. A text transfer could rewrite
    // it, so a byte-for-byte compare on the server shows which mode was used.
    return bytes + "\r\n\n\r";  // line ends a text transfer would change
}

// A moment in milliseconds, comparable across threads.
qint64 monotonicMs()
{
    // Reads the monotonic clock in milliseconds. A value taken on the engine's thread (endedAt,
    // through a direct connection) can therefore be subtracted from one taken on the test thread
    // (startedAt, cancelledAt).
    return QDeadlineTimer::current().deadline();
}

// What one run of the engine reported.
struct Run {
    // True only if finished() arrived before run() stopped waiting after 30 s. The fields that
    // follow are read from the engine either way.
    bool finished = false;
    // Copied from uploadSucceeded() after the wait. It is false for a cancel, a failure and any
    // file that was not sent.
    bool succeeded = false;
    UploadEngine::Failure failure = UploadEngine::Failure::None;
    // Status texts in the order they were sent. Tests compare the first one, the last one and
    // whether a given text is among them.
    QStringList statuses;
    // Texts the engine raised for the user. The failure tests expect exactly one, and a cancel
    // expects none.
    QStringList messages;
    QStringList fileNames;  // as reported, one per file
    // The engine's closing summary from outcomeText(), compared whole by
    // outcomeStatesResultAndReason.
    QString outcome;
    // Per-file results in the engine's order. Tests index into them (0 is the first picture, 3 is
    // the page) and check Result, Detail, RemoteName and LocalFile.
    QList<UploadEngine::FileResult> results;
    // Milliseconds from just before start() to finished(), or to the moment the wait gave up if
    // finished() never came.
    qint64 elapsedMs = 0;
    qint64 endedAt = -1;  // monotonicMs() when finished() was sent
    // Left at -1 if no progressChanged arrived. Otherwise these hold the files-done and
    // files-total counts of the last report, 4 and 4 for the standard job.
    int lastFilesDone = -1;
    int lastFilesTotal = -1;
};

// The real session, keeping a record of what the engine asks of it.
class RecordingSession : public FtpSession
{
public:
    // Wraps a real CurlFtpSession built from the options the engine hands over. The call list is
    // held by reference, so it must outlive the session; it is written on the engine's thread and
    // read only after finished().
    RecordingSession(const FtpOptions &options, QStringList &calls) : m_session(options), m_calls(calls) { }

    // Each override records the call before forwarding it. A call that then fails still shows in
    // the list, in the order the engine made it.
    bool connectToHost(const QString &address, const QString &userName, const QString &password) override
    {
        m_calls << "connect " + userName;
        return m_session.connectToHost(address, userName, password);
    }
    bool makeDirectory(const QString &path) override
    {
        m_calls << "mkdir " + path;
        return m_session.makeDirectory(path);
    }
    bool changeDirectory(const QString &path) override
    {
        m_calls << "cd " + path;
        return m_session.changeDirectory(path);
    }
    // The prefix records the transfer mode, so the expected list can show the pictures and
    // manifest going binary and the page going as text.
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override
    {
        m_calls << (binary ? "binary " : "text ") + remoteName;
        return m_session.sendFile(localFile, remoteName, binary);
    }
    bool renameFile(const QString &from, const QString &to) override
    {
        m_calls << "rename " + from + " " + to;
        return m_session.renameFile(from, to);
    }
    bool removeFile(const QString &remoteName) override
    {
        m_calls << "remove " + remoteName;
        return m_session.removeFile(remoteName);
    }
    // An empty path records as "list " with a trailing space. That is how the expected list tells
    // a listing of the current folder from one of a subfolder.
    bool listDirectory(const QString &path, QList<RemoteEntry> &entries) override
    {
        m_calls << "list " + path;
        return m_session.listDirectory(path, entries);
    }
    bool receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes) override
    {
        m_calls << "get " + remoteName;
        return m_session.receiveFile(remoteName, data, maxBytes);
    }
    // Records "disconnect" only while connected. The single trailing entry in the expected list
    // therefore means the connection was still open at the end, and a second disconnect leaves no
    // trace.
    void disconnect() override
    {
        if (m_session.isConnected())
            m_calls << "disconnect";
        m_session.disconnect();
    }
    // Cancel, the state queries and the error handling pass straight through unrecorded, so they
    // never appear in the call list.
    void cancel() override { m_session.cancel(); }
    bool isConnected() const override { return m_session.isConnected(); }
    int error() const override { return m_session.error(); }
    QString errorText() const override { return m_session.errorText(); }
    void clearError() override { m_session.clearError(); }
    void setProgressHandler(ProgressHandler handler) override { m_session.setProgressHandler(handler); }

private:
    CurlFtpSession m_session;
    QStringList &m_calls;
};

}  // namespace

// QtTest calls init() before and cleanup() after every test function and every data row. Each row
// therefore starts with fresh local files and default time-outs.
class TestUploadEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendsPageAndPictures_data();
    void sendsPageAndPictures();
    void photosGoWithoutPersonalData_data();
    void photosGoWithoutPersonalData();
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
    void cancelEndsTheRunAtOnce_data();
    void cancelEndsTheRunAtOnce();
    void manySmallFilesDoNotStall();
    void serverWithoutLoginLogsInAsAnonymous();
    void unreadablePasswordStopsBeforeConnecting_data();
    void unreadablePasswordStopsBeforeConnecting();
    void outcomeStatesResultAndReason_data();
    void outcomeStatesResultAndReason();
    void filesAreNamedAsOnTheServer_data();
    void filesAreNamedAsOnTheServer();
    void givenSessionCarriesTheUpload();
    void referencesLeavingTheFolderAreNotSent_data();
    void referencesLeavingTheFolderAreNotSent();
    void pictureInAnotherLetterCaseIsSentUnderItsLink();
    void unsentFilesAreReportedByName();
    void eachFaultNamesItsCause_data();
    void eachFaultNamesItsCause();
    void progressFollowsTheBytes();
    void temporaryFolderOnlyWhenNeeded_data();
    void temporaryFolderOnlyWhenNeeded();
    void failureOrCancelLeavesTheOldPageWhole_data();
    void failureOrCancelLeavesTheOldPageWhole();
    void serverThatWillNotReplaceGetsRemoveThenRename();
    void leftoversOfAStoppedUploadAreRemoved();
    void nestedFoldersAreMade_data();
    void nestedFoldersAreMade();
    void secondPublishSendsOnlyWhatChanged_data();
    void secondPublishSendsOnlyWhatChanged();
    void dryRunSaysWhatWouldHappen_data();
    void dryRunSaysWhatWouldHappen();

private:
    // Fills in a job for the standard page and its three pictures. The time-outs come from
    // m_options as they stand at the moment of the call.
    UploadJob makeJob(const QString &address, const QString &directory = QString());
    // Runs one upload to its end and gathers everything the engine reported. `during` runs on the
    // test thread after start(), for cancels and waits.
    Run run(const UploadJob &job, const std::function<void(UploadEngine &)> &during = {});
    // The local name has a space ("My Page.html"). The tests expect it on the server as
    // "MyPage.html".
    QString pageFile() const { return JoinPathForTest(HTMLFolder(), "My Page.html"); }
    // Plain concatenation with one slash, with no cleaning of the path.
    static QString JoinPathForTest(const QString &a, const QString &b) { return a + '/' + b; }

    // Made anew in init() and dropped in cleanup(). HTMLFolder() and the files below it are used
    // only while it exists.
    std::unique_ptr<TempHome> m_home;
    // Copied into every job by makeJob(), so a test that needs longer time-outs must change it
    // before calling makeJob(), as cancelDuringConnect does.
    FtpOptions m_options;
};

void TestUploadEngine::init()
{
    // The temporary home comes first: every file written below is placed under HTMLFolder().
    m_home = std::make_unique<TempHome>();
    WriteTestFile(pageFile(), PageText);
    // photo.gif is 5004 bytes of binary pattern, large enough for progress and dropped-connection
    // faults to bite.
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(5000));
    WriteTestFile(HTMLFolder() + "/graphics/button.gif", "GIF89a button");
    // Upper case on disk. The tests expect it on the server as backgrnd/waves.jpg.
    WriteTestFile(HTMLFolder() + "/backgrnd/Waves.JPG", binaryBytes(800));
    // Three-second limits keep the failing rows short. deadServerEndsWithinTimeout bounds the run
    // at 15 s on the strength of them.
    m_options.connectTimeoutSeconds = 3;
    m_options.responseTimeoutSeconds = 3;
    m_options.stallSeconds = 3;
}

void TestUploadEngine::cleanup()
{
    // Removing the temporary home after each row lets the next init() start from an empty one.
    m_home.reset();
}

UploadJob TestUploadEngine::makeJob(const QString &address, const QString &directory)
{
    // This fixture is never started: it only supplies the account name and password. The servers
    // started in each test accept them, as the rows that succeed show.
    FtpServerFixture names;  // only for the account's name and password
    UploadJob job;
    job.Server.Name = "Test server";
    job.Server.Address = address;
    job.Server.Directory = directory;
    job.Server.UserName = names.user();
    job.Server.Password = names.password();
    // The preset is derived from the server with an empty first argument. Tests then change
    // Preset.Name or Preset.Login where they need a provider's behaviour.
    job.Preset = PresetForServer({}, job.Server);
    job.HTMLFolder = HTMLFolder();
    job.PageFile = pageFile();
    // Each entry pairs the reference as the page writes it with the local file.
    // GRAPHICS/button.gif keeps its upper-case link but points to the lower-case file on disk. The
    // order here is the order the pictures go, ahead of the page.
    job.Resources = {{"graphics/photo.gif", HTMLFolder() + "/graphics/photo.gif"},
                     {"GRAPHICS/button.gif", HTMLFolder() + "/graphics/button.gif"},
                     {"backgrnd/Waves.JPG", HTMLFolder() + "/backgrnd/Waves.JPG"}};
    // Copied by value, so changing m_options after this call does not reach the job.
    job.Options = m_options;
    return job;
}

Run TestUploadEngine::run(const UploadJob &job, const std::function<void(UploadEngine &)> &during)
{
    Run result;
    // Receives the reports; it goes after the engine, and with it whatever
    // the engine's thread still queued for this call.
    QObject reports;
    UploadEngine engine(job);
    connect(&engine, &UploadEngine::statusChanged, &reports,
            [&](const QString &text) { result.statuses << text; });
    connect(&engine, &UploadEngine::messageRaised, &reports,
            [&](const QString &text) { result.messages << text; });
    // Keeps only the reported name, in the order files finished. The outcome and detail are read
    // later from results().
    connect(&engine, &UploadEngine::fileFinished, &reports,
            [&](const QString &name, UploadEngine::Outcome, const QString &) { result.fileNames << name; });
    // Only the two counts are kept. The byte figures are ignored here; tests that follow bytes
    // connect to the engine themselves.
    connect(&engine, &UploadEngine::progressChanged, &reports, [&](int done, int total, qint64, qint64) {
        result.lastFilesDone = done;
        result.lastFilesTotal = total;
    });
    // Before the spy: the moment is taken as the signal goes out.
    connect(
        &engine, &UploadEngine::finished, &engine, [&result] { result.endedAt = monotonicMs(); },
        Qt::DirectConnection);
    QSignalSpy finished(&engine, &UploadEngine::finished);
    // Taken just before start(), so elapsedMs includes connecting and logging in.
    const qint64 startedAt = monotonicMs();
    engine.start();
    // `during` may spin the event loop with qWait or QTRY, which also delivers the queued reports
    // above while it waits.
    if (during)
        during(engine);
    // 30000 ms is a ceiling for the wait. A run that hits it leaves finished false, and the test's
    // QVERIFY(result.finished) reports the failure.
    result.finished = WaitForSignal(finished, 30000);
    // For example, startedAt 1000 and endedAt 4200 give 3200 ms. With no finished(), the figure
    // runs to now instead, so a failing bound still prints a number.
    result.elapsedMs = (result.finished ? result.endedAt : monotonicMs()) - startedAt;
    QCoreApplication::processEvents();  // the last queued reports
    // These getters are read only after finished() and the final processEvents(), so they describe
    // the completed run.
    result.succeeded = engine.uploadSucceeded();
    result.failure = engine.failure();
    result.results = engine.results();
    result.outcome = engine.outcomeText();
    return result;
}

void TestUploadEngine::sendsPageAndPictures_data()
{
    // A null directory means files go straight into the login folder, which is what `remote` works
    // out below.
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
    // Pre-makes "my site/graphics", so the engine meets folders that already exist and must use
    // them rather than fail on making them.
    if (existing)
        QVERIFY(QDir().mkpath(server.root() + "/my site/graphics"));

    const Run result = run(makeJob(server.address(), directory));
    QVERIFY(result.finished);
    QVERIFY(result.succeeded);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.failure, UploadEngine::Failure::None);

    // Where the files should land: the server root when no directory is given, otherwise the named
    // folder below it.
    const QString remote = directory.isEmpty() ? server.root() : server.root() + '/' + directory;
    // The page as text (LF lines stay LF on this server), the pictures
    // byte for byte under lower-case names.
    QCOMPARE(ReadTestFile(remote + "/MyPage.html"), PageText);
    QCOMPARE(ReadTestFile(remote + "/graphics/photo.gif"), binaryBytes(5000));
    QCOMPARE(ReadTestFile(remote + "/graphics/button.gif"), QByteArray("GIF89a button"));
    // The disk holds Waves.JPG, but the server receives the lower-case name.
    QCOMPARE(ReadTestFile(remote + "/backgrnd/waves.jpg"), binaryBytes(800));
    // One login carries the whole upload of four files.
    QCOMPARE(server.loginCount(), 1);
    // Three pictures plus the page make four. The last progress report must show all of them done.
    QCOMPARE(result.lastFilesDone, 4);
    QCOMPARE(result.lastFilesTotal, 4);
    // The first status is the string-table text followed directly by the server's address. The
    // last is the completion text, checked on the next lines.
    QCOMPARE(result.statuses.first(), LoadStr(204) + server.address());
    QVERIFY(result.statuses.contains(LoadStr(207)));
    QCOMPARE(result.statuses.last(), LoadStr(211));
    // Sending must not change the user's own page on disk.
    QCOMPARE(ReadTestFile(pageFile()), PageText);
}

void TestUploadEngine::photosGoWithoutPersonalData_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("removed") << true;
    QTest::newRow("kept by the setting") << false;
}

// Sends a tagged JPEG alongside the standard files, with the personal-data setting on or off, and
// checks both the tags that go and those that stay.
void TestUploadEngine::photosGoWithoutPersonalData()
{
    QFETCH(bool, remove);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString local = HTMLFolder() + "/graphics/beach.jpg";
    const QByteArray photo = PhoneTagged(EncodedPicture(PhotoPicture(QSize(64, 48)), "jpeg"), 1);
    WriteTestFile(local, photo);
    UploadJob job = makeJob(server.address(), "site");
    job.Resources << UploadFile{"graphics/beach.jpg", local};
    job.RemovePersonalData = remove;

    Run result = run(job);
    QVERIFY(result.succeeded);
    const QString sent = server.root() + "/site/graphics/beach.jpg";
    const QStringList keys = ExifKeys(sent);
    QCOMPARE(keys.contains("Exif.GPSInfo.GPSLatitude"), !remove);
    QCOMPARE(keys.contains("Exif.Photo.BodySerialNumber"), !remove);
    QVERIFY(keys.contains("Exif.Image.Copyright"));
    // Stripping tags must not change the pixels: the picture on the server decodes equal to the
    // local one.
    QCOMPARE(QImage(sent), QImage(local));
    // The stripped copy is made apart from the user's file, which keeps its tags.
    QCOMPARE(ReadTestFile(local), photo);

    // The copy comes out the same each time: a second upload finds it there.
    result = run(job);
    QVERIFY(result.succeeded);
    // Looks up the beach photo's result in the second run by its remote name.
    const auto beach = std::find_if(result.results.cbegin(), result.results.cend(),
                                    [](const UploadEngine::FileResult &file) {
                                        return file.RemoteName == QLatin1String("graphics/beach.jpg");
                                    });
    QVERIFY(beach != result.results.cend());
    // Unchanged shows that the stripped copy made on the second run matches what the first run
    // sent. A copy that differed from run to run would be sent again.
    QCOMPARE(beach->Result, UploadEngine::Outcome::Unchanged);
    // The result names the user's own file, not the temporary stripped copy.
    QCOMPARE(beach->LocalFile, local);
}

void TestUploadEngine::flatServerGetsFlattenedCopy()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The folder is made beforehand: a flat server's directory is entered but never made, as the
    // flat row of unusableDirectoryStopsBeforeSending shows.
    QVERIFY(QDir().mkpath(server.root() + "/flat"));
    UploadJob job = makeJob(server.address(), "flat");
    job.Server.FlatDir = true;

    const Run result = run(job);
    QVERIFY(result.succeeded);
    const QByteArray sent = ReadTestFile(server.root() + "/flat/MyPage.html");
    QVERIFY(!sent.isEmpty());
    // Lower-casing catches both GRAPHICS/ and graphics/. No folder prefix of any case may survive
    // in the sent page.
    QVERIFY(!sent.toLower().contains("graphics/"));
    QVERIFY(!sent.toLower().contains("backgrnd/"));
    // The link keeps the page's own tag text and loses only its folder.
    QVERIFY(sent.contains("<img src=\"photo.gif\">"));
    QCOMPARE(ReadTestFile(server.root() + "/flat/photo.gif"), binaryBytes(5000));
    // Pictures land side by side in the one folder, still under lower-case names.
    QCOMPARE(ReadTestFile(server.root() + "/flat/waves.jpg"), binaryBytes(800));
    // No directory was made, and the page's own file is as it was.
    QCOMPARE(QDir(server.root() + "/flat").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(server.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"flat"});
    QCOMPARE(ReadTestFile(pageFile()), PageText);
    // The flattened page is also kept beside the original as "My Page.nodir.html", byte-equal to
    // what was sent.
    QCOMPARE(ReadTestFile(HTMLFolder() + "/My Page.nodir.html"), sent);
}

void TestUploadEngine::geoCitiesFooterGoesIntoSentCopyOnly()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "geo");
    // Only the preset's name is changed, which makes the engine add the provider's footer to the
    // copy it sends.
    job.Preset.Name = "GeoCities";

    QVERIFY(run(job).succeeded);
    QVERIFY(run(job).succeeded);  // twice: the footer must not pile up
    const QByteArray sent = ReadTestFile(server.root() + "/geo/MyPage.html");
    // Exactly one footer after two publishes: the footer is added to a fresh copy of the local
    // page each time, never to a page that already has one.
    QCOMPARE(sent.count("This page hosted by"), 1);
    // The footer sits right before </body>.
    QVERIFY(sent.contains("Free Home Page</a></b></center>\n</body>"));
    QCOMPARE(ReadTestFile(pageFile()), PageText);
    // Two runs, one login each.
    QCOMPARE(server.loginCount(), 2);
}

void TestUploadEngine::wrongPasswordIsReported()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "site");
    // Any password other than the account's makes the login fail.
    job.Server.Password = "not the password";

    const Run result = run(job);
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Login);
    // Exactly one message. Its first line is the cause; a server reply may follow on further
    // lines.
    QCOMPARE(result.messages.size(), 1);
    QCOMPARE(result.messages.first().section('\n', 0, 0), LoadStr(9306));
    // Nothing was made on the server, so no folder is made or entered before the login succeeds.
    QVERIFY(QDir(server.root()).isEmpty());
    // The wrong password never shows in any status or message text.
    for (const QString &text : result.statuses + result.messages)
        QVERIFY(!text.contains(job.Server.Password));
}

void TestUploadEngine::unusableDirectoryStopsBeforeSending_data()
{
    QTest::addColumn<bool>("flat");
    QTest::newRow("neither made nor entered") << false;
    QTest::newRow("flat server, directory missing") << true;
}

// Either way the engine stops after choosing the folder, before a single file goes.
void TestUploadEngine::unusableDirectoryStopsBeforeSending()
{
    QFETCH(bool, flat);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A file where the directory should be: it can be neither made nor entered.
    WriteTestFile(server.root() + "/blocked", "a file");
    // The flat row names a directory that does not exist. On a flat server it is entered but never
    // made, so it fails like the blocked one.
    UploadJob job = makeJob(server.address(), flat ? "missing" : "blocked");
    job.Server.FlatDir = flat;

    const Run result = run(job);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Directory);
    QCOMPARE(result.messages.size(), 1);
    // The cause names the directory the job asked for, filled into the string-table text.
    QCOMPARE(result.messages.first().section('\n', 0, 0), LoadStr(10603).arg(job.Server.Directory));
    // The root holds only "blocked", so no folder or partial file was made anywhere.
    QCOMPARE(QDir(server.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"blocked"});
    // No file was resolved or sent, so no per-file result exists.
    QVERIFY(result.results.isEmpty());
}

void TestUploadEngine::droppedConnectionFailsTheUpload_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("pageFails");
    // Each fault names the temporary file in whose transfer the server drops the connection: the
    // page's in one row, the photo's in the other.
    QTest::newRow("in the page") << "drop:MyPage.html.velmora-part:20000" << true;
    QTest::newRow("in a picture") << "drop:photo.gif.velmora-part:20000" << false;
}

void TestUploadEngine::droppedConnectionFailsTheUpload()
{
    QFETCH(QString, fault);
    QFETCH(bool, pageFails);
    // Files large enough to be cut in the middle.
    QByteArray bigPage = PageText;
    // About 400 000 'x' bytes go in before </body>, so the page is large enough for the drop to
    // land mid-transfer.
    bigPage.insert(bigPage.indexOf("</body>"), QByteArray(400000, 'x') + "\n");
    WriteTestFile(pageFile(), bigPage);
    // The photo grows to 400 004 bytes for the same reason.
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(400000));
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    const Run result = run(makeJob(server.address(), "site"));
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Transfer);
    // The first file that did not arrive is reported at once, with the
    // cause (the page held back for a picture adds nothing).
    QCOMPARE(result.messages, QStringList{LoadStr(9307).arg(server.address())});
    // When the photo is cut, it is the first result. The results after it fail too, without a new
    // login, and the page at index 3 carries the held-back detail text.
    if (!pageFails) {
        QCOMPARE(result.results.size(), 4);
        QCOMPARE(result.results.at(0).Reference, QStringLiteral("graphics/photo.gif"));
        QCOMPARE(result.results.at(0).Result, UploadEngine::Outcome::Failed);
        // The connection is gone: the rest fails rather than logging in
        // again, and the page is held back.
        QCOMPARE(result.results.at(1).Result, UploadEngine::Outcome::Failed);
        QCOMPARE(result.results.at(3).Result, UploadEngine::Outcome::Failed);
        QCOMPARE(result.results.at(3).Detail, LoadStr(10507));
    }
    // One login for the upload, one to remove what arrived of the file.
    QCOMPARE(server.loginCount(), 2);
    // Both local files are left as they were.
    QCOMPARE(ReadTestFile(pageFile()), bigPage);
    QCOMPARE(ReadTestFile(HTMLFolder() + "/graphics/photo.gif"), binaryBytes(400000));
}

void TestUploadEngine::deadServerEndsWithinTimeout_data()
{
    QTest::addColumn<QString>("fault");
    // The empty row never starts the fixture and connects to an address nothing listens on.
    // "silent" accepts the connection but never greets.
    QTest::newRow("nothing listening") << QString();
    QTest::newRow("listening, never answering") << QStringLiteral("silent");
}

void TestUploadEngine::deadServerEndsWithinTimeout()
{
    QFETCH(QString, fault);
    FtpServerFixture server(fault);
    // Used only by the empty row. The other row swaps in the started server's address.
    QString address = FtpServerFixture::unusedAddress();
    if (!fault.isEmpty()) {
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        address = server.address();
    }
    const Run result = run(makeJob(address, "site"));
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    // A refused connection and a server that never answers give two different string-table causes,
    // each naming the address.
    QCOMPARE(result.messages,
             QStringList{fault.isEmpty() ? LoadStr(9303).arg(address) : LoadStr(9305).arg(address)});
    // With the three-second limits from init(), 15 s is ample. A run hanging on its own would
    // exceed it.
    QVERIFY2(result.elapsedMs < 15000, qPrintable(QString::number(result.elapsedMs)));
}

void TestUploadEngine::cancelDuringConnect()
{
    FtpServerFixture server("silent");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Both limits go to 60 s before makeJob() copies them, so only the cancel can end the run
    // within the 5 s bound.
    m_options.connectTimeoutSeconds = 60;
    m_options.responseTimeoutSeconds = 60;
    const Run result = run(makeJob(server.address(), "site"), [](UploadEngine &engine) {
        // 300 ms on the test thread: the engine is by then waiting on a server that never greets.
        QTest::qWait(300);
        engine.cancel();
    });
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Cancelled);
    // A cancel raises no message. It ends with the cancel status as the last one.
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
    // Set only after the wait succeeds. A failing QTRY returns from the lambda early and leaves it
    // false, which QVERIFY(midFile) then reports.
    bool midFile = false;
    const Run result = run(makeJob(server.address(), "site"), [&](UploadEngine &engine) {
        qint64 sent = 0;
        const auto watch = connect(&engine, &UploadEngine::progressChanged, &engine,
                                   [&](int done, int, qint64 bytes, qint64) {
                                       if (done == 1)
                                           sent = bytes;
                                   });
        // The photo is the first file, so while its bytes flow the files-done count is 0, and
        // `bytes` is taken as the amount sent so far.
        connect(&engine, &UploadEngine::progressChanged, &engine, [&](int done, int, qint64 bytes, qint64) {
            if (done == 0)
                sent = bytes;
        });
        // Polls for up to 15 s while spinning the event loop, so the queued reports arrive. 300
        // 000 bytes places the cancel in the middle of the photo.
        QTRY_VERIFY_WITH_TIMEOUT(sent > 300000, 15000);
        disconnect(watch);
        midFile = true;
        engine.cancel();
    });
    QVERIFY(midFile);
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Cancelled);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.statuses.last(), LoadStr(203));
    // 12 s is well short of the roughly 20 s a full transfer would take, so the cancel cut it
    // short.
    QVERIFY2(result.elapsedMs < 12000, qPrintable(QString::number(result.elapsedMs)));
    // Nothing after the cancelled file was sent, and nothing of it stayed.
    QVERIFY(!QFile::exists(server.root() + "/site/backgrnd/waves.jpg"));
    QVERIFY(!QFile::exists(server.root() + "/site/MyPage.html"));
    // The graphics folder holds no file at all: the partial temporary file was removed and never
    // renamed into place.
    QCOMPARE(QDir(server.root() + "/site/graphics").entryList(QDir::Files), QStringList());
}

void TestUploadEngine::referencesLeavingTheFolderAreNotSent_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<UploadEngine::Outcome>("outcome");
    QTest::addColumn<QString>("remoteName");
    // Stands in for the absolute path of a file outside the HTML folder. It is swapped in once the
    // home directory exists.
    const QString outside = QStringLiteral("SECRET");  // replaced by the test
    // A mixed-case reference resolves to the lower-case remote name.
    QTest::newRow("plain") << "graphics/Photo.GIF" << QString() << UploadEngine::Outcome::Sent
                           << "graphics/photo.gif";
    // Dot segments that stay inside the folder are folded away: graphics/./x/../photo.gif becomes
    // graphics/photo.gif.
    QTest::newRow("dot segments inside")
        << "graphics/./x/../photo.gif" << QString() << UploadEngine::Outcome::Sent << "graphics/photo.gif";
    QTest::newRow("climbing") << "../secret.txt" << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("climbing after a folder")
        << "graphics/../../secret.txt" << QString() << UploadEngine::Outcome::Outside << QString();
    // Backslashes count as separators, so this climbs two levels just like the slash form.
    QTest::newRow("backslashes climbing")
        << "graphics\\..\\..\\secret.txt" << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("absolute") << outside << QString() << UploadEngine::Outcome::Outside << QString();
    QTest::newRow("file address") << "file:///" + outside << QString() << UploadEngine::Outcome::Outside
                                  << QString();
    // The reference lies inside the folder while the given local path points outside. The file is
    // resolved from the HTML folder, and the outside path is not used.
    QTest::newRow("local path outside")
        << "graphics/photo.gif" << outside << UploadEngine::Outcome::Sent << "graphics/photo.gif";
    // A link inside the folder that leads to the outside file counts as Outside.
    QTest::newRow("symbolic link out")
        << "graphics/link.gif" << QString() << UploadEngine::Outcome::Outside << QString();
    // A missing file keeps its remote name, so it can be reported by that name.
    QTest::newRow("missing") << "graphics/gone.gif" << QString() << UploadEngine::Outcome::Missing
                             << "graphics/gone.gif";
}

void TestUploadEngine::referencesLeavingTheFolderAreNotSent()
{
    QFETCH(QString, reference);
    QFETCH(QString, localPath);
    QFETCH(UploadEngine::Outcome, outcome);
    QFETCH(QString, remoteName);
    // The secret file sits in the temporary home, outside HTMLFolder().
    const QString secret = m_home->path("secret.txt");
    WriteTestFile(secret, "private");
    // Makes graphics/link.gif point at the secret file for the "symbolic link out" row.
    QFile::link(secret, HTMLFolder() + "/graphics/link.gif");
    reference.replace("SECRET", secret);
    localPath.replace("SECRET", secret);

    // Resolves one reference with no server involved, checking the case directly.
    const UploadEngine::FileResult result
        = UploadEngine::ResolveFile(HTMLFolder(), {reference, localPath}, false);
    QCOMPARE(result.Result, outcome);
    QCOMPARE(result.RemoteName, remoteName);
    if (outcome == UploadEngine::Outcome::Sent)
        QCOMPARE(result.LocalFile, QFileInfo(HTMLFolder() + "/graphics/photo.gif").canonicalFilePath());
    // No row may resolve to the secret file, including the one whose local path names it.
    QVERIFY(!result.LocalFile.contains("secret"));
}

// The page writes backgrnd/waves.jpg and the disk holds only Waves.JPG:
// that file goes to the server under the name the page writes.
void TestUploadEngine::pictureInAnotherLetterCaseIsSentUnderItsLink()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "site");
    // The link is written in lower case with no local path given. Only Waves.JPG exists on disk.
    job.Resources = {{"backgrnd/waves.jpg", QString()}};
    // Shows that no file with the link's exact case exists, so the match must ignore case.
    QVERIFY(!QFile::exists(HTMLFolder() + "/backgrnd/waves.jpg"));

    const Run result = run(job);
    QVERIFY(result.finished);
    QVERIFY2(result.succeeded, qPrintable(result.outcome));
    // The picture is reported under its link, before the page.
    QCOMPARE(result.fileNames, (QStringList{"backgrnd/waves.jpg", "MyPage.html"}));
    // The result points at the file as it is really named on disk.
    QCOMPARE(result.results.at(0).LocalFile,
             QFileInfo(HTMLFolder() + "/backgrnd/Waves.JPG").canonicalFilePath());
    // Only one file lands in backgrnd, named as the page writes it.
    QCOMPARE(QDir(server.root() + "/site/backgrnd").entryList(QDir::Files), QStringList{"waves.jpg"});
    QCOMPARE(ReadTestFile(server.root() + "/site/backgrnd/waves.jpg"), binaryBytes(800));
}

void TestUploadEngine::unsentFilesAreReportedByName()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString secret = m_home->path("secret.txt");
    WriteTestFile(secret, "private");
    UploadJob job = makeJob(server.address(), "site");
    // Outside the folder, placed first. It has a real local file, yet it must not be sent.
    job.Resources.prepend({"../secret.txt", secret});
    // Absent on disk, placed last.
    job.Resources.append({"graphics/gone.gif", HTMLFolder() + "/graphics/gone.gif"});

    QStringList reported;
    UploadEngine engine(job);
    // Connected in the context of the test object, so the lambda runs on the test thread while
    // WaitForSignal waits.
    connect(&engine, &UploadEngine::fileFinished, this,
            [&](const QString &name, UploadEngine::Outcome outcome, const QString &) {
                // Keeps only the files that did not go.
                if (outcome != UploadEngine::Outcome::Sent)
                    reported << name;
            });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    QVERIFY(WaitForSignal(finished, 30000));
    // Drains the reports still queued when finished() arrived.
    QCoreApplication::processEvents();
    // Two unsent files make the upload count as not succeeded, though the rest went.
    QVERIFY(!engine.uploadSucceeded());
    // Reported in job order, each under the reference the page wrote.
    QCOMPARE(reported, (QStringList{"../secret.txt", "graphics/gone.gif"}));
    // The rest went through, and nothing of the user's from outside.
    QVERIFY(QFile::exists(server.root() + "/site/graphics/photo.gif"));
    QVERIFY(QFile::exists(server.root() + "/site/backgrnd/waves.jpg"));
    QVERIFY(!QFile::exists(server.root() + "/secret.txt"));
    QVERIFY(!QFile::exists(server.root() + "/site/secret.txt"));
}

void TestUploadEngine::cancelEndsTheRunAtOnce_data()
{
    QTest::addColumn<QString>("fault");
    // Each row stalls the run at a different step. The row names say which step: connecting,
    // logging in, making the folder, sending, after a file and quitting.
    QTest::newRow("connecting") << "unreachable";
    QTest::newRow("logging in") << "mute:PASS";
    QTest::newRow("making the directory") << "mute:MKD";
    QTest::newRow("during a file") << "throttle:200000";
    QTest::newRow("after a file's data, no reply") << "mute-after:photo.gif.velmora-part";
    QTest::newRow("saying goodbye") << "mute:QUIT";
}

void TestUploadEngine::cancelEndsTheRunAtOnce()
{
    QFETCH(QString, fault);
    // Time-outs far beyond the bound: only the cancel can end the run in time.
    m_options.connectTimeoutSeconds = 60;
    m_options.responseTimeoutSeconds = 60;
    m_options.stallSeconds = 60;
    // A 4 000 004-byte photo keeps the throttled row busy long enough to be cancelled mid-file.
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(4'000'000));
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    qint64 cancelledAt = -1;
    const Run result = run(makeJob(server.address(), "site"), [&](UploadEngine &engine) {
        // Wait for the moment: the server has gone quiet, the picture is
        // under way, or the connection attempt hangs.
        if (fault.startsWith("mute")) {
            // Waits until the server has gone quiet at its chosen command.
            QTRY_VERIFY_WITH_TIMEOUT(server.muted(), 15000);
        } else if (fault.startsWith("throttle")) {
            qint64 sent = 0;
            const auto watch = connect(&engine, &UploadEngine::progressChanged, &engine,
                                       [&](int done, int, qint64 bytes, qint64) {
                                           if (done == 1)
                                               sent = bytes;
                                       });
            // While the photo goes, the done count is 0, so its byte figure is taken as the amount
            // sent.
            connect(&engine, &UploadEngine::progressChanged, &engine,
                    [&](int done, int, qint64 bytes, qint64) {
                        if (done == 0)
                            sent = bytes;
                    });
            QTRY_VERIFY_WITH_TIMEOUT(sent > 300000, 15000);
            disconnect(watch);
        }
        // Lets the engine settle into the stalled step before the cancel. For the rows that
        // neither mute nor throttle, this is the only wait.
        QTest::qWait(300);
        // Taken on the test thread just before cancel(). It is compared with endedAt, which the
        // engine's thread takes from the same clock.
        cancelledAt = monotonicMs();
        engine.cancel();
    });
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Cancelled);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.statuses.last(), LoadStr(203));
    QVERIFY(cancelledAt >= 0);
    // Measured from the cancel, not from the start, so the waits above don't count. For example,
    // cancelled at 10 000 and ended at 10 400 gives 400 ms, under the 3000 ms bound and far below
    // the 60 s limits.
    const qint64 cancelToEnd = result.endedAt - cancelledAt;
    QVERIFY2(cancelToEnd < 3000, qPrintable(QString::number(cancelToEnd)));
}

void TestUploadEngine::manySmallFilesDoNotStall()
{
    // Each small file takes milliseconds here; a stall is a second of
    // nothing before a file's data connection. It comes when the reply to
    // EPSV is there by the time curl first looks for it, which only timing
    // decides: enough files make some of them meet it.
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "many");
    // 300 pictures of 20 484 bytes each, so many data connections are opened in a row.
    for (int i = 0; i < 300; ++i) {
        const QString reference = QStringLiteral("graphics/s%1.gif").arg(i);
        WriteTestFile(HTMLFolder() + '/' + reference, binaryBytes(20 * 1024));
        job.Resources << UploadFile{reference, HTMLFolder() + '/' + reference};
    }
    UploadEngine engine(job);
    QElapsedTimer clock;
    QList<qint64> ends;  // written on the engine's thread, read once it is done
    // A direct connection stamps each file's end on the engine's thread as it happens, with no
    // delay from the test thread's event loop.
    connect(
        &engine, &UploadEngine::fileFinished, &engine, [&] { ends << clock.elapsed(); },
        Qt::DirectConnection);
    QSignalSpy finished(&engine, &UploadEngine::finished);
    clock.start();
    engine.start();
    // 120 s allows for 300 files plus any stalls the check below should catch.
    QVERIFY(WaitForSignal(finished, 120000));
    QVERIFY(engine.uploadSucceeded());
    // The last file arrived whole, so the run really covered all 300.
    QCOMPARE(ReadTestFile(server.root() + "/many/graphics/s299.gif"), binaryBytes(20 * 1024));
    QStringList stalls;
    // A gap of more than 900 ms between two consecutive file ends counts as a stall. For example,
    // ends at 1200 and 2250 ms give "file i: 1050 ms". The time before the first file is not
    // checked.
    for (qsizetype i = 1; i < ends.size(); ++i)
        if (ends.at(i) - ends.at(i - 1) > 900)
            stalls << QStringLiteral("file %1: %2 ms").arg(i).arg(ends.at(i) - ends.at(i - 1));
    QVERIFY2(stalls.isEmpty(), qPrintable(stalls.join(", ")));
}

void TestUploadEngine::serverWithoutLoginLogsInAsAnonymous()
{
    FtpServerFixture server;
    // The server accepts a login without the test account.
    server.allowAnonymous();
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "open");
    job.Server.UserName.clear();
    job.Server.Password.clear();
    // With no credentials and Login off, the engine must log in as "anonymous".
    job.Preset.Login = false;  // as a provider without logins gives it

    const Run result = run(job);
    QVERIFY(result.succeeded);
    // Exactly one login was made, under that name.
    QCOMPARE(server.loginNames(), QStringList{"anonymous"});
    QCOMPARE(ReadTestFile(server.root() + "/open/MyPage.html"), PageText);
}

void TestUploadEngine::unreadablePasswordStopsBeforeConnecting_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reason");
    // A given reason is shown as it stands. With no reason, the engine falls back to a fixed
    // string-table text.
    const QString damaged = QStringLiteral("The key file beside the settings is damaged.");
    QTest::newRow("reason known") << damaged << damaged;
    QTest::newRow("no reason given") << QString() << LoadStr(9324);
}

void TestUploadEngine::unreadablePasswordStopsBeforeConnecting()
{
    QFETCH(QString, problem);
    QFETCH(QString, reason);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "site");
    // The password field is empty and marked unreadable, while a stored form is present. The
    // engine must not try to log in with it.
    job.Server.Password.clear();
    job.Server.PasswordUnreadable = true;
    job.Server.StoredPassword = "sb1:stored-form";
    job.Server.PasswordProblem = problem;

    const Run result = run(job);
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, UploadEngine::Failure::Password);
    // The server, the reason and what to do, before any connection.
    QCOMPARE(result.messages, QStringList{LoadStr(9323).arg("Test server", reason)});
    // No connecting status was shown, and the server saw no login.
    QVERIFY(!result.statuses.contains(LoadStr(204) + server.address()));
    QCOMPARE(server.loginCount(), 0);
    // The outcome wraps a text naming the server inside the general failure template.
    QCOMPARE(result.outcome, LoadStr(9327).arg(LoadStr(9325).arg("Test server")));
}

void TestUploadEngine::outcomeStatesResultAndReason_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("address");  // instead of the server's
    QTest::addColumn<bool>("missingPicture");
    QTest::addColumn<bool>("wrongPassword");
    QTest::addColumn<QString>("expected");  // ADDRESS stands for the server's
    // The general failure template. Each failing row fills in its own reason.
    const QString failed = LoadStr(9327);
    QTest::newRow("all sent") << ""
                              << "" << false << false << LoadStr(9326).arg(4).arg(4);
    // The job holds five files, four of them on disk. The missing one is named with its reason in
    // brackets.
    QTest::newRow("a picture missing")
        << ""
        << "" << true << false
        << failed.arg(LoadStr(9328).arg("4", "5", "graphics/gone.gif (" + LoadStr(9320) + ")"));
    QTest::newRow("wrong password") << ""
                                    << "" << false << true << failed.arg(LoadStr(9306));
    QTest::newRow("refused") << "none"
                             << "" << false << false << failed.arg(LoadStr(9303).arg("ADDRESS"));
    QTest::newRow("no answer") << "silent"
                               << "" << false << false << failed.arg(LoadStr(9305).arg("ADDRESS"));
    // Names under .invalid never resolve, so this row hits the host-not-found cause.
    QTest::newRow("host not found") << "none"
                                    << "no-such-host.invalid" << false << false
                                    << failed.arg(LoadStr(9302).arg("no-such-host.invalid"));
    // 99999 is beyond the largest TCP port, 65535, so the address itself is rejected.
    QTest::newRow("bad port") << "none"
                              << "127.0.0.1:99999" << false << false
                              << failed.arg(LoadStr(9301).arg("127.0.0.1:99999"));
}

void TestUploadEngine::outcomeStatesResultAndReason()
{
    QFETCH(QString, fault);
    QFETCH(QString, address);
    QFETCH(bool, missingPicture);
    QFETCH(bool, wrongPassword);
    QFETCH(QString, expected);
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The row's address replaces the server's where one is given. The server is still started for
    // the rows that need it.
    const QString serverAddress = address.isEmpty() ? server.address() : address;
    UploadJob job = makeJob(serverAddress, "site");
    if (missingPicture)
        job.Resources << UploadFile{"graphics/gone.gif", HTMLFolder() + "/graphics/gone.gif"};
    if (wrongPassword)
        job.Server.Password = "not the password";

    const Run result = run(job);
    QVERIFY(result.finished);
    // The expected text is a copy fetched for this row, so replacing the placeholder in place is
    // harmless.
    QCOMPARE(result.outcome, expected.replace("ADDRESS", serverAddress));
    // "Upload Completed." only for an upload that was.
    QCOMPARE(result.statuses.contains(LoadStr(211)), result.succeeded);
}

void TestUploadEngine::filesAreNamedAsOnTheServer_data()
{
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("with directories")
        << false
        << QStringList{"graphics/photo.gif", "graphics/button.gif", "backgrnd/waves.jpg", "MyPage.html"};
    QTest::newRow("without directories")
        << true << QStringList{"photo.gif", "button.gif", "waves.jpg", "MyPage.html"};
}

void TestUploadEngine::filesAreNamedAsOnTheServer()
{
    QFETCH(bool, flat);
    QFETCH(QStringList, names);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The folder is made beforehand because the flat row enters it without making it.
    QVERIFY(QDir().mkpath(server.root() + "/site"));
    UploadJob job = makeJob(server.address(), "site");
    job.Server.FlatDir = flat;

    const Run result = run(job);
    QVERIFY(result.succeeded);
    // The order of fileFinished reports matches the rows exactly.
    QCOMPARE(result.fileNames, names);
    for (const QString &name : names)
        QVERIFY2(QFile::exists(server.root() + "/site/" + name), qPrintable(name));
}

void TestUploadEngine::givenSessionCarriesTheUpload()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const UploadJob job = makeJob(server.address(), "site");
    QStringList calls;  // written on the engine's thread, read once it is done
    int sessionsMade = 0;
    FtpOptions givenOptions;
    // The engine gets its session from this factory. It counts the calls, keeps the options handed
    // over and returns the recording session.
    UploadEngine engine(job, [&](const FtpOptions &options) {
        ++sessionsMade;
        givenOptions = options;
        return std::make_unique<RecordingSession>(options, calls);
    });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    QVERIFY(WaitForSignal(finished, 30000));
    QVERIFY(engine.uploadSucceeded());
    // One session carries the whole upload.
    QCOMPARE(sessionsMade, 1);
    // The job's response limit reaches the session unchanged.
    QCOMPARE(givenOptions.responseTimeoutSeconds, job.Options.responseTimeoutSeconds);
    // The pictures first and the page last, each under a temporary name
    // and moved into place once whole; the manifest after them.
    const QString part = ".velmora-part";
    // The manifest is read and the root, graphics and backgrnd are listed before any folder is
    // made or file sent. "mkdir site" comes before "cd site", and the root is listed again before
    // the manifest is written.
    QCOMPARE(calls, (QStringList{"connect " + server.user(),
                                 "mkdir site",
                                 "cd site",
                                 "get velmora-manifest.json",
                                 "list ",
                                 "list graphics",
                                 "list backgrnd",
                                 "mkdir graphics",
                                 "mkdir backgrnd",
                                 "binary graphics/photo.gif" + part,
                                 "rename graphics/photo.gif" + part + " graphics/photo.gif",
                                 "binary graphics/button.gif" + part,
                                 "rename graphics/button.gif" + part + " graphics/button.gif",
                                 "binary backgrnd/waves.jpg" + part,
                                 "rename backgrnd/waves.jpg" + part + " backgrnd/waves.jpg",
                                 "text MyPage.html" + part,
                                 "rename MyPage.html" + part + " MyPage.html",
                                 "list ",
                                 "binary velmora-manifest.json" + part,
                                 "rename velmora-manifest.json" + part + " velmora-manifest.json",
                                 "disconnect"}));
}

// Every file below `root` whose name marks a file on its way.
static QStringList temporaryFilesBelow(const QString &root)
{
    QStringList found;
    // Hidden files are included and the whole tree is walked, so no leftover escapes.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Any path containing the suffix counts. A name like part.txt does not match.
        if (file.contains(".velmora-part"))
            found << file;
    }
    return found;
}

void TestUploadEngine::failureOrCancelLeavesTheOldPageWhole_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("bigPage");  // else the picture is the big file
    QTest::addColumn<bool>("cancel");   // during the big file, else the fault ends it
    // Both drops land mid-file. The throttled rows are cancelled once 300 000 bytes of the big
    // file have gone.
    QTest::newRow("connection lost in the page") << "drop:MyPage.html.velmora-part:20000" << true << false;
    QTest::newRow("connection lost in a picture") << "drop:photo.gif.velmora-part:20000" << false << false;
    QTest::newRow("cancelled in the page") << "throttle:200000" << true << true;
    QTest::newRow("cancelled in a picture") << "throttle:200000" << false << true;
}

// The server keeps the old page whole, with its pictures, however the
// upload of a new one ends; nothing sent half-way stays there.
void TestUploadEngine::failureOrCancelLeavesTheOldPageWhole()
{
    QFETCH(QString, fault);
    QFETCH(bool, bigPage);
    QFETCH(bool, cancel);
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // An older page and photo already on the server. The new upload must not disturb them unless
    // it completes.
    const QByteArray oldPage = "<html><body><img src=\"graphics/photo.gif\">old</body></html>\n";
    WriteTestFile(server.root() + "/site/MyPage.html", oldPage);
    WriteTestFile(server.root() + "/site/graphics/photo.gif", "old photo");
    QByteArray newPage = PageText;
    // About 4 MB goes into the page when it is the big file, otherwise into the photo.
    if (bigPage)
        newPage.insert(newPage.indexOf("</body>"), QByteArray(4'000'000, 'x') + "\n");
    WriteTestFile(pageFile(), newPage);
    if (!bigPage)
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(4'000'000));

    // Four files go: photo at 0, button at 1, waves at 2 and the page at 3. While a file's bytes
    // flow, the done count equals its index.
    const int bigFileIndex = bigPage ? 3 : 0;  // the page goes last
    const Run result = run(makeJob(server.address(), "site"), [&](UploadEngine &engine) {
        // The drop rows end through the fault alone, so there is nothing to do here.
        if (!cancel)
            return;
        qint64 sent = 0;
        connect(&engine, &UploadEngine::progressChanged, &engine, [&](int done, int, qint64 bytes, qint64) {
            if (done == bigFileIndex)
                sent = bytes;
        });
        // 300 000 bytes into the big file, then cancel.
        QTRY_VERIFY_WITH_TIMEOUT(sent > 300000, 15000);
        engine.cancel();
    });
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, cancel ? UploadEngine::Failure::Cancelled : UploadEngine::Failure::Transfer);
    // The old page is whole on the server however the run ended.
    QCOMPARE(ReadTestFile(server.root() + "/site/MyPage.html"), oldPage);
    // The old photo is checked only when the photo was the big file. When the page is big, the
    // photo has already gone whole before the page starts.
    if (!bigPage)
        QCOMPARE(ReadTestFile(server.root() + "/site/graphics/photo.gif"), QByteArray("old photo"));
    // No partial file remains anywhere on the server.
    QCOMPARE(temporaryFilesBelow(server.root()), QStringList());
}

void TestUploadEngine::serverThatWillNotReplaceGetsRemoveThenRename()
{
    // This fault stands for a server that will not rename onto an existing name, as the test's
    // name says.
    FtpServerFixture server("no-replace");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Old files under the same names, so every rename targets an existing file.
    WriteTestFile(server.root() + "/site/MyPage.html", "old page");
    WriteTestFile(server.root() + "/site/graphics/photo.gif", "old photo");

    const Run result = run(makeJob(server.address(), "site"));
    QVERIFY2(result.succeeded, qPrintable(result.outcome));
    QCOMPARE(ReadTestFile(server.root() + "/site/MyPage.html"), PageText);
    QCOMPARE(ReadTestFile(server.root() + "/site/graphics/photo.gif"), binaryBytes(5000));
    // The new files are in place and no temporary file is left.
    QCOMPARE(temporaryFilesBelow(server.root()), QStringList());
}

// A publish that was killed leaves a file on its way; the next one removes
// it, and only such files: the user's own stay.
void TestUploadEngine::leftoversOfAStoppedUploadAreRemoved()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Leftovers carry the ".velmora-part" suffix, one in the site folder and one below it.
    WriteTestFile(server.root() + "/site/MyPage.html.velmora-part", "half a page");
    WriteTestFile(server.root() + "/site/graphics/photo.gif.velmora-part", "half a photo");
    WriteTestFile(server.root() + "/site/graphics/mine.gif", "the user's own");
    // Has "part" in its name but not the suffix, so the cleanup must match the suffix and not the
    // word.
    WriteTestFile(server.root() + "/site/part.txt", "the user's own");

    QVERIFY(run(makeJob(server.address(), "site")).succeeded);
    QCOMPARE(temporaryFilesBelow(server.root()), QStringList());
    QCOMPARE(ReadTestFile(server.root() + "/site/graphics/mine.gif"), QByteArray("the user's own"));
    QCOMPARE(ReadTestFile(server.root() + "/site/part.txt"), QByteArray("the user's own"));
}

void TestUploadEngine::nestedFoldersAreMade_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("reference");  // a picture of the page
    QTest::addColumn<QString>("existing");   // a level made beforehand
    QTest::addColumn<QString>("remote");     // where the picture lands, below the login folder
    QTest::newRow("server folder two deep") << "www/site"
                                            << "graphics/photo.gif"
                                            << ""
                                            << "www/site/graphics/photo.gif";
    QTest::newRow("three deep, the first there") << "a/b/c"
                                                 << "graphics/photo.gif"
                                                 << "a"
                                                 << "a/b/c/graphics/photo.gif";
    // A leading slash still lands below the login folder, as the `remote` column shows.
    QTest::newRow("from the root") << "/www/site"
                                   << "graphics/photo.gif"
                                   << "www"
                                   << "www/site/graphics/photo.gif";
    QTest::newRow("picture in a subfolder") << "site"
                                            << "graphics/sub/photo.gif"
                                            << "site/graphics"
                                            << "site/graphics/sub/photo.gif";
    // Neither level exists, so both subfolders must be made in turn.
    QTest::newRow("picture two folders down, none there") << "site"
                                                          << "graphics/sub/deep/photo.gif"
                                                          << ""
                                                          << "site/graphics/sub/deep/photo.gif";
}

void TestUploadEngine::nestedFoldersAreMade()
{
    QFETCH(QString, directory);
    QFETCH(QString, reference);
    QFETCH(QString, existing);
    QFETCH(QString, remote);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // One level is made in advance, so the engine must go on from what exists.
    if (!existing.isEmpty())
        QVERIFY(QDir().mkpath(server.root() + '/' + existing));
    // 3004 bytes at the reference's own path.
    WriteTestFile(HTMLFolder() + '/' + reference, binaryBytes(3000));
    UploadJob job = makeJob(server.address(), directory);
    // Only this picture goes, along with the page.
    job.Resources = {{reference, HTMLFolder() + '/' + reference}};

    const Run result = run(job);
    QVERIFY2(result.succeeded, qPrintable(result.outcome + result.messages.join('\n')));
    QCOMPARE(ReadTestFile(server.root() + '/' + remote), binaryBytes(3000));
    // The leading slash is stripped to find the page below the login folder.
    QCOMPARE(ReadTestFile(server.root() + '/' + QString(directory).remove(QRegularExpression("^/"))
                          + "/MyPage.html"),
             PageText);
}

void TestUploadEngine::secondPublishSendsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("change");  // what happens between the two publishes
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("nothing") << "" << QStringList();
    QTest::newRow("a picture changed, same size") << "change photo" << QStringList{"graphics/photo.gif"};
    QTest::newRow("the page changed") << "change page" << QStringList{"MyPage.html"};
    QTest::newRow("deleted on the server by hand") << "delete waves" << QStringList{"backgrnd/waves.jpg"};
    QTest::newRow("another size on the server") << "grow button" << QStringList{"graphics/button.gif"};
    QTest::newRow("a new picture") << "add picture" << QStringList{"graphics/new.gif"};
    // With no manifest, every file is sent again.
    QTest::newRow("manifest gone") << "delete manifest"
                                   << QStringList{"graphics/photo.gif", "graphics/button.gif",
                                                  "backgrnd/waves.jpg", "MyPage.html"};
    QTest::newRow("every file asked for")
        << "send all"
        << QStringList{"graphics/photo.gif", "graphics/button.gif", "backgrnd/waves.jpg", "MyPage.html"};
}

void TestUploadEngine::secondPublishSendsOnlyWhatChanged()
{
    QFETCH(QString, change);
    QFETCH(QStringList, sent);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A file of the user's that the upload must leave in place.
    WriteTestFile(server.root() + "/site/mine.html", "the user's own");
    UploadJob job = makeJob(server.address(), "site");
    // The first publish writes the manifest the second one compares against.
    QVERIFY(run(job).succeeded);

    const QString site = server.root() + "/site";
    if (change == "change photo") {
        QByteArray photo = binaryBytes(5000);
        // One byte at index 10 changes and the size stays 5004. The photo must still be sent, so
        // equal size is not taken as equal content.
        photo[10] = char(photo[10] + 1);
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", photo);
    } else if (change == "change page") {
        WriteTestFile(pageFile(), QByteArray(PageText).replace("My Page", "My Side"));
    } else if (change == "delete waves") {
        // Removed on the server only. The local manifest still lists it, yet it must be sent
        // again.
        QVERIFY(QFile::remove(site + "/backgrnd/waves.jpg"));
    } else if (change == "grow button") {
        // The server's copy now has another size, so it is sent again and the server ends up with
        // the local button.
        WriteTestFile(site + "/graphics/button.gif", "GIF89a button, longer");
    } else if (change == "add picture") {
        WriteTestFile(HTMLFolder() + "/graphics/new.gif", "GIF89a new");
        // A new reference is added to the job itself.
        job.Resources << UploadFile{"graphics/new.gif", HTMLFolder() + "/graphics/new.gif"};
    } else if (change == "delete manifest") {
        // With no manifest on the server, there is nothing to compare against.
        QVERIFY(QFile::remove(site + "/velmora-manifest.json"));
    } else if (change == "send all") {
        // Sends every file whatever the comparison says.
        job.SendEveryFile = true;
    }

    const Run second = run(job);
    QVERIFY2(second.succeeded, qPrintable(second.outcome));
    QStringList sentNames, unchanged;
    for (const UploadEngine::FileResult &file : second.results)
        (file.Result == UploadEngine::Outcome::Sent ? sentNames : unchanged) << file.RemoteName;
    QCOMPARE(sentNames, sent);
    for (const UploadEngine::FileResult &file : second.results)
        if (file.Result == UploadEngine::Outcome::Unchanged)
            QCOMPARE(file.Detail, LoadStr(10506));
    // Every result is either Sent or Unchanged.
    QCOMPARE(unchanged.size() + sent.size(), second.results.size());
    // For example, "change photo" gives 1 sent of 4 with 3 unchanged, and "add picture" gives 1 of
    // 5 with 4.
    if (!unchanged.isEmpty())
        QCOMPARE(second.outcome,
                 LoadStr(10509).arg(sent.size()).arg(second.results.size()).arg(unchanged.size()));
    // The server holds the page as it is now, and the user's own file.
    QCOMPARE(ReadTestFile(site + "/MyPage.html"), ReadTestFile(pageFile()));
    QCOMPARE(ReadTestFile(site + "/graphics/photo.gif"), ReadTestFile(HTMLFolder() + "/graphics/photo.gif"));
    QCOMPARE(ReadTestFile(site + "/backgrnd/waves.jpg"), binaryBytes(800));
    QCOMPARE(ReadTestFile(site + "/graphics/button.gif"), QByteArray("GIF89a button"));
    QCOMPARE(ReadTestFile(site + "/mine.html"), QByteArray("the user's own"));
    // Two publishes, one login each.
    QCOMPARE(server.loginCount(), 2);
}

void TestUploadEngine::dryRunSaysWhatWouldHappen_data()
{
    QTest::addColumn<bool>("publishedBefore");
    QTest::addColumn<QStringList>("plan");  // name, would send (yes/no), why
    // On a first publish, every file is new.
    const QString newFile = LoadStr(10501);
    QTest::newRow("first time, folder not there")
        << false
        << QStringList{"graphics/photo.gif yes " + newFile, "graphics/button.gif yes " + newFile,
                       "backgrnd/waves.jpg yes " + newFile, "MyPage.html yes " + newFile};
    // Only the changed photo would be sent. The rest keep the unchanged reason.
    QTest::newRow("after a publish, one picture changed")
        << true
        << QStringList{"graphics/photo.gif yes " + LoadStr(10502), "graphics/button.gif no " + LoadStr(10506),
                       "backgrnd/waves.jpg no " + LoadStr(10506), "MyPage.html no " + LoadStr(10506)};
}

// A dry run lists each file with what would happen and why, and changes
// nothing on the server: no folder made, no file sent, no manifest.
void TestUploadEngine::dryRunSaysWhatWouldHappen()
{
    QFETCH(bool, publishedBefore);
    QFETCH(QStringList, plan);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Two levels deep, so on the first row the folder does not exist yet.
    UploadJob job = makeJob(server.address(), "www/site");
    if (publishedBefore) {
        QVERIFY(run(job).succeeded);
        // The photo grows to 6004 bytes after the publish, so it differs from the manifest.
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(6000));
    }
    // Lists every entry under the server root with its SHA-256 and sorts the result, so the order
    // of the walk doesn't matter.
    const auto snapshot = [&] {
        QStringList files;
        QDirIterator it(server.root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files << file + ' ' + FileSha256(file);
        }
        files.sort();
        return files;
    };
    // Taken after any real publish and before the dry run.
    const QStringList before = snapshot();

    // Changes nothing in the job except the dry-run flag.
    job.DryRun = true;
    QStringList planned;
    UploadEngine engine(job);
    // Records one line per file: name, yes or no, and the reason.
    connect(&engine, &UploadEngine::filePlanned, this,
            [&](const QString &name, bool send, const QString &why) {
                planned << name + (send ? " yes " : " no ") + why;
            });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    QVERIFY(WaitForSignal(finished, 30000));
    QCoreApplication::processEvents();
    // A dry run that planned every file counts as succeeded.
    QVERIFY2(engine.uploadSucceeded(), qPrintable(engine.outcomeText()));
    QCOMPARE(planned, plan);
    // The server's entries and contents are exactly as before: no folder, no file and no manifest
    // was written.
    QCOMPARE(snapshot(), before);
}

void TestUploadEngine::eachFaultNamesItsCause_data()
{
    // ADDRESS stands for the server's address. `reply`: what the server
    // said, on the line below the cause; empty when it said nothing.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("wrongPassword");
    QTest::addColumn<UploadEngine::Failure>("failure");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reply");
    using F = UploadEngine::Failure;
    QTest::newRow("nothing listening") << "none" << false << F::Login << LoadStr(9303) << "";
    QTest::newRow("connection never taken")
        << "unreachable" << false << F::Login << LoadStr(10604).arg("ADDRESS").arg(3) << "";
    QTest::newRow("no greeting") << "silent" << false << F::Login << LoadStr(9305) << "";
    QTest::newRow("421 greeting") << "greeting:421 Too many connections from your address" << false
                                  << F::Login << LoadStr(10600)
                                  << "421 Too many connections from your address";
    QTest::newRow("530 greeting") << "greeting:530 Not from your address" << false << F::Login
                                  << LoadStr(10600) << "530 Not from your address";
    QTest::newRow("replies that are not FTP")
        << "garbage" << false << F::Login << LoadStr(10601) << "HTTP/1.1 400 Bad Request";
    // Empty fault: the wrong password alone makes the server refuse, and its 530 reply is shown.
    QTest::newRow("login refused") << "" << true << F::Login << LoadStr(9306) << "530 Authentication failed.";
    QTest::newRow("login unanswered") << "mute:PASS" << false << F::Login << LoadStr(9305) << "";
    // The fault answers both MKD and CWD with the same 550 reply, so the folder can be neither
    // made nor entered.
    QTest::newRow("folder refused") << "answer:MKD,CWD:550 Not allowed here." << false << F::Directory
                                    << LoadStr(10603).arg("site") << "550 Not allowed here.";
    QTest::newRow("folder unanswered") << "mute:MKD" << false << F::Directory << LoadStr(9305) << "";
    QTest::newRow("disk full, 452") << "answer:STOR:452 Insufficient storage space" << false << F::Transfer
                                    << LoadStr(9615) << "452 Insufficient storage space";
    QTest::newRow("disk full, 552") << "answer:STOR:552 Quota exceeded" << false << F::Transfer
                                    << LoadStr(9615) << "552 Quota exceeded";
    QTest::newRow("writing refused") << "answer:STOR:553 Permission denied" << false << F::Transfer
                                     << LoadStr(9616) << "553 Permission denied";
    // Both passive-mode commands are refused, so no data connection can open.
    QTest::newRow("passive mode refused")
        << "answer:EPSV,PASV:502 Not here" << false << F::Transfer << LoadStr(9614) << "502 Not here";
    QTest::newRow("no reply after a file")
        << "mute-after:photo.gif.velmora-part" << false << F::Transfer << LoadStr(9305) << "";
}

void TestUploadEngine::eachFaultNamesItsCause()
{
    QFETCH(QString, fault);
    QFETCH(bool, wrongPassword);
    QFETCH(UploadEngine::Failure, failure);
    QFETCH(QString, cause);
    QFETCH(QString, reply);
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    UploadJob job = makeJob(server.address(), "site");
    if (wrongPassword)
        job.Server.Password = "not the password";
    // Puts the server's address in place of the placeholder.
    cause.replace("ADDRESS", server.address());
    // Cause texts still holding a %1 get the address filled in, as the engine does for them.
    if (cause.contains("%1"))
        cause = cause.arg(server.address());

    const Run result = run(job);
    QVERIFY(result.finished);
    QVERIFY(!result.succeeded);
    QCOMPARE(result.failure, failure);
    // All the user is told: the messages, then the outcome.
    const QString told = (result.messages + QStringList{result.outcome}).join('\n');
    QVERIFY2(told.contains(cause), qPrintable(told));
    // The reply line as the engine formats it.
    const QString answered = LoadStr(10602).arg(reply);
    // When the server said nothing, no reply line with an empty text may appear. Otherwise the
    // formatted reply must appear.
    QVERIFY2(reply.isEmpty() ? !told.contains(LoadStr(10602).arg(QString())) : told.contains(answered),
             qPrintable(told));
    // One cause, and no other in front of it.
    if (!result.messages.isEmpty())
        QCOMPARE(result.messages.first().section('\n', 0, 0), cause);
    // This string-table text must never appear among the faults.
    QVERIFY2(!told.contains(LoadStr(212)), qPrintable(told));
    // The no-answer cause may appear only when it is the row's own cause.
    if (!cause.contains(LoadStr(9305).arg(server.address())))
        QVERIFY2(!told.contains(LoadStr(9305).arg(server.address())), qPrintable(told));
}

void TestUploadEngine::progressFollowsTheBytes()
{
    // About four seconds at the server's pace: the kernel alone would take
    // much of it at once.
    const int size = 1'000'000;
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", binaryBytes(size));
    FtpServerFixture server("throttle:250000");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const UploadJob job = makeJob(server.address(), "site");
    UploadEngine engine(job);
    QList<qint64> sent;  // during the picture, as reported
    QStringList names;
    // Keeps each file name once, in the order its first report came, and the photo's byte figures
    // in report order.
    connect(&engine, &UploadEngine::fileProgress, &engine,
            [&](const QString &name, qint64 bytes, qint64 total) {
                if (!names.contains(name))
                    names << name;
                if (name == QLatin1String("graphics/photo.gif")) {
                    // A failing compare here returns from the lambda only, but the failure is
                    // still recorded for the test.
                    QCOMPARE(total, qint64(size + 4));
                    sent << bytes;
                }
            });
    QList<qint64> overall;
    connect(&engine, &UploadEngine::progressChanged, &engine,
            [&](int, int, qint64 bytes, qint64) { overall << bytes; });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    QVERIFY(WaitForSignal(finished, 60000));
    QVERIFY(engine.uploadSucceeded());
    // Progress is reported for every file, pictures in job order and the page last.
    QCOMPARE(names,
             (QStringList{"graphics/photo.gif", "graphics/button.gif", "backgrnd/waves.jpg", "MyPage.html"}));
    // The figures grow step by step while the data goes, and never back.
    QVERIFY(std::is_sorted(sent.begin(), sent.end()));
    QVERIFY(std::is_sorted(overall.begin(), overall.end()));
    // Reports keep coming while the picture goes (a second at a time
    // would be about four), and the figure moves with the server's reads,
    // which this server does in bursts once a second.
    QSet<qint64> between;
    // Keeps the distinct figures strictly between none and all. A transfer reported only at its
    // start and end would leave none.
    for (const qint64 bytes : std::as_const(sent))
        if (bytes > 0 && bytes < size)
            between << bytes;
    const QString seen
        = QString::number(sent.size()) + " reports, " + QString::number(between.size()) + " figures";
    // At least ten reports, and at least two different figures while the photo is in flight.
    QVERIFY2(sent.size() >= 10 && between.size() >= 2, qPrintable(seen));
    // Sizes are given in decimal megabytes with one decimal: 1 234 567 bytes shows as 1.2 and 2
    // 600 000 as 2.6. Binary megabytes would have given 2.5.
    QCOMPARE(SendingText("big1.jpg", 1'234'567, 2'600'000),
             QStringLiteral("Sending big1.jpg, 1.2 of 2.6 MB"));
}

void TestUploadEngine::temporaryFolderOnlyWhenNeeded_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<bool>("cancel");
    // With no provider there is no page copy, so no temporary folder should exist.
    QTest::newRow("no copy of the page") << "" << false;
    QTest::newRow("a copy with the provider's footer") << "GeoCities" << false;
    QTest::newRow("a copy, upload cancelled") << "GeoCities" << true;
}

void TestUploadEngine::temporaryFolderOnlyWhenNeeded()
{
    QFETCH(QString, provider);
    QFETCH(bool, cancel);
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The engine's temporary folders go here, and nothing else's.
    QTemporaryDir temp;
    // The old value is saved so it can be put back.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // TMPDIR decides where Qt places temporary files on Unix, so the engine's temporary folders
    // appear here.
    qputenv("TMPDIR", temp.path().toUtf8());
    // Puts TMPDIR back when the function returns, even if a check above fails early.
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
    UploadJob job = makeJob(server.address(), "site");
    // An empty name gives no footer and so no page copy. The provider name makes the engine copy
    // the page.
    job.Preset.Name = provider;
    const auto tempEntries
        = [&] { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };

    QStringList duringPicture;  // written on the engine's thread, read once it is done
    const Run result = run(job, [&](UploadEngine &engine) {
        // On the engine's thread, as the picture starts: the upload is
        // still under way.
        connect(
            &engine, &UploadEngine::fileProgress, &engine,
            [&](const QString &name, qint64 bytes, qint64) {
                // Acts once, on the photo's first report at zero bytes, while the upload is still
                // under way.
                if (name != QLatin1String("graphics/photo.gif") || bytes != 0)
                    return;
                // Looks at the temporary folder at that moment from the engine's thread, through
                // the direct connection.
                duringPicture = tempEntries();
                // Cancels from within the report for the cancelled row.
                if (cancel)
                    engine.cancel();
            },
            Qt::DirectConnection);
    });
    QVERIFY(result.finished);
    QCOMPARE(result.succeeded, !cancel);
    // A temporary folder exists during the upload only when a page copy is made.
    QCOMPARE(duringPicture.size(), provider.isEmpty() ? 0 : 1);
    // After the run, the temporary folder is empty, whether the upload completed or was cancelled.
    QCOMPARE(tempEntries(), QStringList());
}

// Runs every slot under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestUploadEngine)
#include "tst_uploadengine.moc"
