// The home carried to another computer in one file, through the companion:
// backed up, the home removed, restored into a fresh home with a fresh
// settings file, and published from there; damaged and foreign archives
// refused with nothing changed; files changed here kept unless asked.
#include "base/stringtable.h"
#include "publish/backuparchive.h"
#include "support/clirunner.h"
#include "support/ftpserverfixture.h"
#include "support/pagefixtures.h"
#include "support/testsupport.h"

#include <archive.h>
#include <archive_entry.h>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

class TestHomeBackup : public QObject
{
    Q_OBJECT

private slots:
    void restoredHomePublishesWithTheRestoredPassword();
    void withoutPassphraseThePasswordsAreNamedForTyping();
    void refusedArchiveChangesNothing_data();
    void refusedArchiveChangesNothing();
    void fileChangedHereIsKeptUnlessOverwriteIsAsked();

private:
    // A home with a page, a picture and the server "Local" with a password.
    static QString makeHome(const QString &home, const QString &serverAddress);
    // Every file under `folder` with its bytes.
    static QMap<QString, QByteArray> contents(const QString &folder);
};

QString TestHomeBackup::makeHome(const QString &home, const QString &serverAddress)
{
    // The password comes through standard input, with its trailing newline, so it never appears on
    // the command line.
    const CliRun added = RunCli({"server", "add", "Local", "--address", serverAddress, "--directory", "site",
                                 "--user", "webuser", "--password-stdin"},
                                home, "p4ss word\n");
    // Returns an empty string when a step fails, which callers check with isEmpty(). Otherwise it
    // returns the document's path.
    if (added.exitCode != 0)
        return {};
    const QString document = home + "/save/My Garden.qmp";
    if (!WriteGardenDocument(document, "planet.gif"))
        return {};
    WriteTestFile(home + "/HTMLFiles/graphics/planet.gif", "GIF89a planet");
    return document;
}

QMap<QString, QByteArray> TestHomeBackup::contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included. Keys are paths relative to folder, so two
    // different homes can be compared entry by entry.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadTestFile(path));
    }
    return files;
}

void TestHomeBackup::restoredHomePublishesWithTheRestoredPassword()
{
    FtpServerFixture server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QTemporaryDir dir;
    const QString oldHome = dir.filePath("old");
    QVERIFY(!makeHome(oldHome, server.address()).isEmpty());
    const QString backup = dir.filePath("carried.vbak");
    const CliRun made = RunCli({"backup", backup, "--passphrase-stdin"}, oldHome, "correct horse\n");
    QCOMPARE(made.exitCode, 0);
    QVERIFY2(made.out.contains("Passwords: sealed with the passphrase"), made.out.constData());
    const QByteArray archive = ReadTestFile(backup);
    // The password must not appear in plain form anywhere in the archive bytes.
    QVERIFY(!archive.contains("p4ss word"));
    const QMap<QString, QByteArray> before = contents(oldHome);
    // The old home is deleted before the restore, so the restore cannot read anything from it.
    QVERIFY(QDir(oldHome).removeRecursively());

    // Another computer: a fresh home and settings file.
    const QString newHome = dir.filePath("new");
    const CliRun restored = RunCli({"restore", backup, "--passphrase-stdin"}, newHome, "correct horse\n");
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.out.contains("add: home/save/My Garden.qmp\n"), restored.out.constData());
    QVERIFY2(restored.out.contains("add: server \"Local\"\n"), restored.out.constData());
    QVERIFY(!restored.out.contains("Type the password again"));
    const QMap<QString, QByteArray> after = contents(newHome);
    for (auto it = before.begin(); it != before.end(); ++it) {
        // Neither the settings nor the key travels; the server list does.
        if (it.key().startsWith("settings."))
            continue;
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    const CliRun published = RunCli(
        {"publish", newHome + "/save/My Garden.qmp", "--server", "Local", "--no-logo", "--timeout", "5"},
        newHome);
    QVERIFY2(published.exitCode == 0, published.out.constData());
    // The restored password must work at the first try: one login, and the picture arrives under
    // site/graphics.
    QCOMPARE(server.loginCount(), 1);
    QCOMPARE(ReadTestFile(server.root() + "/site/graphics/planet.gif"), QByteArray("GIF89a planet"));
}

