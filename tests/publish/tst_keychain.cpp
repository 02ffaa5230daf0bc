// Server passwords against a real Secret Service (gnome-keyring-daemon on a
// private session bus): unlocked, locked, and none at all.
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/keychain.h"
#include "publish/passwordplace.h"
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"
#include "support/clirunner.h"
#include "support/ftpserverfixture.h"
#include "support/pagefixtures.h"
#include "support/secretservicefixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

// The slots run in declaration order against one Secret Service started in initTestCase, so every
// slot before the last sees it unlocked.
class TestKeychain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordsGoIntoTheKeychainAndFollowTheirServer();
    void companionShowsAndMovesPasswords();
    void withoutKeychainPasswordsAreSealedAndTheUserIsTold();
    // Last: it locks the keychain for good.
    void lockedKeychainPasswordIsAskedForAndUploadStopsBeforeLogin();

private:
    static tWWWServerType1 server(const QString &name, const QString &password);
    // Reads the raw Password value from the settings file, so a test sees what is on disk, the
    // keychain marker or sealed text, rather than the password itself.
    static QString storedPassword(const QString &settings, const QString &name);

    SecretServiceFixture m_keychain;
};

tWWWServerType1 TestKeychain::server(const QString &name, const QString &password)
{
    tWWWServerType1 record;
    record.Name = name;
    record.Address = QStringLiteral("ftp.example.net");
    record.UserName = QStringLiteral("me");
    record.Password = password;
    return record;
}

QString TestKeychain::storedPassword(const QString &settings, const QString &name)
{
    const SettingsStore store(settings);
    return store.value({ServersSection, name}, QStringLiteral("Password"));
}

void TestKeychain::initTestCase()
{
    // Skipping in initTestCase skips every slot, so a machine without the service gives a skipped
    // test rather than a failed one.
    if (!m_keychain.start())
        QSKIP(qPrintable(QStringLiteral("no Secret Service for the test: ") + m_keychain.errorString()));
}

void TestKeychain::passwordsGoIntoTheKeychainAndFollowTheirServer()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.ini");
    SettingsStore store(settings);
    QStringList told;
    // The notice callback captures told by reference; it is reset at the end of the slot so it
    // does not outlive told.
    SetPasswordPlaceNotice([&](const QString &sentence) { told << sentence; });

    QVERIFY(SaveServerList(store, {server("My Web Server", "pässword 1"), server("Other", "two")}).Saved);
    QCOMPARE(storedPassword(settings, "My Web Server"), KeychainMarker);
    QCOMPARE(storedPassword(settings, "Other"), KeychainMarker);
    // The second password appears nowhere in the settings text; only the marker does.
    QVERIFY(!ReadTestFile(settings).contains("two"));
    // Saving two new keychain passwords gives one notice, and it names the keychain entry of the
    // first server.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("\"Quomar Velmora: My Web Server\""), qPrintable(told.first()));
    QCOMPARE(Keychain::read("My Web Server").Password, QStringLiteral("pässword 1"));
    // A reader that knows no keychain takes the marker for a sealed password
    // it cannot open: it asks for the password, never logs in with the marker.
    bool opened = true;
    PasswordProtector(PasswordProtector::keyFileFor(settings), QString()).unprotect(KeychainMarker, &opened);
    QVERIFY(!opened);

    // Loading swaps each marker back for the password read from the keychain.
    ServerList servers = LoadServerList(store);
    QCOMPARE(servers.size(), 2);
    QCOMPARE(servers.at(0).Password, QStringLiteral("pässword 1"));
    QVERIFY(!servers.at(0).PasswordUnreadable);

    // Renamed: the entry moves with it. Removed: the entry goes.
    servers[0].Name = "Renamed";
    servers.removeAt(1);
    // Saving under the new name moves the keychain entry, and saving without the second server
    // deletes its entry.
    QVERIFY(SaveServerList(store, servers).Saved);
    QCOMPARE(Keychain::read("Renamed").Password, QStringLiteral("pässword 1"));
    QCOMPARE(Keychain::read("My Web Server").State, KeychainAnswer::NotFound);
    QCOMPARE(Keychain::read("Other").State, KeychainAnswer::NotFound);
    QCOMPARE(told.size(), 1);  // told once

    // A password cleared leaves the keychain too.
    servers[0].Password.clear();
    QVERIFY(SaveServerList(store, servers).Saved);
    // With the password cleared, neither a marker nor a keychain entry is left.
    QCOMPARE(ServerPasswordPlace(store, "Renamed"), PasswordPlace::None);
    QCOMPARE(Keychain::read("Renamed").State, KeychainAnswer::NotFound);
    SetPasswordPlaceNotice({});
}

