// The server list in the settings file, with its protected passwords.
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sodium.h>

#include <sys/stat.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Fixed address, folder, user and URL, so servers differ only in name and password. The default
// empty password gives nothing to seal.
tWWWServerType1 server(const QString &name, const QString &password = QString())
{
    tWWWServerType1 s;
    s.Name = name;
    s.Address = "ftp.example.net:2121";
    s.Directory = "public_html/pages";
    s.UserName = "me";
    s.Password = password;
    s.URL = "http://www.example.net/~me";
    return s;
}

// Raw bytes of the settings file, used to check that no plain password, and no change, reaches the
// disk.
QByteArray settingsText(const SettingsStore &store)
{
    return ReadTestFile(store.filePath());
}

// Permission bits only, for example 0600, with the file-type bits masked off. If stat fails, the
// zeroed struct gives 0.
mode_t modeOf(const QString &path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The pointer points into servers and is valid only while that list lives; returns nullptr when no
// server has the name.
const tWWWServerType1 *find(const ServerList &servers, const QString &name)
{
    for (const tWWWServerType1 &s : servers)
        if (s.Name == name)
            return &s;
    return nullptr;
}

}  // namespace

// Each test runs against a new temporary home through the shared SettingsStore. init opens the
// program's key with creation allowed, so that saves can write.
class TestServerStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void serversRoundTripInTheirOrder();
    void emptyExtendedValuesAreNotStored();
    void lastServerIsKept();
    void damagedValuesDoNotStopTheLoad();
    void serversWithoutOrderComeLast();
    void passwordIsStoredProtected();
    void olderPasswordForms_data();
    void olderPasswordForms();
    void scrambledPasswordIsProtectedOnNextSave();
    void passwordKeyIsASetting();
    void unreadablePasswordIsKeptUntilRetyped_data();
    void unreadablePasswordIsKeptUntilRetyped();
    void keyFileIsMadeWhole();
    void saveIsRefusedBeforeAnythingIsWritten();
    void serverNames_data();
    void serverNames();

private:
    // The test's files last as long as the TempHome; cleanup resets it so the next init starts
    // empty.
    std::unique_ptr<TempHome> m_home;
    // The shared store, so every call in a test reads and writes the same file.
    SettingsStore *store() { return &SettingsStore::shared(); }
};

void TestServerStore::init()
{
    m_home = std::make_unique<TempHome>();
    QVERIFY(OpenAppSubKey(QString(), true));
}

void TestServerStore::cleanup()
{
    m_home.reset();
}