void TestHomeBackup::withoutPassphraseThePasswordsAreNamedForTyping()
{
    QTemporaryDir dir;
    const QString oldHome = dir.filePath("old");
    QVERIFY(!makeHome(oldHome, "ftp.example.net").isEmpty());
    const QString backup = dir.filePath("plain.vbak");
    const CliRun made = RunCli({"backup", backup}, oldHome);
    QCOMPARE(made.exitCode, 0);
    QVERIFY2(made.out.contains("Passwords: left out"), made.out.constData());
    QVERIFY(made.out.contains("to be typed again after a restore: Local"));

    const QString newHome = dir.filePath("new");
    const CliRun restored = RunCli({"restore", backup}, newHome);
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.out.contains("Type the password again for: Local\n"), restored.out.constData());
    // The restored server keeps its name and address.
    QCOMPARE(RunCli({"server", "list"}, newHome).out, QByteArray("Local\tftp.example.net\tnone\n"));
}

namespace {

struct RawEntry {
    RawEntry(const QByteArray &path, const QByteArray &bytes, unsigned type = AE_IFREG,
             const QByteArray &linkTarget = QByteArray())
        : path(path), bytes(bytes), type(type), linkTarget(linkTarget)
    { }
    QByteArray path;
    QByteArray bytes;
    unsigned type;
    QByteArray linkTarget;
};

// An archive written entry by entry, as a hostile one would be.
QByteArray rawArchive(const QList<RawEntry> &entries)
{
    // The archive is written into a fixed 1 MiB buffer. archive_write_open_memory stores the
    // number of bytes written in used, and truncate keeps only those.
    QByteArray bytes(1 << 20, '\0');
    size_t used = 0;
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, bytes.data(), size_t(bytes.size()), &used);
    for (const RawEntry &raw : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.path.constData());
        archive_entry_set_filetype(entry, raw.type);
        archive_entry_set_perm(entry, 0644);
        if (!raw.linkTarget.isEmpty())
            archive_entry_set_symlink(entry, raw.linkTarget.constData());
        // Links and other non-regular entries are given size 0, and only regular files get data
        // written.
        archive_entry_set_size(entry, raw.type == AE_IFREG ? raw.bytes.size() : 0);
        archive_write_header(a, entry);
        if (raw.type == AE_IFREG)
            archive_write_data(a, raw.bytes.constData(), size_t(raw.bytes.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    bytes.truncate(qsizetype(used));
    return bytes;
}

}  // namespace

void TestHomeBackup::refusedArchiveChangesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");  // a part of what the user is told
    QTest::newRow("cut short") << "cut"
                               << "is damaged or is not a backup";
    QTest::newRow("a byte changed") << "flip"
                                    << "is damaged or is not a backup";
    QTest::newRow("not a zip file") << "text"
                                    << "is damaged or is not a backup";
    QTest::newRow("a foreign zip file") << "foreign"
                                        << "is not a backup of Quomar Velmora";
    QTest::newRow("a path leading up") << "dotdot"
                                       << "could lead out of the folder";
    QTest::newRow("an absolute path") << "absolute"
                                      << "could lead out of the folder";
    QTest::newRow("a link") << "symlink"
                            << "which is not a plain file";
    QTest::newRow("a wrong passphrase") << "passphrase"
                                        << "The passphrase does not open";
}

