// The ISP preset files of the "servers" folder.
#include "base/appfolders.h"
#include "publish/isppresets.h"
#include "publish/serverwizardrules.h"
#include "support/testsupport.h"

#include <algorithm>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// Every slot that writes presets creates a TempHome first, so the files it puts under
// ServersFolder() and the lists it loads stay apart from those of the other slots.
class TestIspPresets : public QObject
{
    Q_OBJECT

private slots:
    void readsKeysWithDefaults();
    void quotedValuesLoseTheirQuotes_data();
    void quotedValuesLoseTheirQuotes();
    void listSkipsFoldersAndNamelessFiles();
    void findIspTakesTheLastOfEqualNames();
    void missingFolderGivesNoPresets();
    void aNewHomeGetsTheShippedPresets();
};

void TestIspPresets::readsKeysWithDefaults()
{
    TempHome home;
    // The file mixes a ';' comment line, CRLF endings, a section name in other case, blanks around
    // '=' and a Password key; the checks below show all of these are read past, and only the keys
    // ISPDetails holds are taken.
    WriteTestFile(ServersFolder() + "/a.inf",
                  "; a provider\r\n[Server Options]\r\nLogin=0\r\n"
                  "[server details]\r\nNAME = Homestead\r\nAddress=ftp.home.example\r\n"
                  "Directory=\\www\\%login%\r\nURL=http://home.example/~%LOGIN%, welcome\r\n"
                  "Password=never read\r\n");
    const ISPDetails preset = ReadISPFile("a.inf");
    QCOMPARE(preset.Name, QStringLiteral("Homestead"));
    QVERIFY(!preset.Login);
    // CreateDir is absent from this file and so reads as false, while an absent Login reads as
    // true, as b.inf shows.
    QVERIFY(!preset.CreateDir);
    QCOMPARE(preset.Address, QStringLiteral("ftp.home.example"));
    QCOMPARE(preset.Directory, QStringLiteral("\\www\\%login%"));
    // The comma and all after it stay in the URL, and %LOGIN% keeps its case: the value is taken
    // whole, up to the line end.
    QCOMPARE(preset.URL, QStringLiteral("http://home.example/~%LOGIN%, welcome"));

    WriteTestFile(ServersFolder() + "/b.inf", "[Server Options]\nCreateDir=1\n[Server Details]\nName=B\n");
    const ISPDetails b = ReadISPFile("b.inf");
    QVERIFY(b.CreateDir);
    QVERIFY(b.Login);  // missing Login means a login is needed
}

// Quotes go only when the value, trimmed of blanks around it, both starts and ends with one: `"Say
// "hi""` loses only its outer pair and gives `Say "hi"`, and a lone quote is kept because one
// character cannot be both ends.
void TestIspPresets::quotedValuesLoseTheirQuotes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("quoted") << QByteArray("Name=\"Quoted ISP\"") << "Quoted ISP";
    QTest::newRow("blanks around the quotes") << QByteArray("Name =  \"Quoted ISP\"  ") << "Quoted ISP";
    QTest::newRow("blanks inside the quotes kept") << QByteArray("Name=\" Padded \"") << " Padded ";
    QTest::newRow("quote inside") << QByteArray("Name=\"Say \"hi\"\"") << "Say \"hi\"";
    QTest::newRow("only an opening quote") << QByteArray("Name=\"Open") << "\"Open";
    QTest::newRow("only a closing quote") << QByteArray("Name=Close\"") << "Close\"";
    QTest::newRow("a lone quote") << QByteArray("Name=\"") << "\"";
    QTest::newRow("not quoted") << QByteArray("Name=Plain ISP") << "Plain ISP";
}

void TestIspPresets::quotedValuesLoseTheirQuotes()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    TempHome home;
    // Login, Address and URL are quoted too, so every row also checks that a quoted 0 still reads
    // as false and that quoted text values are stripped.
    WriteTestFile(ServersFolder() + "/q.inf",
                  "[Server Options]\r\nLogin=\"0\"\r\n[Server Details]\r\n" + line
                      + "\r\nAddress=\"ftp.quoted.example\"\r\nURL=\"http://quoted.example/~%login%\"\r\n");
    const ISPDetails preset = ReadISPFile("q.inf");
    QCOMPARE(preset.Name, name);
    QCOMPARE(preset.Address, QStringLiteral("ftp.quoted.example"));
    QCOMPARE(preset.URL, QStringLiteral("http://quoted.example/~%login%"));
    QVERIFY(!preset.Login);
}