// The odd name holds a slash, a backslash, a percent sign, brackets and punctuation that INI files
// treat specially, and its password holds a comma. The load must return all three servers equal
// field by field and in the order saved, not sorted: "Zeta site" stays before "alpha". ReadServer
// must also return the odd server by its name.
void TestServerStore::serversRoundTripInTheirOrder()
{
    ServerList servers;
    servers << server("Zeta site", "z-pass");
    tWWWServerType1 odd = server("My/Web\\Server %41 [x]=;#,", "with,comma");
    odd.FlatDir = true;
    odd.ISP = "GeoCities";
    odd.ExtendedA = "SoHo/Studios";
    odd.ExtendedB = "2564";
    odd.ExtendedE = "kept";
    servers << odd;
    servers << server("alpha", "");
    SaveServerList(*store(), servers);

    const ServerList loaded = LoadServerList(*store());
    QCOMPARE(loaded.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(loaded.at(i), servers.at(i));
    QCOMPARE(ReadServer(*store(), odd.Name), odd);
}

// An Extended value is written only when it is not empty, and clearing it removes the key on the
// next save. FlatDir is always written, as "0" when false.
void TestServerStore::emptyExtendedValuesAreNotStored()
{
    tWWWServerType1 geo = server("Geo");
    geo.ExtendedA = "Area51";
    SaveServerList(*store(), {geo});
    QVERIFY(store()->hasValue(QStringList{ServersSection, "Geo"}, "ExtendedA"));
    QVERIFY(!store()->hasValue(QStringList{ServersSection, "Geo"}, "ExtendedB"));

    geo.ExtendedA.clear();
    SaveServerList(*store(), {geo});
    QVERIFY(!store()->hasValue(QStringList{ServersSection, "Geo"}, "ExtendedA"));
    QCOMPARE(store()->value(QStringList{ServersSection, "Geo"}, "FlatDir"), QStringLiteral("0"));
}

// Saving a list leaves the last-server setting alone even when that server is gone; GetServerNames
// lists only the servers saved.
void TestServerStore::lastServerIsKept()
{
    SaveServerList(*store(), {server("One"), server("Two")});
    SetLastServer(*store(), "Two");
    SaveServerList(*store(), {server("One")});
    QCOMPARE(LastServer(*store()), QStringLiteral("Two"));
    QCOMPARE(GetServerNames(*store()), QStringList{"One"});
}

// Expected readings: FlatDir "yes" and "2" are true, while "rubbish" and the stored QPoint variant
// are false. An Address holding commas comes back as one string. Servers sort by Order, and D,
// whose Order is not a number, goes after all the others, including E with Order 9.
void TestServerStore::damagedValuesDoNotStopTheLoad()
{
    SaveServerList(*store(), {server("A"), server("B"), server("C"), server("D")});
    // Values as a person or another program might leave them.
    store()->setValue(QStringList{ServersSection, "A"}, "FlatDir", "yes");
    store()->setValue(QStringList{ServersSection, "B"}, "FlatDir", "rubbish");
    store()->setValue(QStringList{ServersSection, "C"}, "FlatDir", "2");
    store()->setValue(QStringList{ServersSection, "D"}, "Order", "first?");
    QFile file(store()->filePath());
    QVERIFY(file.open(QIODevice::Append));
    file.write("\n[WWWServers]\nE\\Address=a, b, c\n"
               "E\\FlatDir=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint\\0\\0\\0\\0\\x1\\0\\0\\0\\x2)\n"
               "E\\Order=9\n");
    file.close();

    const ServerList loaded = LoadServerList(*store());
    QCOMPARE(loaded.size(), 5);
    QCOMPARE(loaded.at(0).Name, QStringLiteral("A"));
    QVERIFY(loaded.at(0).FlatDir);
    QVERIFY(!loaded.at(1).FlatDir);
    QVERIFY(loaded.at(2).FlatDir);
    QCOMPARE(loaded.at(3).Name, QStringLiteral("E"));
    QCOMPARE(loaded.at(3).Address, QStringLiteral("a, b, c"));
    QVERIFY(!loaded.at(3).FlatDir);
    QCOMPARE(loaded.at(4).Name, QStringLiteral("D"));  // its order unreadable: last
}

// Servers with an Order follow its numbers (1 before 5) whatever their names. Those without one
// come after them, sorted by name ("a-old" before "z-old").
void TestServerStore::serversWithoutOrderComeLast()
{
    SaveServerList(*store(), {server("b-second"), server("c-first")});
    store()->setValue(QStringList{ServersSection, "b-second"}, "Order", "5");
    store()->setValue(QStringList{ServersSection, "c-first"}, "Order", "1");
    for (const QString &name : {QStringLiteral("z-old"), QStringLiteral("a-old")})
        store()->setValue(QStringList{ServersSection, name}, "Address", "old.example.net");

    QStringList names;
    for (const tWWWServerType1 &s : LoadServerList(*store()))
        names << s.Name;
    QCOMPARE(names, (QStringList{"c-first", "b-second", "a-old", "z-old"}));
}

// A non-empty password is stored only in protected form, and an empty one as empty text. The key
// file beside the settings file is made with mode 0600. CodePassword with "ENC" and then "DEC"
// gives the password back.
void TestServerStore::passwordIsStoredProtected()
{
    const QString password = "Tr0ub4dor&3";
    SaveServerList(*store(), {server("S", password), server("Empty", "")});
    const QString stored = store()->value(QStringList{ServersSection, "S"}, "Password");
    QVERIFY(PasswordProtector::isProtectedForm(stored));
    QVERIFY(!settingsText(*store()).contains(password.toUtf8()));
    QCOMPARE(store()->value(QStringList{ServersSection, "Empty"}, "Password"), QString());

    const QString keyFile = PasswordProtector::keyFileFor(store()->filePath());
    struct stat info { };
    QCOMPARE(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    QCOMPARE(LoadServerList(*store()).at(0).Password, password);
    QCOMPARE(CodePassword(CodePassword(password, "ENC"), "DEC"), password);

    // Another user's key opens nothing.
    QFile::remove(keyFile);
    // The load still succeeds without the key; only that password comes back empty.
    QCOMPARE(LoadServerList(*store()).at(0).Password, QString());
}

// Older stored forms that "DEC" still reads. A scrambled form is comma-separated numbers, one per
// character, each the character XOR the key character at its place. Example: in "x,N" with N = 'b'
// XOR key[1], "x" reads 0, so 0 XOR key[0] gives key[0], and N XOR key[1] gives 'b'. Blanks after
// commas are accepted. "hunter2" and "1234" come back unchanged, and empty stays empty.
void TestServerStore::olderPasswordForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    const PasswordProtector protector(QString(), QString::fromLatin1(DefaultPasswordKey));
    QTest::newRow("three numbers") << protector.scramble("abc") << "abc";
    QTest::newRow("read back with blanks") << protector.scramble("abc").replace(",", ", ") << "abc";
    QTest::newRow("one number is one character") << protector.scramble("x") << "x";
    QTest::newRow("longer than the key")
        << protector.scramble("0123456789abcdefghijk") << "0123456789abcdefghijk";
    const QChar key0 = QLatin1Char(DefaultPasswordKey[0]);
    const QChar key1 = QLatin1Char(DefaultPasswordKey[1]);
    QTest::newRow("piece not a number reads 0")
        << "x," + QString::number('b' ^ key1.unicode()) << QString(key0) + "b";
    QTest::newRow("plain text") << "hunter2"
                                << "hunter2";
    QTest::newRow("plain number too big for a character") << "1234"
                                                          << "1234";
    QTest::newRow("empty") << ""
                           << "";
}

void TestServerStore::olderPasswordForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QCOMPARE(CodePassword(stored, "DEC"), password);
}

