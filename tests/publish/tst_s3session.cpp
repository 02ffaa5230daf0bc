// Publishing to object storage: the real upload engine and S3 session
// against an S3-compatible server on 127.0.0.1 that checks every signature
// and permission (see s3serverfixture.h); and what the protocol helpers
// make of the service's answers.
#include "base/appfolders.h"
#include "documents/documentformat.h"
#include "model/pagestate.h"
#include "model/webchunk.h"
#include "publish/connectiontest.h"
#include "publish/s3protocol.h"
#include "publish/s3session.h"
#include "publish/siteaddress.h"
#include "publish/uploadengine.h"
#include "support/clirunner.h"
#include "support/s3serverfixture.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The page with its three pictures, as the engine is given them.
const QByteArray PageText
    = "<HTML>\r\n<HEAD><TITLE>Family</TITLE></HEAD>\r\n<BODY BACKGROUND=\"backgrnd/waves.jpg\">\r\n"
      "<IMG SRC=\"graphics/photo.gif\"><IMG SRC=\"graphics/logo.png\">\r\n</BODY>\r\n</HTML>\r\n";

// The S3 session, keeping a record of the files sent through it.
class RecordingS3Session : public S3Session
{
public:
    // Holds a reference to the caller's list, so that list must outlive the session. In publish()
    // it is Outcome::sent, which outlives the engine.
    RecordingS3Session(const FtpOptions &options, QStringList &sent) : S3Session(options), m_sent(sent) { }
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override
    {
        // The name is recorded before the real send, so a file counts as sent in call order even
        // if the send then fails.
        m_sent << remoteName;
        return S3Session::sendFile(localFile, remoteName, binary);
    }

private:
    QStringList &m_sent;
};

// Everything publish() reads from the engine once it has finished, kept after the engine is
// destroyed.
struct Outcome {
    bool finished = false;
    bool succeeded = false;
    UploadEngine::Failure failure = UploadEngine::Failure::None;
    QStringList messages;
    QStringList sent;  // in the order they went
    QList<UploadEngine::FileResult> results;
};

}  // namespace

// The storage server starts once for the whole test case, while each test gets a fresh temporary
// home and HTML folder.
class TestS3Session : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void publishesPicturesThenPage();
    void unchangedPageSendsNothing();
    void sameSizedReplacementIsSentAgain();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void connectionTestListsThePrefix();
    void commandLineAddsAndPublishes();
    void commandLineRefusesStrayStorageOptions_data();
    void commandLineRefusesStrayStorageOptions();

    void answersAreRead();
    void requestsAreWrittenToBeSigned();
    void siteAddress_data();
    void siteAddress();

private:
    UploadJob makeJob(const QString &prefix) const;
    Outcome publish(const UploadJob &job);

    // Lives across all tests, so objects from earlier tests stay in the bucket. Each test
    // therefore publishes under its own prefix ("first", "second", "third" and so on).
    S3ServerFixture m_server;
    // Made anew in init and dropped in cleanup, so settings and HTML files never carry over
    // between tests.
    std::unique_ptr<TempHome> m_home;
};

void TestS3Session::initTestCase()
{
    // When the server cannot start, a skip reason means it is unavailable here and the tests are
    // skipped. Without one, the case fails with the error.
    if (!m_server.start()) {
        if (!m_server.skipReason().isEmpty())
            QSKIP(qPrintable(m_server.skipReason()));
        QFAIL(qPrintable(m_server.errorString()));
    }
    qInfo("S3 server: %s at %s", qPrintable(m_server.serverName()), qPrintable(m_server.endpoint()));
}

void TestS3Session::init()
{
    m_home = std::make_unique<TempHome>();
    // A page and its three pictures, each of them referenced from PageText.
    WriteTestFile(HTMLFolder() + "/Family Page.html", PageText);
    WriteTestFile(HTMLFolder() + "/graphics/photo.gif", "GIF89a" + PatternBytes(70000));
    WriteTestFile(HTMLFolder() + "/graphics/logo.png", "\x89PNG\r\n\x1a\n" + PatternBytes(900, 3));
    WriteTestFile(HTMLFolder() + "/backgrnd/waves.jpg", "\xff\xd8\xff\xe0" + PatternBytes(3000, 5));
}

