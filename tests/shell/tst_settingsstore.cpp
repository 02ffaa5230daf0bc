/*
 * Checks the settings store, the application folders, text decoding and encoding, and atomic file
 * writes; slots that touch the disk each use a fresh temporary folder. The store reads and writes
 * nothing until openAppSubKey opens it with creation allowed, and from then on a missing value
 * reads as the text ERROR. A boolean setting is read from its stored text as a number and falls
 * back to the default when the text is not one. Sections may be named by any text and are nested
 * by passing a list of names.
 */
#include "shell/appfolders.h"
#include "shell/settingsstore.h"
#include "shell/textencoding.h"
#include "shell/atomicfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesFallbacksAndIgnoresWrites()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("none.ini"));
        // Before openAppSubKey a read gives an empty string, and neither a write nor a boolean
        // read with a false default creates the file.
        QCOMPARE(store.readSetting("General", "PlaySounds"), QString());
        store.writeSetting("General", "PlaySounds", "No");
        QVERIFY(!store.exists());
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
        QVERIFY(store.openAppSubKey(QString(), true));
        QCOMPARE(store.readSetting("General", "Nothing"), QString("ERROR"));
        store.writeSetting("General", "PlaySounds", "yes");
        QCOMPARE(store.readSetting("General", "PlaySounds"), QString("yes"));
    }

    // Stored text counts as a number in decimal or after a 0x or 0X prefix, and any non-zero value
    // is true; text that is no number, such as Yes or a bare 0x, gives the default instead.
    void readBoolSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("hex non-zero") << "0x1F" << false << true;
        QTest::newRow("hex zero") << "0X0" << true << false;
        QTest::newRow("decimal") << "12" << false << true;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("negative") << "-1" << false << true;
        QTest::newRow("not a number") << "Yes" << true << true;
        QTest::newRow("not a number, default false") << "Yes" << false << false;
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
        // Slashes, backslashes, percent signs, quotes, brackets, equals signs and semicolons must
        // all survive as one section name and come back unchanged from childSections.
        const QString name = R"(My site / home\page 100% "é", [x]=y;)";
        store.setValue(QStringList{"WWWServers", name}, "Address", "ftp.example.org");
        QCOMPARE(store.childSections({"WWWServers"}), QStringList{name});
        QCOMPARE(store.value(QStringList{"WWWServers", name}, "Address"),
                 QString("ftp.example.org"));
        // A comma in a value must not split it into a list.
        store.setValue("General", "List", "a, b");
        QCOMPARE(store.value("General", "List"), QString("a, b"));
        store.removeSection({"WWWServers"});
        QVERIFY(store.childSections({"WWWServers"}).isEmpty());
    }

    void appFolderAndItsSubfolders()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        QVERIFY(InitAppFolder(home));
        QCOMPARE(AppFolder(), home);
        QCOMPARE(HTMLFolder(), home + "/HTMLFiles");
        QVERIFY(QDir(GraphicsFolder()).exists());
        QVERIFY(QDir(DocumentFolder()).exists());
        QVERIFY(QDir(TemplateFolder()).exists());
        QCOMPARE(StylesFile(), home + "/Styles.data");
        // DefaultAppFolder resolves the two dots and gives back the same home.
        QCOMPARE(DefaultAppFolder(home + "/../home"), home);
    }

    void textEncoding()
    {
        QCOMPARE(DecodeText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
        // Not UTF-8: Windows-1252, the euro sign and curly quotes included.
        QCOMPARE(DecodeText("caf\xe9 \x80 \x93"), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9c"));
        // Each character outside ASCII becomes one decimal reference by code point, even one
        // beyond sixteen bits, while the ASCII bracket stays as it is.
        QCOMPARE(EncodeHtmlAscii(QString::fromUtf8("\xc3\xa9<\xf0\x9f\x98\x80")),
                 QByteArray("&#233;<&#128512;"));
    }

    void atomicWriteKeepsOldFileOnFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        QVERIFY(WriteFileAtomically(path, QByteArray("old")));
        QString error;
        // The writer gives up after writing half, so the whole write must fail and the old text
        // must stay on disk.
        QVERIFY(!WriteFileAtomically(path, [](QIODevice &d) { d.write("half"); return false; }, &error));
        QCOMPARE(test::ReadTestFile(path), QByteArray("old"));
        QVERIFY(!WriteFileAtomically(dir.filePath("no/such/folder/x"), QByteArray("x"), &error));
        // The error text must carry the path of the folder that does not exist.
        QVERIFY(error.contains("no/such/folder"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
