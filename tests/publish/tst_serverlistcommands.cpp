// The companion's server commands where things go wrong: a run killed while
// it saves, a key file that is missing, damaged or no file at all, a
// settings file that cannot be read, names that need escaping.
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"
#include "support/clirunner.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sodium.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The line of the settings file that stores `name`'s password.
QByteArray storedPasswordLine(const QString &settingsFile, const QByteArray &name)
{
    for (const QByteArray &line : ReadTestFile(settingsFile).split('\n'))
        if (line.startsWith(name + "\\Password="))
            return line;
    return {};
}

// Something that is no plain file where a file is looked for: a pipe, or a
// folder. A pipe must not make a command wait for a writer that never comes
// (RunCli gives up after 30 s and reports -1).
void putNoFileAt(const QString &path, const QString &kind)
{
    QFile::remove(path);
    if (kind == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
        QVERIFY(QDir().mkpath(path));
}

}  // namespace

class TestServerListCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void killedSaveLeavesAWholeList();
    void damagedKeyCostsNoStoredPassword_data();
    void damagedKeyCostsNoStoredPassword();
    void listShowsEachNameOnOneLine();
    void keyThatIsNoFileIsRefusedAtOnce_data();
    void keyThatIsNoFileIsRefusedAtOnce();
    void settingsThatCannotBeReadAreNoEmptyList_data();
    void settingsThatCannotBeReadAreNoEmptyList();

private:
    QString home() const { return m_dir->path(); }
    QString settings() const { return m_dir->filePath("settings.ini"); }
    QString keyFile() const { return PasswordProtector::keyFileFor(settings()); }
    QStringList storedList();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestServerListCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// The stored servers (name, address, password) as a run that has never seen
// the file reads them: from a copy under a new name.
QStringList TestServerListCommands::storedList()
{
    static int copies = 0;
    const QString copy = m_dir->filePath(QStringLiteral("copy%1.ini").arg(++copies));
    QFile::copy(settings(), copy);
    QFile::copy(keyFile(), PasswordProtector::keyFileFor(copy));
    const SettingsStore store(copy);
    QStringList lines;
    for (const tWWWServerType1 &server : LoadServerList(store))
        lines << server.Name + u'\t' + server.Address + u'\t' + server.Password;
    return lines;
}

void TestServerListCommands::killedSaveLeavesAWholeList()
{
    // A list long enough for a save to take a while, with passwords.
    ServerList servers;
    for (int i = 0; i < 300; ++i) {
        tWWWServerType1 server;
        server.Name = QStringLiteral("Site %1 / home").arg(i, 3, 10, QLatin1Char('0'));
        server.Address = QStringLiteral("ftp%1.example.net").arg(i);
        server.UserName = QStringLiteral("user%1").arg(i);
        server.Password = QStringLiteral("secret %1").arg(i);
        servers << server;
    }
    {
        SettingsStore store(settings());
        QVERIFY(store.openAppSubKey(QString(), true));
        QVERIFY(SaveServerList(store, servers).Saved);
    }
    const QByteArray oldFile = ReadTestFile(settings());
    const QStringList oldList = storedList();
    QCOMPARE(oldList.size(), servers.size());
    const QStringList newList = oldList + QStringList{"Added one\tnew.example.net\ttyped"};

    const auto startAdd = [&](QProcess &process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_HOME", home());
        env.insert("VELMORA_SETTINGS", settings());
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("VELMORA_CLI"),
                      {"server", "add", "Added one", "--address", "new.example.net", "--password-stdin"});
        // Written now: no event loop runs while the test waits to kill.
        process.write("typed\n");
        process.waitForBytesWritten(10000);
        process.closeWriteChannel();
    };

    // How long a whole add takes here.
    QElapsedTimer timer;
    timer.start();
    {
        QProcess process;
        startAdd(process);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
    }
    const qint64 addNanoseconds = timer.nsecsElapsed();
    QCOMPARE(storedList(), newList);

    // Killed at moments spread over the whole run and a little past it.
    const int moments = 40;
    int killedEarly = 0;
    for (int k = 0; k < moments; ++k) {
        WriteTestFile(settings(), oldFile);
        QProcess process;
        startAdd(process);
        QVERIFY(process.waitForStarted(10000));
        QThread::usleep(static_cast<unsigned long>(addNanoseconds / 1000 * 5 / 4 * k / moments));
        if (process.state() == QProcess::Running) {
            ::kill(pid_t(process.processId()), SIGKILL);
            ++killedEarly;
        }
        QVERIFY(process.waitForFinished(30000));

        const QStringList after = storedList();
        QVERIFY2(after == oldList || after == newList,
                 qPrintable(QStringLiteral("killed at moment %1 of %2: %3 servers stored")
                                .arg(k)
                                .arg(moments)
                                .arg(after.size())));
    }
    QVERIFY(killedEarly > moments / 2);
}