void TestS3Session::cleanup()
{
    m_home.reset();
}

UploadJob TestS3Session::makeJob(const QString &prefix) const
{
    UploadJob job;
    job.Server.Name = "Storage";
    // The part after the bucket becomes the key prefix. Publishing under "first" gives keys such
    // as "first/graphics/photo.gif".
    job.Server.Address = "s3://" + m_server.bucket() + '/' + prefix;
    job.Server.Endpoint = m_server.endpoint();
    job.Server.Region = m_server.region();
    job.Server.UserName = m_server.keyId();
    job.Server.Password = m_server.secret();
    job.Preset = PresetForServer({}, job.Server);
    job.HTMLFolder = HTMLFolder();
    job.PageFile = HTMLFolder() + "/Family Page.html";
    // Resources are given in this order, and publishesPicturesThenPage expects them sent in the
    // same order.
    for (const char *picture : {"graphics/photo.gif", "graphics/logo.png", "backgrnd/waves.jpg"})
        job.Resources << UploadFile{picture, HTMLFolder() + '/' + picture};
    // Ten-second limits make a hung request fail the test instead of holding it up.
    job.Options.connectTimeoutSeconds = job.Options.responseTimeoutSeconds = job.Options.stallSeconds = 10;
    return job;
}

Outcome TestS3Session::publish(const UploadJob &job)
{
    Outcome outcome;
    QObject reports;
    // The engine makes each session through this factory, so every session it opens records into
    // outcome.sent. Capturing outcome by reference holds because the engine is destroyed before
    // publish returns.
    UploadEngine engine(job, [&outcome](const FtpOptions &options) {
        return std::make_unique<RecordingS3Session>(options, outcome.sent);
    });
    // The local reports object is the connection's context, so the connection ends when publish
    // returns.
    connect(&engine, &UploadEngine::messageRaised, &reports,
            [&](const QString &text) { outcome.messages << text; });
    QSignalSpy finished(&engine, &UploadEngine::finished);
    engine.start();
    // Waits at most 60 seconds. On timeout finished stays false and the tests that check it fail.
    outcome.finished = WaitForSignal(finished, 60000);
    // Gives still-pending events a turn before the engine's state is read.
    QCoreApplication::processEvents();
    outcome.succeeded = engine.uploadSucceeded();
    outcome.failure = engine.failure();
    outcome.results = engine.results();
    return outcome;
}

void TestS3Session::publishesPicturesThenPage()
{
    // What others keep in the bucket, beside and under the prefix.
    QVERIFY(m_server.putObject("first/notes.txt", "not ours"));
    QVERIFY(m_server.putObject("first/graphics/old.gif", "an older picture"));
    QVERIFY(m_server.putObject("elsewhere/index.html", "another site"));

    const Outcome outcome = publish(makeJob("first"));
    QVERIFY(outcome.finished);
    QVERIFY2(outcome.succeeded, qPrintable(outcome.messages.join('\n')));
    // Pictures go first in resource order, then the page, whose remote name drops the space. The
    // manifest comes last, so it lists only files already stored.
    QCOMPARE(outcome.sent, QStringList({"graphics/photo.gif", "graphics/logo.png", "backgrnd/waves.jpg",
                                        "FamilyPage.html", "velmora-manifest.json"}));

    // For each key: the local file its bytes must equal, and the content type the object must
    // carry.
    const struct {
        const char *key;
        QString local;
        const char *type;
    } expected[] = {
        {"first/FamilyPage.html", "/Family Page.html", "text/html; charset=utf-8"},
        {"first/graphics/photo.gif", "/graphics/photo.gif", "image/gif"},
        {"first/graphics/logo.png", "/graphics/logo.png", "image/png"},
        {"first/backgrnd/waves.jpg", "/backgrnd/waves.jpg", "image/jpeg"},
    };
    for (const auto &file : expected) {
        QByteArray bytes;
        QString type;
        QVERIFY2(m_server.getObject(file.key, bytes, &type), file.key);
        QCOMPARE(bytes, ReadTestFile(HTMLFolder() + file.local));
        QCOMPARE(type, QString::fromLatin1(file.type));
    }
    const QStringList keys = m_server.keys();
    // Publishing writes only its own keys. Objects under the same prefix or elsewhere in the
    // bucket are left in place.
    for (const char *foreign : {"first/notes.txt", "first/graphics/old.gif", "elsewhere/index.html"})
        QVERIFY2(keys.contains(foreign), foreign);
}