// A scrambled password written by hand loads as plain text. The next save rewrites it in protected
// form, which loads back to the same text.
void TestServerStore::scrambledPasswordIsProtectedOnNextSave()
{
    const PasswordProtector protector(QString(), QString::fromLatin1(DefaultPasswordKey));
    store()->setValue(QStringList{ServersSection, "Old"}, "Password", protector.scramble("legacy!"));
    ServerList servers = LoadServerList(*store());
    QCOMPARE(servers.at(0).Password, QStringLiteral("legacy!"));
    SaveServerList(*store(), servers);
    QVERIFY(
        PasswordProtector::isProtectedForm(store()->value(QStringList{ServersSection, "Old"}, "Password")));
    QCOMPARE(LoadServerList(*store()).at(0).Password, QStringLiteral("legacy!"));
}

// The scramble key is the General/PasswordKey setting, 19 characters by default. Once another key
// is set, "DEC" reads text scrambled with it.
void TestServerStore::passwordKeyIsASetting()
{
    QCOMPARE(QString::fromLatin1(DefaultPasswordKey).size(), 19);
    QCOMPARE(PasswordKey(*store()), QString::fromLatin1(DefaultPasswordKey));
    WriteSetting("General", "PasswordKey", "another key of mine");
    const PasswordProtector theirs(QString(), "another key of mine");
    QCOMPARE(CodePassword(theirs.scramble("pw"), "DEC"), QStringLiteral("pw"));
}

// Each row damages the key or the stored text after a good save. Only a key readable by others
// stops a new password from being stored, and only a key cut short is moved aside under
// ".damaged". Every problem text except the stored-text one takes the key file path as its
// argument.
void TestServerStore::unreadablePasswordIsKeptUntilRetyped_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("problem");      // the text that says why
    QTest::addColumn<bool>("canSeal");     // a new password can be stored afterwards
    QTest::addColumn<bool>("movedAside");  // the key file is kept under another name
    QTest::newRow("key missing") << "missing" << 9202 << true << false;
    QTest::newRow("key cut short") << "cut" << 9203 << true << true;
    QTest::newRow("another user's key") << "foreign" << 9206 << true << false;
    QTest::newRow("key readable by others") << "0644" << 9204 << false << false;
    QTest::newRow("stored text damaged") << "stored" << 9207 << true << false;
}