void TestServerListCommands::damagedKeyCostsNoStoredPassword_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("why");            // the text that says why
    QTest::addColumn<int>("typedExitCode");  // of an add that stores a new password
    QTest::newRow("key missing") << "missing" << 9202 << 0;
    QTest::newRow("key cut short") << "cut" << 9203 << 0;
    QTest::newRow("key of another user") << "foreign" << 9206 << 0;
    QTest::newRow("key mode 0644") << "0644" << 9204 << 1;
}

void TestServerListCommands::damagedKeyCostsNoStoredPassword()
{
    QFETCH(QString, damage);
    QFETCH(int, why);
    QFETCH(int, typedExitCode);
    QCOMPARE(RunCli({"server", "add", "Secret", "--address", "ftp.example.net", "--password-stdin"}, home(),
                    "open sesame\n")
                 .exitCode,
             0);
    const QByteArray stored = storedPasswordLine(settings(), "Secret");
    QVERIFY(stored.contains("sb1:"));
    const QByteArray key = ReadTestFile(keyFile());
    if (damage == "missing") {
        QVERIFY(QFile::remove(keyFile()));
    } else if (damage == "cut") {
        WriteTestFile(keyFile(), key.left(16));
    } else if (damage == "foreign") {
        QByteArray other(crypto_secretbox_KEYBYTES, 0);
        randombytes_buf(other.data(), other.size());
        WriteTestFile(keyFile(), other);
    } else if (damage == "0644") {
        QVERIFY(::chmod(QFile::encodeName(keyFile()).constData(), 0644) == 0);
    }
    const bool keyExists = QFile::exists(keyFile());
    const QByteArray damagedKey = ReadTestFile(keyFile());
    const mode_t damagedMode = modeOf(keyFile());
    const auto keyIsUntouched = [&] {
        return QFile::exists(keyFile()) == keyExists && ReadTestFile(keyFile()) == damagedKey
               && modeOf(keyFile()) == damagedMode;
    };

    // The list names the server and says why, and leaves the key file alone.
    CliRun run = RunCli({"server", "list"}, home());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("Secret\tftp.example.net\tsealed file\n"));
    const QString reason = LoadStr(why).arg(keyFile());
    QVERIFY2(QString::fromUtf8(run.err).contains("Secret: " + reason), run.err.constData());
    QVERIFY(keyIsUntouched());

    // A save that does not touch that server keeps its stored text.
    QCOMPARE(RunCli({"server", "add", "Other", "--address", "other.example.net"}, home()).exitCode, 0);
    QCOMPARE(storedPasswordLine(settings(), "Secret"), stored);
    QVERIFY(keyIsUntouched());

    // So does one that stores a new password, whether or not it can.
    run = RunCli({"server", "add", "Typed", "--address", "typed.example.net", "--password-stdin"}, home(),
                 "new one\n");
    QCOMPARE(run.exitCode, typedExitCode);
    QCOMPARE(storedPasswordLine(settings(), "Secret"), stored);
    if (damage == "cut") {
        QCOMPARE(ReadTestFile(keyFile() + ".damaged"), damagedKey);  // kept, under a clear name
        QVERIFY2(run.err.contains(".damaged"), run.err.constData());
    } else if (damage == "foreign" || damage == "0644") {
        QVERIFY(keyIsUntouched());
    }
    if (typedExitCode != 0) {
        QVERIFY2(run.err.contains("chmod 600"), run.err.constData());
        QVERIFY(!run.out.contains("Added"));
        QVERIFY(storedPasswordLine(settings(), "Typed").isEmpty());
    }
}

