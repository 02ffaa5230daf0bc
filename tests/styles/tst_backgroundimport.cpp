// Bringing a style's background picture into the backgrounds folder.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "styles/backgroundimport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTest>

using namespace velmora;

class TestBackgroundImport : public QObject
{
    Q_OBJECT

private slots:
    void copiedUnderItsLowerCaseNameUnlessAlreadyThere_data();
    void copiedUnderItsLowerCaseNameUnlessAlreadyThere();
    void aPictureThatCannotBeReadLeavesNothing();
};

void TestBackgroundImport::copiedUnderItsLowerCaseNameUnlessAlreadyThere_data()
{
    QTest::addColumn<QString>("chosen");  // relative to the temporary folder
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QStringList>("folderAfter");
    // A picture from outside is copied under its name in lower case, and the stored name is that
    // name behind backgrnd and a backslash.
    QTest::newRow("from elsewhere") << "pictures/Sea Waves.JPG"
                                    << "backgrnd\\sea waves.jpg" << true
                                    << QStringList{"Marble.GIF", "old.jpg", "sea waves.jpg"};
    // OLD.jpg lowers to old.jpg, so it overwrites the older copy; the folder keeps two files, one
    // now holding the newer picture's bytes.
    QTest::newRow("replaces an older copy")
        << "pictures/OLD.jpg"
        << "backgrnd\\old.jpg" << true << QStringList{"Marble.GIF", "old.jpg"};
    // A picture already in the backgrounds folder is not copied again.
    QTest::newRow("already in the folder")
        << "home/HTMLFiles/backgrnd/old.jpg"
        << "backgrnd\\old.jpg" << false << QStringList{"Marble.GIF", "old.jpg"};
    // Nor is one there in capitals, and its stored name keeps the case it has on disk rather than
    // being lowered.
    QTest::newRow("already there, in capitals")
        << "home/HTMLFiles/backgrnd/Marble.GIF"
        << "backgrnd\\Marble.GIF" << false << QStringList{"Marble.GIF", "old.jpg"};
}

void TestBackgroundImport::copiedUnderItsLowerCaseNameUnlessAlreadyThere()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QFETCH(bool, copied);
    QFETCH(QStringList, folderAfter);
    test::TempHome home;
    test::WriteTestFile(JoinPath(BackgroundsFolder(), QStringLiteral("Marble.GIF")), "marble");
    test::WriteTestFile(JoinPath(BackgroundsFolder(), QStringLiteral("old.jpg")), "older copy");
    test::WriteTestFile(home.path(QStringLiteral("pictures/Sea Waves.JPG")), "waves");
    test::WriteTestFile(home.path(QStringLiteral("pictures/OLD.jpg")), "newer picture");
    // Read before the import, so the comparison below proves the stored file holds exactly the
    // chosen picture's bytes, copied or not.
    const QByteArray bytes = test::ReadTestFile(home.path(chosen));

    const ImportedBackground result = ImportBackground(home.path(chosen), HTMLFolder(), BackgroundsFolder());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.storedName, stored);
    QCOMPARE(result.copied, copied);
    QCOMPARE(QDir(BackgroundsFolder()).entryList(QDir::Files, QDir::Name), folderAfter);
    QCOMPARE(test::ReadTestFile(result.diskPath), bytes);
    // Whatever the row, the file named in the result lies in the backgrounds folder itself.
    QCOMPARE(QFileInfo(result.diskPath).absolutePath(), QFileInfo(BackgroundsFolder()).absoluteFilePath());
}

void TestBackgroundImport::aPictureThatCannotBeReadLeavesNothing()
{
    test::TempHome home;
    const QString missing = home.path(QStringLiteral("pictures/Gone.jpg"));
    // The chosen file was never written, so reading it fails.
    const ImportedBackground result = ImportBackground(missing, HTMLFolder(), BackgroundsFolder());
    QVERIFY(!result.ok);
    // The message opens with Sorry. and names the picture, and no file may be left behind in the
    // backgrounds folder.
    QVERIFY(result.error.startsWith(QLatin1String("Sorry.")));
    QVERIFY2(result.error.contains(QLatin1String("Gone.jpg")), qPrintable(result.error));
    QVERIFY(QDir(BackgroundsFolder()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(TestBackgroundImport)
#include "tst_backgroundimport.moc"