void TestServerStore::unreadablePasswordIsKeptUntilRetyped()
{
    QFETCH(QString, damage);
    QFETCH(int, problem);
    QFETCH(bool, canSeal);
    QFETCH(bool, movedAside);
    QVERIFY(SaveServerList(*store(), {server("Secret", "open sesame"), server("Plain")}).Saved);
    const QStringList secret{ServersSection, "Secret"};
    const QString keyFile = PasswordProtector::keyFileFor(store()->filePath());
    const QByteArray key = ReadTestFile(keyFile);
    if (damage == "missing") {
        QVERIFY(QFile::remove(keyFile));
    } else if (damage == "cut") {
        // Ten bytes, fewer than a whole key.
        WriteTestFile(keyFile, key.left(10));
    } else if (damage == "foreign") {
        QByteArray other(crypto_secretbox_KEYBYTES, 0);
        randombytes_buf(other.data(), other.size());
        WriteTestFile(keyFile, other);
    } else if (damage == "0644") {
        QVERIFY(QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else if (damage == "stored") {
        // The text carries the "sb1:" marker but too little data to open.
        QVERIFY(store()->setValue(secret, "Password", "sb1:AAAA"));
    }
    const QString stored = store()->value(secret, "Password");
    const QByteArray keyBefore = ReadTestFile(keyFile);
    const mode_t keyModeBefore = modeOf(keyFile);

    // Loading says which server and why, and leaves the key file alone.
    ServerList servers = LoadServerList(*store());
    const tWWWServerType1 *loaded = find(servers, "Secret");
    QVERIFY(loaded);
    // The unreadable password stays in StoredPassword while Password is empty, so a later save can
    // write the stored text back unchanged.
    QVERIFY(loaded->PasswordUnreadable);
    QVERIFY(loaded->Password.isEmpty());
    QCOMPARE(loaded->StoredPassword, stored);
    QCOMPARE(loaded->PasswordProblem, problem == 9207 ? LoadStr(problem) : LoadStr(problem).arg(keyFile));
    QVERIFY(!find(servers, "Plain")->PasswordUnreadable);
    // The message names only servers whose passwords cannot be read, each as "name: problem",
    // together with the text loaded as LoadStr(9201).
    const QString message = UnreadablePasswordsMessage(servers);
    QVERIFY2(message.contains("Secret: " + loaded->PasswordProblem), qPrintable(message));
    QVERIFY(!message.contains("Plain"));
    QVERIFY(message.contains(LoadStr(9201)));
    QCOMPARE(ReadTestFile(keyFile), keyBefore);
    QCOMPARE(modeOf(keyFile), keyModeBefore);

    // A save that needs no key keeps the stored text as it is.
    servers << server("No password");
    // None of these servers has a password to seal, so the save needs no key.
    QVERIFY(SaveServerList(*store(), servers).Saved);
    QCOMPARE(store()->value(secret, "Password"), stored);
    QCOMPARE(ReadTestFile(keyFile), keyBefore);

    // So does one that stores a new password for another server, if it can.
    servers << server("Typed", "new one");
    const QByteArray settingsBefore = settingsText(*store());
    // When sealing is refused, nothing is written: the settings file and the key file stay as they
    // were, and the error carries the problem text.
    const ServerListSaveResult saved = SaveServerList(*store(), servers);
    QCOMPARE(saved.Saved, canSeal);
    QCOMPARE(store()->value(secret, "Password"), stored);
    if (!canSeal) {
        QVERIFY2(saved.Error.contains(loaded->PasswordProblem), qPrintable(saved.Error));
        QCOMPARE(settingsText(*store()), settingsBefore);
        QCOMPARE(ReadTestFile(keyFile), keyBefore);
        return;
    }
    QCOMPARE(find(LoadServerList(*store()), "Typed")->Password, QStringLiteral("new one"));
    // A key moved aside is reported in one notice that names the new file; no other case gives a
    // notice.
    QCOMPARE(saved.Notices.size(), movedAside ? 1 : 0);
    if (movedAside) {
        QCOMPARE(ReadTestFile(keyFile + ".damaged"), keyBefore);
        QVERIFY(saved.Notices.first().contains(keyFile + ".damaged"));
    }
    if (damage == "foreign")
        QCOMPARE(ReadTestFile(keyFile), keyBefore);  // never replaced

    // Typing the password again replaces the stored text.
    servers = LoadServerList(*store());
    for (tWWWServerType1 &s : servers)
        if (s.Name == "Secret")
            s.Password = "retyped";
    QVERIFY(SaveServerList(*store(), servers).Saved);
    const tWWWServerType1 *retyped = find(LoadServerList(*store()), "Secret");
    QVERIFY(!retyped->PasswordUnreadable);
    QCOMPARE(retyped->Password, QStringLiteral("retyped"));
}

// There is no key file before the first save that seals. Decoding an "sb1:" text without a key
// returns empty and creates no key. The save then writes a whole key of crypto_secretbox_KEYBYTES
// bytes with mode 0600, and no other file whose name holds the key file's name is left beside it.
void TestServerStore::keyFileIsMadeWhole()
{
    const QString keyFile = PasswordProtector::keyFileFor(store()->filePath());
    QVERIFY(!QFile::exists(keyFile));
    // Reading passwords never makes a key.
    QCOMPARE(CodePassword("sb1:" + QString::fromLatin1(QByteArray(40, 'A').toBase64()), "DEC"), QString());
    QVERIFY(!QFile::exists(keyFile));
    QVERIFY(SaveServerList(*store(), {server("S", "pw")}).Saved);
    QCOMPARE(ReadTestFile(keyFile).size(), crypto_secretbox_KEYBYTES);
    QCOMPARE(modeOf(keyFile), mode_t(0600));
    // Nothing is left beside it.
    const QStringList files = QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files);
    QCOMPARE(files.filter(QFileInfo(keyFile).fileName()), QStringList{QFileInfo(keyFile).fileName()});
}

// A key readable by its group makes the save fail before the settings file changes. The error
// tells the user to chmod 600 and names the server whose password could not be stored.
void TestServerStore::saveIsRefusedBeforeAnythingIsWritten()
{
    QVERIFY(SaveServerList(*store(), {server("Kept", "pw")}).Saved);
    const QString keyFile = PasswordProtector::keyFileFor(store()->filePath());
    QVERIFY(QFile::setPermissions(keyFile,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QByteArray before = settingsText(*store());
    const ServerListSaveResult saved = SaveServerList(*store(), {server("New", "pw")});
    QVERIFY(!saved.Saved);
    QVERIFY2(saved.Error.contains("chmod 600"), qPrintable(saved.Error));
    QVERIFY(saved.Error.contains("New"));
    QCOMPARE(settingsText(*store()), before);
}

void TestServerStore::serverNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << "My Web Server"
                           << "My Web Server" << true;
    QTest::newRow("slashes kept as they are") << R"(a/b\c)"
                                              << R"(a/b\c)" << true;
    QTest::newRow("line break") << "two\nlines"
                                << R"("two\nlines")" << true;
    QTest::newRow("tab and return") << "a\tb\r"
                                    << R"("a\tb\r")" << true;
    QTest::newRow("with a line break, quotes and backslashes escaped") << "say \"hi\"\\\n"
                                                                       << R"("say \"hi\"\\\n")" << true;
    QTest::newRow("other control character") << QString("bell") + QChar(7) << R"("bell\u0007")" << true;
    QTest::newRow("unicode line separator") << QString("a") + QChar(0x2028) + "b"
                                            << R"("a\u2028b")" << true;
    QTest::newRow("starts with a quote") << R"("quoted")"
                                         << R"("\"quoted\"")" << true;
    QTest::newRow("accents") << "Caf\u00e9"
                             << "Caf\u00e9" << true;
    QTest::newRow("empty") << ""
                           << "" << false;
}

// The escaping is for display only: each storable name must come back unchanged after a save and a
// load.
void TestServerStore::serverNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, storable);
    QCOMPARE(ServerNameForDisplay(name), shown);
    QCOMPARE(ServerNameProblem(name).isEmpty(), storable);
    if (!storable)
        return;
    QVERIFY(SaveServerList(*store(), {server(name)}).Saved);
    QCOMPARE(GetServerNames(*store()), QStringList{name});
}

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_serverstore.moc"