void TestS3Session::unchangedPageSendsNothing()
{
    const Outcome first = publish(makeJob("second"));
    QVERIFY(first.succeeded);
    const Outcome again = publish(makeJob("second"));
    QVERIFY2(again.succeeded, qPrintable(again.messages.join('\n')));
    // A publish that changes nothing sends nothing, not even the manifest.
    QCOMPARE(again.sent, QStringList());
    // Four results, the page and its three pictures, each of them marked Unchanged.
    QCOMPARE(again.results.size(), 4);
    for (const UploadEngine::FileResult &file : again.results)
        QCOMPARE(file.Result, UploadEngine::Outcome::Unchanged);

    // A changed picture goes alone; the page, the same, stays.
    WriteTestFile(HTMLFolder() + "/graphics/logo.png", "\x89PNG\r\n\x1a\n" + PatternBytes(901, 4));
    // logo.png now has different bytes and length, so only it, and the manifest around it, should
    // go.
    const Outcome changed = publish(makeJob("second"));
    QVERIFY(changed.succeeded);
    // The manifest first forgets the picture that is replaced, then vouches for it.
    QCOMPARE(changed.sent,
             QStringList({"velmora-manifest.json", "graphics/logo.png", "velmora-manifest.json"}));
}

void TestS3Session::sameSizedReplacementIsSentAgain()
{
    QVERIFY(publish(makeJob("third")).succeeded);
    // Someone put another picture of the same size in its place: the
    // listing's MD5 shows it.
    QByteArray photo = ReadTestFile(HTMLFolder() + "/graphics/photo.gif");
    // XOR with 0x55 changes byte 100 but keeps the length. Only the MD5 in the listing can tell
    // this object from the published one.
    photo[100] = char(photo[100] ^ 0x55);
    // Stored directly, not through the engine, so the manifest still holds the digest of the
    // published file.
    QVERIFY(m_server.putObject("third/graphics/photo.gif", photo));

    const Outcome outcome = publish(makeJob("third"));
    QVERIFY(outcome.succeeded);
    // The same pattern as a changed local file: the manifest drops the entry, the picture goes,
    // and the manifest vouches for it again.
    QCOMPARE(outcome.sent,
             QStringList({"velmora-manifest.json", "graphics/photo.gif", "velmora-manifest.json"}));
    QByteArray bytes;
    QVERIFY(m_server.getObject("third/graphics/photo.gif", bytes));
    // The published bytes replace the foreign object.
    QCOMPARE(bytes, ReadTestFile(HTMLFolder() + "/graphics/photo.gif"));
}

void TestS3Session::refusalsSayWhy_data()
{
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("keyId");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("code");
    // An empty column keeps the job's default from makeJob. Only the named field is spoiled.
    QTest::newRow("wrong secret") << ""
                                  << ""
                                  << "not the secret"
                                  << "did not accept the secret key"
                                  << "SignatureDoesNotMatch";
    QTest::newRow("unknown key") << ""
                                 << "AKIAUNKNOWNUNKNOWN00"
                                 << ""
                                 << "does not know the access key id"
                                 << "InvalidAccessKeyId";
    // The credentials are valid, but the address names a bucket the server lacks.
    QTest::newRow("missing bucket") << "no-such-bucket"
                                    << ""
                                    << ""
                                    << "There is no bucket \"no-such-bucket\""
                                    << "NoSuchBucket";
    // Valid credentials that the server accepts but denies access to this bucket.
    QTest::newRow("no permission") << ""
                                   << "outsider"
                                   << ""
                                   << "may not do this in the bucket"
                                   << "AccessDenied";
}

