// The server list in the settings file, with its protected passwords.
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"
#include "shell/settingsstore.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace velmora;
using namespace velmora::test;

namespace {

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

QByteArray settingsText(const SettingsStore &store)
{
    return ReadTestFile(store.filePath());
}

}  // namespace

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

private:
    std::unique_ptr<TempHome> m_home;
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

void TestServerStore::lastServerIsKept()
{
    SaveServerList(*store(), {server("One"), server("Two")});
    SetLastServer(*store(), "Two");
    SaveServerList(*store(), {server("One")});
    QCOMPARE(LastServer(*store()), QStringLiteral("Two"));
    QCOMPARE(GetServerNames(*store()), QStringList{"One"});
}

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

void TestServerStore::passwordIsStoredProtected()
{
    const QString password = "Tr0ub4dor&3";
    SaveServerList(*store(), {server("S", password), server("Empty", "")});
    const QString stored = store()->value(QStringList{ServersSection, "S"}, "Password");
    QVERIFY(PasswordProtector::isProtectedForm(stored));
    QVERIFY(!settingsText(*store()).contains(password.toUtf8()));
    QCOMPARE(store()->value(QStringList{ServersSection, "Empty"}, "Password"), QString());

    const QString keyFile = PasswordProtector::keyFileFor(store()->filePath());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    QCOMPARE(LoadServerList(*store()).at(0).Password, password);
    QCOMPARE(CodePassword(CodePassword(password, "ENC"), "DEC"), password);

    // Another user's key opens nothing.
    QFile::remove(keyFile);
    QCOMPARE(LoadServerList(*store()).at(0).Password, QString());
}

void TestServerStore::olderPasswordForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    const PasswordProtector protector(QString(), QString::fromLatin1(DefaultPasswordKey));
    QTest::newRow("three numbers") << protector.scramble("abc") << "abc";
    QTest::newRow("read back with blanks") << protector.scramble("abc").replace(",", ", ") << "abc";
    QTest::newRow("one number is one character") << protector.scramble("x") << "x";
    QTest::newRow("longer than the key") << protector.scramble("0123456789abcdefghijk") << "0123456789abcdefghijk";
    const QChar key0 = QLatin1Char(DefaultPasswordKey[0]);
    const QChar key1 = QLatin1Char(DefaultPasswordKey[1]);
    QTest::newRow("piece not a number reads 0") << "x," + QString::number('b' ^ key1.unicode())
                                                 << QString(key0) + "b";
    QTest::newRow("plain text") << "hunter2" << "hunter2";
    QTest::newRow("plain number too big for a character") << "1234" << "1234";
    QTest::newRow("empty") << "" << "";
}

void TestServerStore::olderPasswordForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QCOMPARE(CodePassword(stored, "DEC"), password);
}

void TestServerStore::scrambledPasswordIsProtectedOnNextSave()
{
    const PasswordProtector protector(QString(), QString::fromLatin1(DefaultPasswordKey));
    store()->setValue(QStringList{ServersSection, "Old"}, "Password", protector.scramble("legacy!"));
    ServerList servers = LoadServerList(*store());
    QCOMPARE(servers.at(0).Password, QStringLiteral("legacy!"));
    SaveServerList(*store(), servers);
    QVERIFY(PasswordProtector::isProtectedForm(store()->value(QStringList{ServersSection, "Old"}, "Password")));
    QCOMPARE(LoadServerList(*store()).at(0).Password, QStringLiteral("legacy!"));
}

void TestServerStore::passwordKeyIsASetting()
{
    QCOMPARE(QString::fromLatin1(DefaultPasswordKey).size(), 19);
    QCOMPARE(PasswordKey(*store()), QString::fromLatin1(DefaultPasswordKey));
    WriteSetting("General", "PasswordKey", "another key of mine");
    const PasswordProtector theirs(QString(), "another key of mine");
    QCOMPARE(CodePassword(theirs.scramble("pw"), "DEC"), QStringLiteral("pw"));
}

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_serverstore.moc"