void TestIspPresets::listSkipsFoldersAndNamelessFiles()
{
    TempHome home;
    const QString folder = ServersFolder();
    // Numeric prefixes set the expected order; 2-folder.inf is a directory, 3-nameless.inf has no
    // Name, 4-other.txt has the wrong extension, and 5-LAST.INF shows the extension is matched
    // without regard to case.
    WriteTestFile(folder + "/1-first.inf", "[Server Details]\nName=First\n");
    QVERIFY(QDir().mkpath(folder + "/2-folder.inf"));
    WriteTestFile(folder + "/3-nameless.inf", "[Server Details]\nAddress=x\n");
    WriteTestFile(folder + "/4-other.txt", "[Server Details]\nName=Not a preset\n");
    WriteTestFile(folder + "/5-LAST.INF", "[Server Details]\nName=Last\n");
    QStringList names;
    for (const ISPDetails &preset : LoadISPList())
        names << preset.Name;
    QCOMPARE(names, (QStringList{"First", "Last"}));
}

void TestIspPresets::findIspTakesTheLastOfEqualNames()
{
    TempHome home;
    WriteTestFile(ServersFolder() + "/a.inf", "[Server Details]\nName=Same\nAddress=first\n");
    WriteTestFile(ServersFolder() + "/b.inf", "[Server Details]\nName=Other\n");
    WriteTestFile(ServersFolder() + "/c.inf", "[Server Details]\nName=Same\nAddress=second\n");
    const ISPList presets = LoadISPList();
    // Index 2 is c.inf, the later of the two 'Same' presets, so a lookup meets the last of equal
    // names.
    QCOMPARE(FindISP(presets, "Same"), 2);
    QCOMPARE(presets.at(FindISP(presets, "Same")).Address, QStringLiteral("second"));
    // Matching is case-sensitive, and an empty name finds nothing.
    QCOMPARE(FindISP(presets, "same"), -1);
    QCOMPARE(FindISP(presets, ""), -1);
}

void TestIspPresets::missingFolderGivesNoPresets()
{
    QTemporaryDir dir;
    // The temporary folder exists but the path inside it does not, so this covers a missing
    // folder, not an empty one.
    QVERIFY(LoadISPList(dir.filePath("no such folder")).isEmpty());
}

// The shipped presets describe the hosting people have, not a provider:
// each names only how its kind of server is reached, and the user names
// the server.
void TestIspPresets::aNewHomeGetsTheShippedPresets()
{
    QTemporaryDir dir;
    // InitAppFolder on a new home is expected to fill ServersFolder() with the shipped .inf files
    // read below.
    QVERIFY(InitAppFolder(dir.filePath("home")));
    const QStringList files = QDir(ServersFolder()).entryList({"*.inf"}, QDir::Files);
    QVERIFY2(files.size() >= 4, qPrintable(files.join(", ")));
    const ISPList presets = LoadISPList();
    QCOMPARE(presets.size(), files.size());
    QMap<WizardProtocol, ISPDetails> byProtocol;
    for (const ISPDetails &preset : presets) {
        QVERIFY2(!PresetNamesServer(preset), qPrintable(preset.Name));
        QVERIFY2(!preset.Address.isEmpty(), qPrintable(preset.Name));
        // Each preset must be found at its own index, taken from its place in the list; since
        // FindISP returns the last match, a later preset with the same name would give a higher
        // index and fail.
        QCOMPARE(FindISP(presets, preset.Name), int(&preset - presets.data()));
        QVERIFY(preset.CreateDir);
        QString host;
        // insert replaces, so byProtocol keeps the last preset of each protocol; the host found is
        // not used.
        byProtocol.insert(ProtocolOfAddress(preset.Address, &host), preset);
    }
    // Shared hosting: FTP with TLS into public_html, first in the list.
    QString none;
    QCOMPARE(ProtocolOfAddress(presets.first().Address, &none), WizardProtocol::FtpTls);
    QCOMPARE(byProtocol.value(WizardProtocol::FtpTls).Directory, QStringLiteral("public_html"));
    // SFTP hosts, one of them a home folder seen under the login's name.
    QVERIFY(byProtocol.contains(WizardProtocol::Sftp));
    QVERIFY(std::any_of(presets.begin(), presets.end(), [](const ISPDetails &p) {
        // An address of only the scheme, with no host, leaves the host for the user to give.
        return p.Address == QLatin1String("sftp://") && p.URL.contains("~%login%") && p.Login;
    }));
    // A folder on this computer, which takes no login.
    QVERIFY(!byProtocol.value(WizardProtocol::Folder).Login);
    QVERIFY(!byProtocol.contains(WizardProtocol::Ftp));
}

QTEST_GUILESS_MAIN(TestIspPresets)
#include "tst_isppresets.moc"