void TestS3Session::refusalsSayWhy()
{
    QFETCH(QString, bucket);
    QFETCH(QString, keyId);
    QFETCH(QString, secret);
    QFETCH(QString, cause);
    QFETCH(QString, code);
    // A server that skips signature and permission checks cannot produce these two refusals.
    if (!m_server.checksSignatures() && (code == "SignatureDoesNotMatch" || code == "AccessDenied"))
        QSKIP("this server takes any secret and allows everything");
    UploadJob job = makeJob("refused");
    if (!bucket.isEmpty())
        job.Server.Address = "s3://" + bucket + "/refused";
    // "outsider" is a keyword, not a key id: it selects the fixture's second credential pair.
    if (keyId == "outsider") {
        job.Server.UserName = m_server.outsiderKeyId();
        job.Server.Password = m_server.outsiderSecret();
    } else if (!keyId.isEmpty()) {
        job.Server.UserName = keyId;
    }
    if (!secret.isEmpty())
        job.Server.Password = secret;

    const Outcome outcome = publish(job);
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.succeeded);
    // Every refusal counts as a login failure, and no file is sent.
    QCOMPARE(outcome.failure, UploadEngine::Failure::Login);
    QCOMPARE(outcome.sent, QStringList());
    QCOMPARE(outcome.messages.size(), 1);
    const QString message = outcome.messages.first();
    // The first line states the cause in words. The following lines give the service's code and
    // message after a fixed lead-in.
    QVERIFY2(message.section('\n', 0, 0).contains(cause), qPrintable(message));
    QVERIFY2(message.section('\n', 1).startsWith("The service answered: " + code + ": "),
             qPrintable(message));
    // The secret must not appear in any message shown to the user.
    QVERIFY(!message.contains(m_server.secret()));
}

void TestS3Session::connectionTestListsThePrefix()
{
    // Publishing first gives the prefix content to list.
    QVERIFY(publish(makeJob("tested")).succeeded);
    const UploadJob job = makeJob("tested");
    S3Session session(ConnectionTestOptions(job.Server, m_home->settingsFile()));
    const ConnectionTestResult result = TestConnection(session, job.Server);
    QVERIFY2(result.LoggedIn && result.FolderFound, qPrintable(result.Text));
    // After the publish, the prefix holds FamilyPage.html and the manifest at its top, with
    // folders graphics and backgrnd, which makes 2 and 2. The bucket name is written out, so the
    // fixture's bucket must be called velmora-site.
    QVERIFY2(result.Text.contains("s3://velmora-site/tested, which holds 2 files and 2 folders"),
             qPrintable(result.Text));

    if (!m_server.checksSignatures())
        return;  // this server takes any secret
    // A copy of the working server entry that differs only in its password.
    tWWWServerType1 wrong = job.Server;
    wrong.Password = "wrong";
    S3Session refused(ConnectionTestOptions(wrong, m_home->settingsFile()));
    const ConnectionTestResult failed = TestConnection(refused, wrong);
    QVERIFY(!failed.LoggedIn);
    QVERIFY2(failed.Text.contains("SignatureDoesNotMatch"), qPrintable(failed.Text));
}

