// Finding a file whose name differs from the one asked for only in letter
// case, folder by folder.
#include "shell/filecase.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

class TestFileCase : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFileThatExists_data();
    void findsTheFileThatExists();
};

void TestFileCase::findsTheFileThatExists_data()
{
    // Each row gives the path asked for, relative to the temporary folder, and the path expected
    // back; an empty expected path means no match.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("as written") << "backgrnd/Waves.JPG" << "backgrnd/Waves.JPG";
    QTest::newRow("name in lower case") << "backgrnd/waves.jpg" << "backgrnd/Waves.JPG";
    QTest::newRow("folder and name in upper case") << "BACKGRND/WAVES.JPG" << "backgrnd/Waves.JPG";
    QTest::newRow("folder in another case") << "pictures/photo.png" << "Pictures/photo.png";
    QTest::newRow("a folder") << "PICTURES" << "Pictures";
    // The two dots follow a folder asked for in the wrong case, and the result may keep them,
    // which is why it is cleaned before the comparison below.
    QTest::newRow("climbing back") << "pictures/../BACKGRND/waves.jpg" << "backgrnd/Waves.JPG";
    QTest::newRow("no such name") << "backgrnd/wave.jpg" << "";
    QTest::newRow("no such folder") << "graphics/waves.jpg" << "";
}

void TestFileCase::findsTheFileThatExists()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    QTemporaryDir dir;
    test::WriteTestFile(dir.filePath(QStringLiteral("backgrnd/Waves.JPG")), "jpeg");
    test::WriteTestFile(dir.filePath(QStringLiteral("Pictures/photo.png")), "png");
    const QString result = ExistingPathAnyCase(dir.filePath(asked));
    // A miss must give an empty path, however much of it matched.
    if (found.isEmpty())
        QCOMPARE(result, QString());
    else
        QCOMPARE(QDir::cleanPath(result), dir.filePath(found));
    // An empty path asked for also gives an empty result, whatever the row.
    QCOMPARE(ExistingPathAnyCase(QString()), QString());
}

QTEST_MAIN(TestFileCase)
#include "tst_filecase.moc"
