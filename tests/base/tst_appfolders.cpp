// Seeding the home folder: whatever state a start finds the home in, it
// ends with every seed file in place, the user's own files untouched, and
// from then on the home is left as the user keeps it.
#include "base/appfolders.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

const QString Seed = QStringLiteral(":/seed");
const QString Template = QStringLiteral("template/Family Page.qmt");
const QString Thumbnail = QStringLiteral("template/Family Page.qmt.bmp");

// Every seed file, relative to the seed folder.
QStringList seedFiles()
{
    QStringList files;
    QDirIterator it(Seed, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(Seed.size() + 1);
    files.sort();
    return files;
}

// What a start finds.
enum class Before {
    Missing,                  // no folder at all
    Empty,                    // a folder the user made first
    HalfSeeded,               // a start stopped halfway through seeding
    UsersFiles,               // the user's files bear seed files' names
    FinishedTemplateDeleted,  // seeded, then the user deleted a template
};

}  // namespace

Q_DECLARE_METATYPE(Before)

class TestAppFolders : public QObject
{
    Q_OBJECT

private slots:
    void seeding_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<QStringList>("absent");  // seed files that stay away
        QTest::newRow("missing home") << Before::Missing << QStringList();
        QTest::newRow("empty home") << Before::Empty << QStringList();
        QTest::newRow("half-seeded home") << Before::HalfSeeded << QStringList();
        QTest::newRow("user's files of seed names") << Before::UsersFiles << QStringList();
        QTest::newRow("finished home, template deleted")
            << Before::FinishedTemplateDeleted << QStringList({Template, Thumbnail});
    }

    void seeding()
    {
        QFETCH(Before, before);
        QFETCH(QStringList, absent);
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        const QStringList seeds = seedFiles();
        QVERIFY(seeds.contains(Template) && seeds.contains("Styles.data"));
        const QMap<QString, QByteArray> usersFiles
            = {{Template, "my own page"}, {"Styles.data", "my own styles"}};

        switch (before) {
        case Before::Missing:
            break;
        case Before::Empty:
            QVERIFY(QDir().mkpath(home));
            break;
        case Before::HalfSeeded:
            for (const QString &file : seeds.mid(0, seeds.size() / 2))
                test::WriteTestFile(home + '/' + file, test::ReadTestFile(Seed + '/' + file));
            break;
        case Before::UsersFiles:
            for (auto it = usersFiles.begin(); it != usersFiles.end(); ++it)
                test::WriteTestFile(home + '/' + it.key(), it.value());
            break;
        case Before::FinishedTemplateDeleted:
            QVERIFY(InitAppFolder(home));
            for (const QString &file : absent)
                QVERIFY(QFile::remove(home + '/' + file));
            break;
        }

        QVERIFY(InitAppFolder(home));
        QCOMPARE(AppFolder(), home);
        for (const QString &file : seeds) {
            const QString path = home + '/' + file;
            if (absent.contains(file))
                QVERIFY2(!QFile::exists(path), qPrintable(file));
            else if (before == Before::UsersFiles && usersFiles.contains(file))
                QCOMPARE(test::ReadTestFile(path), usersFiles.value(file));
            else
                QVERIFY2(test::ReadTestFile(path) == test::ReadTestFile(Seed + '/' + file), qPrintable(file));
        }
        QVERIFY(QDir(DocumentFolder()).exists());
        QVERIFY(QDir(ServersFolder()).exists());

        // Seeded now: a template the user deletes stays deleted.
        const QString other = home + "/template/Photo Album.qmt";
        QVERIFY(QFile::remove(other));
        QVERIFY(InitAppFolder(home));
        QVERIFY(!QFile::exists(other));
    }
};

QTEST_GUILESS_MAIN(TestAppFolders)
#include "tst_appfolders.moc"