void TestS3Session::commandLineAddsAndPublishes()
{
    const QString home = m_home->home();
    // The secret reaches the command through standard input, ended by a newline, never as an
    // argument.
    const CliRun added = RunCli({"server", "add", "Bucket", "--address", "s3://" + m_server.bucket() + "/cli",
                                 "--endpoint", m_server.endpoint(), "--region", m_server.region(), "--user",
                                 m_server.keyId(), "--password-stdin"},
                                home, m_server.secret().toUtf8() + "\n");
    QVERIFY2(added.exitCode == 0, added.err.constData());
    const CliRun listed = RunCli({"server", "list"}, home);
    // Tab-separated fields. The password appears only as where it is kept, never as its value.
    QCOMPARE(listed.out, "Bucket\ts3://velmora-site/cli\tsealed file\tendpoint "
                             + m_server.endpoint().toUtf8() + "\tregion us-east-1\n");
    QVERIFY(!listed.out.contains(m_server.secret().toUtf8()));

    PageState page;
    page.PageTitle = "Garden";
    auto image = NewChunk(TBlockKind(2));
    // The picture name uses a backslash. It is expected to arrive as the key
    // "cli/graphics/rose.gif".
    image->Image()->FileName = "graphics\\rose.gif";
    page.BlockList.push_back(std::move(image));
    QDir().mkpath(home + "/save");
    WriteDocument(home + "/save/Garden.qmp", page, QString());
    // The picture lies in the home's HTMLFiles folder, where the publish command looks for the
    // page's files.
    WriteTestFile(home + "/HTMLFiles/graphics/rose.gif", "GIF89a rose");

    const CliRun published
        = RunCli({"publish", home + "/save/Garden.qmp", "--server", "Bucket", "--no-logo"}, home);
    QVERIFY2(published.exitCode == 0, published.out + published.err);
    // Another service than the public one: the bucket on its own endpoint.
    const QByteArray address = "address: " + m_server.endpoint().toUtf8() + "/velmora-site/cli/Garden.html\n";
    QVERIFY2(published.out.contains(address), published.out.constData());
    QByteArray rose;
    QVERIFY(m_server.getObject("cli/graphics/rose.gif", rose));
    QCOMPARE(rose, "GIF89a rose");
    QVERIFY(m_server.keys().contains("cli/Garden.html"));
}

void TestS3Session::commandLineRefusesStrayStorageOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("endpoint for FTP")
        << QStringList{"--address", "ftp.example.com", "--endpoint", "https://s3.example"}
        << "go with s3:// addresses only";
    QTest::newRow("region for a folder")
        << QStringList{"--address", "file:///srv/www", "--region", "eu-west-1"}
        << "go with s3:// addresses only";
    QTest::newRow("endpoint that is no web address")
        << QStringList{"--address", "s3://my-site", "--endpoint", "ftp://s3.example"} << "is not an endpoint";
}

void TestS3Session::commandLineRefusesStrayStorageOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // Each row adds a server entry with storage options that do not fit its address.
    const CliRun run = RunCli(QStringList{"server", "add", "Stray"} + arguments, m_home->home());
    // Exit code 1 with the reason on standard error.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    // A refused entry is not saved, so the server list stays empty.
    QCOMPARE(RunCli({"server", "list"}, m_home->home()).out, QByteArray());
}

void TestS3Session::answersAreRead()
{
    // A listing page: objects and folders under the prefix, the MD5 of an
    // object sent whole, none for one sent in parts.
    const S3Listing listing = ParseS3Listing(
        "<?xml version=\"1.0\"?><ListBucketResult><Name>b</Name><Prefix>site/</Prefix>"
        "<Contents><Key>site/a.html</Key><ETag>&quot;0123456789abcdef0123456789ABCDEF&quot;</ETag>"
        "<Size>12</Size></Contents>"
        "<Contents><Key>site/big.jpg</Key><ETag>\"0123456789abcdef0123456789abcdef-3\"</ETag>"
        "<Size>99999999</Size></Contents>"
        "<CommonPrefixes><Prefix>site/graphics/</Prefix></CommonPrefixes>"
        "<NextContinuationToken>t+/=</NextContinuationToken></ListBucketResult>",
        "site/");
    // The listing is accepted, and the continuation token is kept as given, not decoded.
    QVERIFY(listing.valid);
    QCOMPARE(listing.nextToken, "t+/=");
    QCOMPARE(listing.entries.size(), 3);
    QCOMPARE(listing.entries[0].name, "a.html");
    QCOMPARE(listing.entries[0].size, 12);
    // The quotes around the ETag, written here as XML entities, are removed and the hex is
    // lowercased into an MD5.
    QCOMPARE(listing.entries[0].md5, "0123456789abcdef0123456789abcdef");
    // An ETag with a part count such as "-3" is not an MD5 of the content, so none is kept.
    QCOMPARE(listing.entries[1].md5, QByteArray());
    // A common prefix becomes a folder entry, without the listing prefix or the trailing slash.
    QCOMPARE(listing.entries[2].name, "graphics");
    QVERIFY(listing.entries[2].isDirectory);
    // Any XML that is not a bucket listing, such as a proxy's page, makes the listing invalid.
    QVERIFY(!ParseS3Listing("<html>a proxy's page</html>", "").valid);

    // A wrong region: the service names the bucket's own.
    const S3Error error = ParseS3Error(
        "<Error><Code>AuthorizationHeaderMalformed</Code><Message>the region 'us-east-1' is wrong; expecting "
        "'eu-west-1'</Message><Region>eu-west-1</Region></Error>");
    // The error's Region element names the region the request should have used.
    QCOMPARE(error.code, "AuthorizationHeaderMalformed");
    QCOMPARE(error.region, "eu-west-1");
    QVERIFY(error.message.contains("expecting"));
}