void TestKeychain::companionShowsAndMovesPasswords()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString settings = home + "/settings.ini";
    // The password comes on stdin with a trailing newline; the keychain later holds it without
    // one.
    const CliRun added = RunCli(
        {"server", "add", "Moving", "--address", "sftp://h.example.net", "--user", "me", "--password-stdin"},
        home, "secret one\n");
    QCOMPARE(added.exitCode, 0);
    QVERIFY2(added.err.contains("\"Quomar Velmora: Moving\""), added.err.constData());
    QVERIFY(RunCli({"server", "add", "Empty", "--address", "sftp://h.example.net"}, home).exitCode == 0);
    // Each listing line is name, address and where the password lives, separated by tabs; a server
    // added without a password shows none.
    QCOMPARE(RunCli({"server", "list"}, home).out,
             QByteArray("Moving\tsftp://h.example.net\tkeychain\nEmpty\tsftp://h.example.net\tnone\n"));

    // --to-file seals each keychain password into the settings file as text starting sb1: and
    // removes the keychain entry.
    const CliRun toFile = RunCli({"server", "secrets", "--to-file"}, home);
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(storedPassword(settings, "Moving").startsWith("sb1:"));
    QVERIFY(storedPassword(settings, "Moving") != KeychainMarker);
    QCOMPARE(Keychain::read("Moving").State, KeychainAnswer::NotFound);
    QVERIFY(RunCli({"server", "list"}, home).out.startsWith("Moving\tsftp://h.example.net\tsealed file\n"));

    const CliRun toKeychain = RunCli({"server", "secrets", "--to-keychain"}, home);
    QCOMPARE(toKeychain.exitCode, 0);
    QCOMPARE(storedPassword(settings, "Moving"), KeychainMarker);
    QCOMPARE(Keychain::read("Moving").Password, QStringLiteral("secret one"));

    // Without --to-file or --to-keychain the secrets command exits with code 2.
    QCOMPARE(RunCli({"server", "secrets"}, home).exitCode, 2);
    QVERIFY(RunCli({"server", "remove", "Moving"}, home).exitCode == 0);
    QCOMPARE(Keychain::read("Moving").State, KeychainAnswer::NotFound);
}

void TestKeychain::withoutKeychainPasswordsAreSealedAndTheUserIsTold()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Pointing the session bus at one with no Secret Service leaves the child processes without a
    // keychain; the old value is put back before the first check, since a failed QCOMPARE returns
    // and would leave later slots on the absent bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", SecretServiceFixture::absentBus().toUtf8());
    const CliRun added = RunCli(
        {"server", "add", "Lonely", "--address", "sftp://h.example.net", "--user", "me", "--password-stdin"},
        home, "secret two\n");
    const CliRun listed = RunCli({"server", "list"}, home);
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);

    QCOMPARE(added.exitCode, 0);
    const QString keyFile = PasswordProtector::keyFileFor(home + "/settings.ini");
    // The notice names the key file the password was sealed with, which keyFileFor derives from
    // the settings path.
    QVERIFY2(added.err.contains(
                 ("was sealed in the key file " + keyFile + ", not in your desktop's keychain").toUtf8()),
             added.err.constData());
    QVERIFY(storedPassword(home + "/settings.ini", "Lonely").startsWith("sb1:"));
    QCOMPARE(listed.out, QByteArray("Lonely\tsftp://h.example.net\tsealed file\n"));
    QVERIFY(listed.err.isEmpty());
}

void TestKeychain::lockedKeychainPasswordIsAskedForAndUploadStopsBeforeLogin()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString settings = home + "/settings.ini";
    FtpServerFixture ftp;
    QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
    // The server is added while the keychain is still unlocked, so its password is stored as the
    // marker.
    QCOMPARE(RunCli({"server", "add", "Local", "--address", ftp.address(), "--user", ftp.user(),
                     "--password-stdin"},
                    home, ftp.password().toUtf8() + "\n")
                 .exitCode,
             0);
    QCOMPARE(storedPassword(settings, "Local"), KeychainMarker);
    const QString document = home + "/save/Garden.qmp";
    QVERIFY(WriteGardenDocument(document));

    // From here the keychain cannot be read: loading gives an empty password flagged unreadable,
    // with a problem text naming the entry.
    QVERIFY(m_keychain.lock());
    const ServerList servers = LoadServerList(SettingsStore(settings));
    QVERIFY(servers.first().PasswordUnreadable);
    QVERIFY(servers.first().Password.isEmpty());
    QVERIFY2(servers.first().PasswordProblem.contains("Quomar Velmora: Local"),
             qPrintable(servers.first().PasswordProblem));

    const CliRun run
        = RunCli({"publish", document, "--server", "Local", "--no-logo", "--timeout", "2"}, home);
    // Publishing stops with exit code 1 and prints message 9323 filled with the server name and
    // the same problem text, before any FTP login.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(LoadStr(9323).arg("Local", servers.first().PasswordProblem).toUtf8()),
             run.out.constData());
    QCOMPARE(ftp.loginCount(), 0);
    // The failed read does not rewrite the stored marker.
    QCOMPARE(storedPassword(settings, "Local"), KeychainMarker);

    // A new password while it is locked: sealed in the key file, and said.
    const CliRun added = RunCli(
        {"server", "add", "Later", "--address", "sftp://h.example.net", "--user", "me", "--password-stdin"},
        home, "secret three\n");
    QCOMPARE(added.exitCode, 0);
    QVERIFY2(added.err.contains("was sealed in the key file"), added.err.constData());
    // This is sealed text, not the marker, because the locked keychain cannot take the password.
    QVERIFY(storedPassword(settings, "Later").startsWith("sb1:"));
    QVERIFY(storedPassword(settings, "Later") != KeychainMarker);
}

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