void TestHomeBackup::refusedArchiveChangesNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QVERIFY(!makeHome(home, "ftp.example.net").isEmpty());
    const QString backup = dir.filePath("b.vbak");
    // The backup is sealed with the passphrase "right". The "passphrase" row later restores with
    // "wrong" and leaves the bytes intact.
    QCOMPARE(RunCli({"backup", backup, "--passphrase-stdin"}, home, "right\n").exitCode, 0);
    // Something the restore would change, were it not refused.
    QVERIFY(QFile::remove(home + "/save/My Garden.qmp"));
    QByteArray bytes = ReadTestFile(backup);
    QList<BackupEntry> good;
    QVERIFY(BackupArchive::read(backup, good, nullptr));
    // The test treats the good archive's first entry as its manifest. Copying it into the
    // hand-made archives lets them pass as backups, so the path and link checks are what refuse
    // them.
    const QByteArray manifest = good.first().Bytes;
    if (damage == "cut")
        bytes.chop(bytes.size() / 3);
    else if (damage == "flip")
        bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x55);
    else if (damage == "text")
        bytes = "just some words\n";
    else if (damage == "foreign")
        bytes = rawArchive({{"readme.txt", "hello"}});
    else if (damage == "dotdot")
        bytes = rawArchive({{"velmora-backup.json", manifest}, {"home/../../escaped.txt", "out"}});
    else if (damage == "absolute")
        bytes = rawArchive({{"velmora-backup.json", manifest}, {"/tmp/escaped.txt", "out"}});
    else if (damage == "symlink")
        bytes = rawArchive({{"velmora-backup.json", manifest}, {"home/save", "", AE_IFLNK, "/etc"}});
    WriteTestFile(backup, bytes);
    // The snapshot covers the whole temporary folder, the backup file included, so a restore that
    // wrote anywhere in it would show.
    const auto before = contents(dir.path());

    const CliRun run = RunCli({"restore", backup, "--passphrase-stdin"}, home,
                              damage == "passphrase" ? "wrong\n" : "right\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    // A refused restore prints nothing to standard output. The reason goes only to the error
    // stream.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(contents(dir.path()), before);
    // The escaped.txt check ensures the path entries did not write above the home.
    QVERIFY(!QFile::exists(dir.filePath("escaped.txt")));
}

void TestHomeBackup::fileChangedHereIsKeptUnlessOverwriteIsAsked()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QVERIFY(!makeHome(home, "ftp.example.net").isEmpty());
    const QString backup = dir.filePath("b.vbak");
    // The backup is made without a passphrase, so no passphrase is needed to restore it.
    QCOMPARE(RunCli({"backup", backup}, home).exitCode, 0);

    // One file changed here after the backup, one before it (older here).
    const QString newer = home + "/HTMLFiles/graphics/planet.gif";
    const QString older = home + "/save/My Garden.qmp";
    WriteTestFile(newer, "GIF89a changed since");
    {
        QFile file(newer);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The picture is dated an hour ahead, newer than its copy in the backup, so the restore
        // must keep it.
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    const QByteArray olderBytes = ReadTestFile(older);
    WriteTestFile(older, "an older copy");
    {
        QFile file(older);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The document is dated thirty days back, older than the backup's copy, so the restore
        // replaces it.
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    }

    const CliRun dryRun = RunCli({"restore", backup, "--dry-run"}, home);
    QCOMPARE(dryRun.exitCode, 0);
    QVERIFY2(dryRun.out.contains("keep (changed here): home/HTMLFiles/graphics/planet.gif\n"),
             dryRun.out.constData());
    QVERIFY(dryRun.out.contains("replace: home/save/My Garden.qmp\n"));
    // A dry run only reports. The older file still holds the text written above.
    QCOMPARE(ReadTestFile(older), QByteArray("an older copy"));

    // Without --overwrite, only the older file is replaced.
    QCOMPARE(RunCli({"restore", backup}, home).exitCode, 0);
    QCOMPARE(ReadTestFile(newer), QByteArray("GIF89a changed since"));
    QCOMPARE(ReadTestFile(older), olderBytes);

    const CliRun overwritten = RunCli({"restore", backup, "--overwrite"}, home);
    QCOMPARE(overwritten.exitCode, 0);
    // With --overwrite, even the file changed here goes back to the backup's bytes.
    QCOMPARE(ReadTestFile(newer), QByteArray("GIF89a planet"));
}

QTEST_GUILESS_MAIN(TestHomeBackup)
#include "tst_homebackup.moc"