void TestS3Session::requestsAreWrittenToBeSigned()
{
    // Sorted and encoded as the signature covers them; "/" kept only when asked.
    const S3Query query{
        {"prefix", "my site/"}, {"list-type", "2"}, {"delimiter", "/"}, {"continuation-token", "a+b="}};
    // Parameters sorted by name, with every reserved character percent-encoded, "/" included.
    QCOMPARE(S3QueryString(query),
             "continuation-token=a%2Bb%3D&delimiter=%2F&list-type=2&prefix=my%20site%2F");
    // With the second argument true, "/" stays as it is and everything else is encoded as before.
    QCOMPARE(S3QueryString(query, true),
             "continuation-token=a%2Bb%3D&delimiter=/&list-type=2&prefix=my%20site/");
    // Path style: endpoint, then bucket, then key. The space and "+" are encoded and the key's
    // slashes are kept.
    QCOMPARE(S3ObjectUrl("http://127.0.0.1:9000", "b", "site/My Photo+1.jpg"),
             "http://127.0.0.1:9000/b/site/My%20Photo%2B1.jpg");
    // With no endpoint and no region, the public service's endpoint in us-east-1 is used.
    QCOMPARE(S3EndpointOrDefault("", ""), "https://s3.us-east-1.amazonaws.com");
    // A given endpoint wins over the region and loses its trailing slash.
    QCOMPARE(S3EndpointOrDefault("https://storage.example/", "eu-west-1"), "https://storage.example");

    QCOMPARE(S3ContentType("a.html", "<HTML>plain</HTML>"), "text/html; charset=utf-8");
    // A lone byte 0xE9 is not valid UTF-8, so the page is labelled windows-1252 instead.
    QCOMPARE(S3ContentType("a.htm", "caf\xe9"), "text/html; charset=windows-1252");
    // The extension is matched regardless of case.
    QCOMPARE(S3ContentType("graphics/a.JPG", {}), "image/jpeg");
    QCOMPARE(S3ContentType("a.webp", {}), "image/webp");
    QCOMPARE(S3ContentType("a.css", {}), "text/css");
    QCOMPARE(S3ContentType("velmora-manifest.json", {}), "application/json");
}

void TestS3Session::siteAddress_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // No region means us-east-1, which appears after a dash in the website host name.
    QTest::newRow("public service, first regions")
        << ""
        << ""
        << ""
        << "http://my-site.s3-website-us-east-1.amazonaws.com/pages/";
    // A named region such as eu-central-1 follows a dot instead.
    QTest::newRow("public service, later regions")
        << ""
        << "eu-central-1"
        << ""
        << "http://my-site.s3-website.eu-central-1.amazonaws.com/pages/";
    // On another endpoint the site is served path style, with the bucket and prefix after the
    // endpoint.
    QTest::newRow("another service") << "https://storage.example:9000"
                                     << ""
                                     << ""
                                     << "https://storage.example:9000/my-site/pages/";
    // A URL set by the user is returned as it stands, whatever the endpoint or region.
    QTest::newRow("the user's own") << ""
                                    << ""
                                    << "https://www.family.example/"
                                    << "https://www.family.example/";
}

void TestS3Session::siteAddress()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, region);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    tWWWServerType1 server;
    // Bucket "my-site" with prefix "pages". The expected addresses end the prefix with a slash.
    server.Address = "s3://my-site/pages";
    server.Endpoint = endpoint;
    server.Region = region;
    server.URL = url;
    QCOMPARE(SiteAddress(server), expected);
}

QTEST_GUILESS_MAIN(TestS3Session)
#include "tst_s3session.moc"
