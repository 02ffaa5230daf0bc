// Finding a file whose name differs from the one asked for only in letter
// case, folder by folder.
#include "base/filecase.h"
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
    void picturesAsOnDisk_data();
    void picturesAsOnDisk();
};

void TestFileCase::findsTheFileThatExists_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("as written") << "backgrnd/Waves.JPG" << "backgrnd/Waves.JPG";
    QTest::newRow("name in lower case") << "backgrnd/waves.jpg" << "backgrnd/Waves.JPG";
    QTest::newRow("folder and name in upper case") << "BACKGRND/WAVES.JPG" << "backgrnd/Waves.JPG";
    QTest::newRow("folder in another case") << "pictures/photo.png" << "Pictures/photo.png";
    QTest::newRow("a folder") << "PICTURES" << "Pictures";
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
    if (found.isEmpty())
        QCOMPARE(result, QString());
    else
        QCOMPARE(QDir::cleanPath(result), dir.filePath(found));
    QCOMPARE(ExistingPathAnyCase(QString()), QString());
}

void TestFileCase::picturesAsOnDisk_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::newRow("background in lower case")
        << "<BODY BACKGROUND=\"backgrnd/waves.jpg\" BGCOLOR=\"#FFFFFF\">"
        << "<BODY BACKGROUND=\"backgrnd/Waves.JPG\" BGCOLOR=\"#FFFFFF\">";
    QTest::newRow("backslash, no quotes") << "<body background=backgrnd\\waves.jpg bgcolor=C0C0C0>"
                                          << "<body background=\"backgrnd/Waves.JPG\" bgcolor=C0C0C0>";
    QTest::newRow("single quotes, folder in another case") << "<img src = 'PICS/my photo.png'>"
                                                            << "<img src = \"Pics/My Photo.png\">";
    QTest::newRow("two links") << "<IMG SRC=\"pics/my photo.png\"><IMG SRC=\"graphics/sun.gif\"><BODY BACKGROUND=\"backgrnd/WAVES.jpg\">"
                               << "<IMG SRC=\"Pics/My Photo.png\"><IMG SRC=\"graphics/sun.gif\"><BODY BACKGROUND=\"backgrnd/Waves.JPG\">";
    QTest::newRow("name that exists") << "<IMG SRC=\"graphics/sun.gif\">" << "<IMG SRC=\"graphics/sun.gif\">";
    QTest::newRow("no such file") << "<IMG SRC=\"graphics/moon.gif\">" << "<IMG SRC=\"graphics/moon.gif\">";
    QTest::newRow("address") << "<IMG SRC=\"http://x.example/backgrnd/waves.jpg\">"
                             << "<IMG SRC=\"http://x.example/backgrnd/waves.jpg\">";
    QTest::newRow("character reference") << "<IMG SRC=\"backgrnd/w&#97;ves.jpg\">"
                                         << "<IMG SRC=\"backgrnd/w&#97;ves.jpg\">";
}

void TestFileCase::picturesAsOnDisk()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    test::WriteTestFile(dir.filePath(QStringLiteral("backgrnd/Waves.JPG")), "jpeg");
    test::WriteTestFile(dir.filePath(QStringLiteral("graphics/sun.gif")), "gif");
    test::WriteTestFile(dir.filePath(QStringLiteral("Pics/My Photo.png")), "png");
    QCOMPARE(ReferencesAsOnDisk(html, dir.path()), shown);
}

QTEST_MAIN(TestFileCase)
#include "tst_filecase.moc"
