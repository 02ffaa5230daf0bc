// The manifest of what was sent to a server: read back as written, anything
// else read as no manifest, and the decision what to send.
#include "base/stringtable.h"
#include "publish/publishmanifest.h"

#include <QTest>

using namespace velmora;

// Registering SendReason as a metatype lets it be a column type in whatSent_data and be read back
// with QFETCH.
Q_DECLARE_METATYPE(velmora::SendReason)

class TestPublishManifest : public QObject
{
    Q_OBJECT

private slots:
    void writtenManifestReadsBack();
    void anythingElseIsNoManifest_data();
    void anythingElseIsNoManifest();
    void whatIsSent_data();
    void whatIsSent();
};

namespace {

// At 64 characters this has the length of a SHA-256 digest written in hex, so it passes the digest
// check. The "digest too short" row shows a two-character value being rejected.
const QByteArray Digest(64, 'a');
// Differs from Digest in every character, so any comparison of the two notices the change.
const QByteArray OtherDigest(64, 'b');

}  // namespace

void TestPublishManifest::writtenManifestReadsBack()
{
    PublishManifest manifest;
    manifest.insert("MyPage.html", {1200, Digest, 1180});
    // 5000000000 is larger than a 32-bit int can hold, so the round trip proves sizes keep 64
    // bits. The name has a folder and a space, and -1 is the "no remote size" value.
    manifest.insert("graphics/a b.gif", {5000000000LL, OtherDigest, -1});
    // Writing with ManifestJson and reading with ParseManifest must give back the same entries,
    // checked field by field below.
    const PublishManifest read = ParseManifest(ManifestJson(manifest));
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.value("MyPage.html").remoteSize, 1180);
    QCOMPARE(read.value("graphics/a b.gif").size, 5000000000LL);
    QCOMPARE(read.value("graphics/a b.gif").sha256, OtherDigest);
    QCOMPARE(read.value("graphics/a b.gif").remoteSize, -1);
}

void TestPublishManifest::anythingElseIsNoManifest_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("entries");
    // A well-formed file entry that the rows below reuse. Cutting it, or placing it under another
    // version, shows which faults cost the whole manifest.
    const QByteArray entry = "{\"size\": 10, \"sha256\": \"" + Digest + "\"}";
    QTest::newRow("empty") << QByteArray() << 0;
    // Truncated JSON yields no entries at all, not the ones read before the cut.
    QTest::newRow("cut short") << QByteArray("{\"version\": 1, \"files\": {\"a.gif\": ") + entry.left(10)
                               << 0;
    // Only version 1 is read. Any other version discards every entry, even one that would be
    // valid.
    QTest::newRow("another version") << "{\"version\": 2, \"files\": {\"a.gif\": " + entry + "}}" << 0;
    QTest::newRow("a list") << QByteArray("[1, 2]") << 0;
    QTest::newRow("digest too short")
        << QByteArray("{\"version\": 1, \"files\": {\"a.gif\": {\"size\": 10, \"sha256\": \"ab\"}}}") << 0;
    QTest::newRow("no size") << "{\"version\": 1, \"files\": {\"a.gif\": {\"sha256\": \"" + Digest + "\"}}}"
                             << 0;
    // Unlike a bad document or version, one bad entry is dropped on its own: a.gif survives and
    // b.gif, a bare number, does not, giving 1.
    QTest::newRow("one good, one bad")
        << "{\"version\": 1, \"files\": {\"a.gif\": " + entry + ", \"b.gif\": 7}}" << 1;
}

void TestPublishManifest::anythingElseIsNoManifest()
{
    QFETCH(QByteArray, json);
    QFETCH(int, entries);
    // Only the entry count is compared, since each row's point is how much of the input survives.
    QCOMPARE(ParseManifest(json).size(), entries);
}

void TestPublishManifest::whatIsSent_data()
{
    QTest::addColumn<QByteArray>("localDigest");
    QTest::addColumn<qint64>("localSize");
    QTest::addColumn<bool>("known");         // in the manifest, as sent: Digest, 100 bytes
    QTest::addColumn<qint64>("remoteSize");  // recorded after sending, -1 none
    QTest::addColumn<qint64>("listed");      // NotListed, -1 or a size
    QTest::addColumn<bool>("sendAll");
    QTest::addColumn<SendReason>("reason");
    // The local digest and size match the manifest, and the listing shows 100 bytes. Nothing
    // differs, so Unchanged.
    QTest::newRow("as sent") << Digest << qint64(100) << true << qint64(-1) << qint64(100) << false
                             << SendReason::Unchanged;
    // A listing with no size (-1) skips the size check, so a known, matching file stays Unchanged.
    QTest::newRow("listed without a size")
        << Digest << qint64(100) << true << qint64(-1) << qint64(-1) << false << SendReason::Unchanged;
    QTest::newRow("never sent") << Digest << qint64(100) << false << qint64(-1) << qint64(100) << false
                                << SendReason::New;
    QTest::newRow("content changed") << OtherDigest << qint64(100) << true << qint64(-1) << qint64(100)
                                     << false << SendReason::Changed;
    // The manifest still vouches for the file, but the server listing lacks it, so it goes again
    // as Missing.
    QTest::newRow("deleted by hand") << Digest << qint64(100) << true << qint64(-1) << NotListed << false
                                     << SendReason::Missing;
    QTest::newRow("other size there")
        << Digest << qint64(100) << true << qint64(-1) << qint64(60) << false << SendReason::OtherSize;
    // With a remote size of 104 recorded after sending, the listing is compared to 104, not to the
    // local 100. The 104 listed here therefore means Unchanged.
    QTest::newRow("text stored with other line ends")
        << Digest << qint64(100) << true << qint64(104) << qint64(104) << false << SendReason::Unchanged;
    // The same recorded 104 against a listed 100 gives OtherSize. The listed 100 equals the local
    // size but not what the server held after sending.
    QTest::newRow("text cut short there")
        << Digest << qint64(100) << true << qint64(104) << qint64(100) << false << SendReason::OtherSize;
    // sendAll overrides a file that would otherwise be Unchanged.
    QTest::newRow("every file asked for")
        << Digest << qint64(100) << true << qint64(-1) << qint64(100) << true << SendReason::EveryFile;
}

void TestPublishManifest::whatIsSent()
{
    QFETCH(QByteArray, localDigest);
    QFETCH(qint64, localSize);
    QFETCH(bool, known);
    QFETCH(qint64, remoteSize);
    QFETCH(qint64, listed);
    QFETCH(bool, sendAll);
    QFETCH(SendReason, reason);
    PublishManifest manifest;
    // A known file is recorded as sent with size 100 and Digest. Only its remote size varies by
    // row.
    if (known)
        manifest.insert("graphics/a.gif", {100, Digest, remoteSize});
    const SendReason decided
        = DecideSend({"graphics/a.gif", localSize, localDigest, {}}, manifest, listed, sendAll);
    QCOMPARE(decided, reason);
    // Every reason returned must have a non-empty text for the user.
    QVERIFY(!SendReasonText(decided).isEmpty());
}

QTEST_GUILESS_MAIN(TestPublishManifest)
#include "tst_publishmanifest.moc"
