// Publishing into a folder: each file is written beside its place and put
// there whole, a replaced file keeps its permissions, and nothing is left
// beside the files however a send ends.
#include "publish/foldersession.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace velmora;
using namespace velmora::test;

class TestFolderSession : public QObject
{
    Q_OBJECT

private slots:
    void filesArePutInPlaceWhole();
    void aCancelledSendLeavesTheOldFile();

private:
    QStringList everything(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

void TestFolderSession::filesArePutInPlaceWhole()
{
    QTemporaryDir local, stick;
    WriteTestFile(local.filePath("page.html"), "new page");
    WriteTestFile(stick.filePath("site/page.html"), "old page");
    // The unusual permissions (owner read and write, group read only) let the test see whether the
    // replacing file takes them over.
    QVERIFY(QFile::setPermissions(stick.filePath("site/page.html"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    FolderSession session;
    QVERIFY(session.connectToHost("file://" + stick.path(), QString(), QString()));
    QVERIFY(session.changeDirectory("site"));
    QVERIFY(session.sendFile(local.filePath("page.html"), "page.html", false));
    // The same local file is sent under a name that does not exist yet, so the test can see which
    // permissions a newly made file gets.
    QVERIFY(session.sendFile(local.filePath("page.html"), "new.html", false));
    session.disconnect();
    QCOMPARE(session.error(), 0);

    QCOMPARE(ReadTestFile(stick.filePath("site/page.html")), QByteArray("new page"));
    // Qt sets the User flags for the running user. The test owns this file, so those flags equal
    // the Owner flags here.
    QCOMPARE(QFile::permissions(stick.filePath("site/page.html")),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
    // A new file gets what the user's file mask gives any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat made { };
    QCOMPARE(::stat(QFile::encodeName(stick.filePath("site/new.html")).constData(), &made), 0);
    // The umask can only be read by setting it, so the lines above set 0 and restore the old mask
    // at once. With a mask of 022, the expected mode is 0666 & ~022 = 0644.
    QCOMPARE(made.st_mode & 0777, 0666 & ~mask);
    // Only the two published names may remain. A temporary file written beside its target would
    // show up here, because everything() also lists hidden entries.
    QCOMPARE(everything(stick.filePath("site")), (QStringList{"new.html", "page.html"}));
}

void TestFolderSession::aCancelledSendLeavesTheOldFile()
{
    QTemporaryDir local, stick;
    // The file is 3 MiB, so the send is expected to report progress with sent above zero part way
    // through, and the handler cancels it there.
    WriteTestFile(local.filePath("big.jpg"), QByteArray(3 * 1024 * 1024, 'b'));
    WriteTestFile(stick.filePath("big.jpg"), "old picture");

    FolderSession session;
    QVERIFY(session.connectToHost("file://" + stick.path(), QString(), QString()));
    session.setProgressHandler([&](qint64 sent, qint64) {
        if (sent > 0)
            session.cancel();
    });
    // The send is called with its last argument true, as for a picture. Cancelling makes it return
    // false.
    QVERIFY(!session.sendFile(local.filePath("big.jpg"), "big.jpg", true));
    session.disconnect();
    QCOMPARE(ReadTestFile(stick.filePath("big.jpg")), QByteArray("old picture"));
    // After the cancelled send, the folder must hold only the old file, with no partial copy
    // beside it.
    QCOMPARE(everything(stick.path()), QStringList{"big.jpg"});
}

QTEST_GUILESS_MAIN(TestFolderSession)
#include "tst_foldersession.moc"