void TestServerListCommands::listShowsEachNameOnOneLine()
{
    for (const QString &name : {QStringLiteral("two\nlines"), QStringLiteral("tab\there"),
                                QStringLiteral(R"(back\slash "quoted")")}) {
        const CliRun run = RunCli({"server", "add", name, "--address", "h.example.net"}, home());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.count('\n'), 1);
    }
    const CliRun run = RunCli({"server", "list"}, home());
    QCOMPARE(run.exitCode, 0);
    QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    QCOMPARE(lines, (QStringList{R"("tab\there")"
                                 "\th.example.net\tnone",
                                 R"("two\nlines")"
                                 "\th.example.net\tnone",
                                 R"(back\slash "quoted")"
                                 "\th.example.net\tnone"}));
}

void TestServerListCommands::keyThatIsNoFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a folder") << "folder";
}

void TestServerListCommands::keyThatIsNoFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QCOMPARE(RunCli({"server", "add", "Secret", "--address", "ftp.example.net", "--password-stdin"}, home(),
                    "open sesame\n")
                 .exitCode,
             0);
    const QByteArray stored = storedPasswordLine(settings(), "Secret");
    putNoFileAt(keyFile(), kind);
    const QString why = LoadStr(10150).arg(keyFile());

    // The list names the server and says why its password cannot be read.
    CliRun run = RunCli({"server", "list"}, home());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("Secret\tftp.example.net\tsealed file\n"));
    QVERIFY2(QString::fromUtf8(run.err).contains("Secret: " + why), run.err.constData());

    // A new password cannot be stored, and nothing is saved; one without a
    // password can be, and the stored password stays as it was.
    run = RunCli({"server", "add", "Typed", "--address", "typed.example.net", "--password-stdin"}, home(),
                 "new\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(why), run.err.constData());
    QVERIFY(storedPasswordLine(settings(), "Typed").isEmpty());
    QCOMPARE(RunCli({"server", "add", "Open", "--address", "open.example.net"}, home()).exitCode, 0);
    QCOMPARE(storedPasswordLine(settings(), "Secret"), stored);
    QCOMPARE(QFileInfo(keyFile()).isDir(), kind == "folder");
}

void TestServerListCommands::settingsThatCannotBeReadAreNoEmptyList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("not settings") << "damaged";
}

void TestServerListCommands::settingsThatCannotBeReadAreNoEmptyList()
{
    QFETCH(QString, kind);
    QCOMPARE(RunCli({"server", "add", "Site", "--address", "ftp.example.net"}, home()).exitCode, 0);
    QByteArray before;
    if (kind == "damaged") {
        before = "[WWWServers\nLastServer=Site\n" + ReadTestFile(settings());
        WriteTestFile(settings(), before);
    } else {
        putNoFileAt(settings(), kind);
    }
    const QString why = LoadStr(10151).arg(settings(), LoadStr(kind == "damaged" ? 10153 : 10152));
    for (const QStringList &args :
         {QStringList{"server", "list"}, QStringList{"server", "add", "New", "--address", "new.example.net"},
          QStringList{"server", "remove", "Site"},
          QStringList{"publish", home() + "/save/None.qmp", "--server", "Site"}}) {
        const CliRun run = RunCli(args, home());
        QVERIFY2(run.exitCode == 1, qPrintable(args.join(' ') + ": " + QString::number(run.exitCode)));
        QVERIFY2(QString::fromUtf8(run.err).contains(why), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }
    if (kind == "damaged")
        QCOMPARE(ReadTestFile(settings()), before);  // not saved over
}

QTEST_GUILESS_MAIN(TestServerListCommands)
#include "tst_serverlistcommands.moc"
