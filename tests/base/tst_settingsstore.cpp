/*
 * Exercises the INI-backed SettingsStore, along with the app folder setup, text encoding and
 * atomic writing next to it. Most tests create a store on a path inside a QTemporaryDir and open
 * it with openAppSubKey(QString(), true) so the file exists, then write and read sections and
 * keys. The disk side is checked in three ways: ReadTestFile gives the exact bytes, statOf gives
 * the inode, and freshReaderOf gives a newly parsed copy. Comparing inodes tells a file replaced
 * by a new one from a file rewritten in place. Batches, snapshots and edits by another run are
 * checked for when the file changes and what the store reads in the meantime.
 */
#include "base/appfolders.h"
#include "base/atomicfile.h"
#include "base/settingsstore.h"
#include "base/textencoding.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// The struct starts zeroed, and the return value of stat is not checked, so on a missing path
// every field, st_ino included, reads 0.
struct stat statOf(const QString &path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// What is on disk, read by a store that has never seen the file: a copy
// under a new name, so nothing parsed earlier in this process is reused.
std::unique_ptr<SettingsStore> freshReaderOf(const QString &path)
{
    // The counter is shared by every call in the process, so the copies are named ".copy1",
    // ".copy2" and so on, and no two collide.
    static int copies = 0;
    const QString copy = path + QStringLiteral(".copy%1").arg(++copies);
    QFile::copy(path, copy);
    return std::make_unique<SettingsStore>(copy);
}

}  // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesFallbacksAndIgnoresWrites()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("none.ini"));
        // With no file, a missing key reads as an empty string, not the "ERROR" an opened file
        // gives.
        QCOMPARE(store.readSetting("General", "PlaySounds"), QString());
        store.writeSetting("General", "PlaySounds", "No");
        // writeSetting does not create a missing file.
        QVERIFY(!store.exists());
        // A false default is not stored, so the file is still absent afterwards.
        QCOMPARE(store.readBoolSetting("General", "X", false), false);
        QVERIFY(!store.exists());
        // A true default creates the key.
        QCOMPARE(store.readBoolSetting("General", "X", true), true);
        QVERIFY(store.exists());
    }

    void missingValueReadsError()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("s.ini"));
        // With true the file is created, and from then on a key that is absent reads as the text
        // "ERROR".
        QVERIFY(store.openAppSubKey(QString(), true));
        QCOMPARE(store.readSetting("General", "Nothing"), QString("ERROR"));
        store.writeSetting("General", "PlaySounds", "yes");
        QCOMPARE(store.readSetting("General", "PlaySounds"), QString("yes"));
    }

    void readBoolSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        // The text is parsed as a number: hexadecimal after a 0x or 0X prefix, decimal otherwise.
        // Any non-zero value is true and zero is false.
        QTest::newRow("hex non-zero") << "0x1F" << false << true;
        QTest::newRow("hex zero") << "0X0" << true << false;
        QTest::newRow("decimal") << "12" << false << true;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("negative") << "-1" << false << true;
        // Text that does not parse as a number gives back the default whatever it is.
        QTest::newRow("not a number") << "Yes" << true << true;
        QTest::newRow("not a number, default false") << "Yes" << false << false;
        // "0x" with no digits is not a number, so the default true is returned.
        QTest::newRow("two characters 0x") << "0x" << true << true;
    }
    void readBoolSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("s.ini"));
        store.openAppSubKey(QString(), true);
        store.writeSetting("General", "Flag", stored);
        QCOMPARE(store.readBoolSetting("General", "Flag", defaultValue), expected);
    }

    void anyTextIsAName()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("s.ini"));
        store.openAppSubKey(QString(), true);
        // Slash, backslash, percent, quotes, brackets, equals and semicolon must all survive a
        // round trip as a section name.
        const QString name = R"(My site / home\page 100% "é", [x]=y;)";
        store.setValue(QStringList{"WWWServers", name}, "Address", "ftp.example.org");
        QCOMPARE(store.childSections({"WWWServers"}), QStringList{name});
        QCOMPARE(store.value(QStringList{"WWWServers", name}, "Address"), QString("ftp.example.org"));
        // A value containing ", " comes back as one string and is not split into a list.
        store.setValue("General", "List", "a, b");
        QCOMPARE(store.value("General", "List"), QString("a, b"));
        store.removeSection({"WWWServers"});
        QVERIFY(store.childSections({"WWWServers"}).isEmpty());
    }

    void olderFilesReadUnchanged()
    {
        // A file as the store has always written it: "/", "\" and "%" in a
        // name escaped by the store, everything else by the INI layer.
        const QByteArray older
            = "[%General]\n"
              "HomePageAddress=\"http://home.example/a, b\"\n"
              "PlaySounds=No\n"
              "\n"
              "[WWWServers]\n"
              "Home%252FSite%20%255C%20100%2525%20%5Bx%5D%3Dy%3B\\Address=ftp.example.net:21\n"
              "Home%252FSite%20%255C%20100%2525%20%5Bx%5D%3Dy%3B\\ExtendedA=SoHo/Studios\n"
              "Home%252FSite%20%255C%20100%2525%20%5Bx%5D%3Dy%3B\\Order=0\n"
              "LastServer=Plain\n"
              "Plain\\Address=plain.example.net\n"
              "Plain\\Order=1\n"
              "Plain\\Password=\"38,6,27,18\"\n";
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        WriteTestFile(path, older);
        SettingsStore store(path);
        QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("No"));
        QCOMPARE(store.value("General", "HomePageAddress"), QStringLiteral("http://home.example/a, b"));
        // The "/" in this name is stored as %252F: the store writes %2F, then the INI layer
        // escapes its "%" as %25.
        const QString odd = R"(Home/Site \ 100% [x]=y;)";
        QCOMPARE(store.childSections({"WWWServers"}), (QStringList{odd, "Plain"}));
        QCOMPARE(store.value(QStringList{"WWWServers", odd}, "ExtendedA"), QStringLiteral("SoHo/Studios"));
        // The quoted value comes back without its quotes and as one string, commas included.
        QCOMPARE(store.value(QStringList{"WWWServers", "Plain"}, "Password"), QStringLiteral("38,6,27,18"));
        QCOMPARE(store.value(QStringList{"WWWServers"}, "LastServer"), QStringLiteral("Plain"));

        // A write leaves every other line as it was: older readers read the
        // file as before.
        store.writeSetting("General", "SaveInfo", "No");
        QByteArray expected = older;
        // The new key goes in straight after the last key of the "[%General]" section, and every
        // other byte stays the same.
        expected.replace("PlaySounds=No\n", "PlaySounds=No\nSaveInfo=No\n");
        QCOMPARE(ReadTestFile(path), expected);
    }

    void batchReachesTheFileInOneReplacement()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        SettingsStore store(path);
        store.openAppSubKey(QString(), true);
        store.writeSetting("General", "PlaySounds", "Yes");
        const QByteArray before = ReadTestFile(path);
        const ino_t inode = statOf(path).st_ino;

        store.beginBatch();
        store.removeSection({"General"});
        for (int i = 0; i < 100; ++i)
            store.setValue(QStringList{"WWWServers", QString::number(i)}, "Address", "host");
        // A second beginBatch nests. The commitBatch that follows only closes this inner level, so
        // nothing reaches the disk until the outer commit.
        store.beginBatch();
        store.setValue("General", "ShowJoy", "No");
        QVERIFY(store.commitBatch());
        // The store reads what it was told; the file is untouched.
        QCOMPARE(store.childSections({"WWWServers"}).size(), 100);
        QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("ERROR"));
        QCOMPARE(ReadTestFile(path), before);
        QCOMPARE(statOf(path).st_ino, inode);

        QString error;
        QVERIFY(store.commitBatch(&error));
        QVERIFY(error.isEmpty());
        // A new inode shows that the file was written under another name and moved over the old
        // one.
        QVERIFY(statOf(path).st_ino != inode);  // replaced, not rewritten in place
        const auto reader = freshReaderOf(path);
        QCOMPARE(reader->childSections({"WWWServers"}).size(), 100);
        // The removal of General made inside the batch reaches the disk along with the 100 new
        // sections.
        QCOMPARE(reader->readSetting("General", "PlaySounds"), QStringLiteral("ERROR"));
        QCOMPARE(reader->readSetting("General", "ShowJoy"), QStringLiteral("No"));
    }

    void sameValueLeavesTheFileAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        SettingsStore store(path);
        store.openAppSubKey(QString(), true);
        store.writeSetting("General", "Path", "/opt/velmora");
        const ino_t inode = statOf(path).st_ino;

        // An unchanged value still returns true but leaves the file untouched, so its inode stays
        // the same.
        QVERIFY(store.setValue("General", "Path", "/opt/velmora"));
        QCOMPARE(statOf(path).st_ino, inode);
        // A text read back as a list is not the same value: it is written.
        WriteTestFile(path, "[General]\nPath=a, b\n");
        const ino_t handWritten = statOf(path).st_ino;
        QVERIFY(store.setValue("General", "Path", "a, b"));
        QVERIFY(statOf(path).st_ino != handWritten);
        QVERIFY(store.setValue("General", "Path", "/usr/bin"));
        QCOMPARE(freshReaderOf(path)->readSetting("General", "Path"), QStringLiteral("/usr/bin"));
    }

    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("gone/s.ini");
        SettingsStore store(path);
        // openAppSubKey succeeds here even though the "gone" folder did not exist beforehand.
        QVERIFY(store.openAppSubKey(QString(), true));
        store.beginBatch();
        store.setValue("General", "ShowJoy", "No");
        // Its folder replaced by a file: not even root can write there.
        QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        WriteTestFile(dir.filePath("gone"), "a file");
        QString error;
        // The failing commit returns false and puts a message naming the file's path into error.
        QVERIFY(!store.commitBatch(&error));
        QVERIFY2(error.contains("gone/s.ini"), qPrintable(error));
    }

    void changesOfAnotherRunAreSeen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        SettingsStore store(path);
        store.openAppSubKey(QString(), true);
        store.writeSetting("General", "PlaySounds", "Yes");
        QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("Yes"));

        WriteTestFile(path, "[%General]\nPlaySounds=No\nShowJoy=No\n");
        // A change made on disk by another run is picked up on the next read, with no reopening.
        QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("No"));
        // A write keeps what the other run wrote.
        store.writeSetting("General", "SaveInfo", "No");
        const QByteArray text = ReadTestFile(path);
        QVERIFY(text.contains("ShowJoy=No"));
        QVERIFY(text.contains("SaveInfo=No"));

        // A snapshot reads the copy it began with.
        {
            // While the snapshot lives, reads return the contents from when it was made. After its
            // scope ends, the file's current contents are read again.
            const SettingsStore::Snapshot snapshot(store);
            WriteTestFile(path, "[%General]\nPlaySounds=Yes, with a longer text\n");
            QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("No"));
        }
        QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("Yes, with a longer text"));
    }

    void fileIsKeptPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        SettingsStore store(path);
        store.openAppSubKey(QString(), true);
        // A newly created file has mode 0600.
        QCOMPARE(statOf(path).st_mode & 0777, mode_t(0600));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        store.writeSetting("General", "PlaySounds", "No");
        // After the mode is widened to 0644 by hand, the next write leaves the file at 0600 again.
        QCOMPARE(statOf(path).st_mode & 0777, mode_t(0600));
        QCOMPARE(store.readSetting("General", "PlaySounds"), QStringLiteral("No"));
    }

    void appFolderAndItsSubfolders()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        // InitAppFolder sets the folder the other getters build on and creates the subfolders
        // checked below.
        QVERIFY(InitAppFolder(home));
        QCOMPARE(AppFolder(), home);
        QCOMPARE(HTMLFolder(), home + "/HTMLFiles");
        QVERIFY(QDir(GraphicsFolder()).exists());
        QVERIFY(QDir(DocumentFolder()).exists());
        QVERIFY(QDir(TemplateFolder()).exists());
        QCOMPARE(StylesFile(), home + "/Styles.data");
        // The ".." is resolved, so "home/../home" gives the same folder as home.
        QCOMPARE(DefaultAppFolder(home + "/../home"), home);
    }

    void textEncoding()
    {
        QCOMPARE(DecodeText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
        // Not UTF-8: Windows-1252, the euro sign and curly quotes included.
        QCOMPARE(DecodeText("caf\xe9 \x80 \x93"), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9c"));
        // Only non-ASCII characters become decimal references, one per code point: é is 233 and
        // U+1F600 is 128512, not two surrogates. ASCII such as "<" passes through unchanged.
        QCOMPARE(EncodeHtmlAscii(QString::fromUtf8("\xc3\xa9<\xf0\x9f\x98\x80")),
                 QByteArray("&#233;<&#128512;"));
    }

    void atomicWriteKeepsOldFileOnFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        QVERIFY(WriteFileAtomically(path, QByteArray("old")));
        QString error;
        // A writer callback that returns false abandons the write, even after it has written
        // bytes.
        QVERIFY(!WriteFileAtomically(
            path,
            [](QIODevice &d) {
                d.write("half");
                return false;
            },
            &error));
        QCOMPARE(ReadTestFile(path), QByteArray("old"));
        // A path whose folder does not exist fails, and error names that folder.
        QVERIFY(!WriteFileAtomically(dir.filePath("no/such/folder/x"), QByteArray("x"), &error));
        QVERIFY(error.contains("no/such/folder"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
