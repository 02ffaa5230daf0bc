// Finding a file whose name differs from the one asked for only in letter
// case, folder by folder.
#include "base/filecase.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

// Each table row is asked three times: once of the free function and twice of one cache shared by
// every row.
class TestFileCase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findsTheFileThatExists_data();
    void findsTheFileThatExists();
    void aFileAddedIsSeenByTheNextLookUp();
    void picturesAsOnDisk_data();
    void picturesAsOnDisk();

private:
    // Written once by initTestCase and only read afterwards, so all rows of the table look up the
    // same tree.
    QTemporaryDir m_pictures;
    // Asked every case of the table in turn: one listing per folder must
    // answer each as a look-up of its own does.
    FolderCaseCache m_sharedFolders;
};

namespace {

// The files every look-up below is made against.
void writePictures(const QTemporaryDir &dir)
{
    // The twins folder holds two names that differ only in case. The accents folder holds a name
    // with accented letters in both cases, so case folding beyond ASCII is checked.
    for (const char *name : {"backgrnd/Waves.JPG", "Pictures/photo.png", "Pictures/holiday/Beach.png",
                             "twins/Twin.gif", "twins/TWIN.GIF", "accents/\u00C9t\u00E9.png"})
        test::WriteTestFile(dir.filePath(QString::fromUtf8(name)), "picture");
}

// What a look-up answers, relative to `dir` ("" for nothing).
QString relativeAnswer(const QTemporaryDir &dir, const QString &found)
{
    // The answer is cleaned before it is made relative, so an answer that keeps a ".." step
    // compares as its plain form. An empty answer stays empty and matches the "not found" rows.
    return found.isEmpty() ? QString() : QDir(dir.path()).relativeFilePath(QDir::cleanPath(found));
}

}  // namespace

// This runs once before any test function, so every row shares this one folder.
void TestFileCase::initTestCase()
{
    writePictures(m_pictures);
}

void TestFileCase::findsTheFileThatExists_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("as written") << "backgrnd/Waves.JPG"
                                << "backgrnd/Waves.JPG";
    QTest::newRow("name in lower case") << "backgrnd/waves.jpg"
                                        << "backgrnd/Waves.JPG";
    QTest::newRow("folder and name in upper case") << "BACKGRND/WAVES.JPG"
                                                   << "backgrnd/Waves.JPG";
    QTest::newRow("folder in another case") << "pictures/photo.png"
                                            << "Pictures/photo.png";
    QTest::newRow("nested folders in another case") << "PICTURES/HOLIDAY/beach.PNG"
                                                    << "Pictures/holiday/Beach.png";
    QTest::newRow("a folder") << "PICTURES"
                              << "Pictures";
    // The ".." step is passed through. Because the answer is cleaned before comparing, a result
    // with or without the step passes.
    QTest::newRow("climbing back") << "pictures/../BACKGRND/waves.jpg"
                                   << "backgrnd/Waves.JPG";
    // Neither file matches as asked, so the first in name order wins. "TWIN.GIF" sorts before
    // "Twin.gif" because 'W' (0x57) comes before 'w' (0x77).
    QTest::newRow("two names differing only in case: the first in name order") << "twins/twin.gif"
                                                                               << "twins/TWIN.GIF";
    // An exact match is chosen over name order.
    QTest::newRow("one of two twins as written") << "twins/Twin.gif"
                                                 << "twins/Twin.gif";
    QTest::newRow("accented letters")
        << QString::fromUtf8("ACCENTS/\u00E9T\u00C9.PNG") << QString::fromUtf8("accents/\u00C9t\u00E9.png");
    QTest::newRow("no such name") << "backgrnd/wave.jpg"
                                  << "";
    QTest::newRow("no such name in a nested folder") << "pictures/holiday/sea.png"
                                                     << "";
    QTest::newRow("no such folder") << "graphics/waves.jpg"
                                    << "";
    // A path that treats a file as a folder finds nothing rather than failing.
    QTest::newRow("a name below a file") << "backgrnd/waves.jpg/more.jpg"
                                         << "";
}

void TestFileCase::findsTheFileThatExists()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    const QString path = m_pictures.filePath(asked);
    QCOMPARE(relativeAnswer(m_pictures, ExistingPathAnyCase(path)), found);
    // Across the two asks the second answer comes from the listing already held and must equal the
    // first. Across rows the cache keeps the listing of every folder it has visited.
    for (int time = 0; time < 2; ++time)
        QCOMPARE(relativeAnswer(m_pictures, m_sharedFolders.existingPathAnyCase(path)), found);
    // An empty path gives an empty answer.
    QCOMPARE(ExistingPathAnyCase(QString()), QString());
}

void TestFileCase::aFileAddedIsSeenByTheNextLookUp()
{
    // Each preview makes a new listing: a picture saved between two of
    // them shows in the second, found and pointed at.
    QTemporaryDir dir;
    writePictures(dir);
    const QString html = QStringLiteral("<IMG SRC=\"backgrnd/sun.gif\">");
    // With no matching file on disk, the markup comes back unchanged.
    QCOMPARE(ReferencesAsOnDisk(html, dir.path()), html);
    FolderCaseCache before;
    QCOMPARE(before.existingPathAnyCase(dir.filePath(QStringLiteral("backgrnd/sun.gif"))), QString());
    test::WriteTestFile(dir.filePath(QStringLiteral("backgrnd/Sun.GIF")), "gif");
    // Each ReferencesAsOnDisk call makes a new listing, so the file written just before this call
    // is found. The value keeps its quotes and takes the name as it is on disk.
    QCOMPARE(ReferencesAsOnDisk(html, dir.path()), QStringLiteral("<IMG SRC=\"backgrnd/Sun.GIF\">"));
    // This cache is built after the write, so its listing already includes the new file.
    FolderCaseCache after;
    QCOMPARE(relativeAnswer(dir, after.existingPathAnyCase(dir.filePath(QStringLiteral("backgrnd/sun.gif")))),
             QStringLiteral("backgrnd/Sun.GIF"));
}

// A value is rewritten only when a file matches it in another case. It is then always put in
// double quotes, and backslashes become slashes. Values that already match, files that do not
// exist, addresses with a scheme and values holding character references are left exactly as
// written.
void TestFileCase::picturesAsOnDisk_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::newRow("background in lower case")
        << "<BODY BACKGROUND=\"backgrnd/waves.jpg\" BGCOLOR=\"#FFFFFF\">"
        << "<BODY BACKGROUND=\"backgrnd/Waves.JPG\" BGCOLOR=\"#FFFFFF\">";
    // The unquoted value ends at the blank, and the attribute after it is untouched.
    QTest::newRow("backslash, no quotes") << "<body background=backgrnd\\waves.jpg bgcolor=C0C0C0>"
                                          << "<body background=\"backgrnd/Waves.JPG\" bgcolor=C0C0C0>";
    QTest::newRow("single quotes, folder in another case") << "<img src = 'PICS/my photo.png'>"
                                                           << "<img src = \"Pics/My Photo.png\">";
    QTest::newRow("two links") << "<IMG SRC=\"pics/my photo.png\"><IMG SRC=\"graphics/sun.gif\"><BODY "
                                  "BACKGROUND=\"backgrnd/WAVES.jpg\">"
                               << "<IMG SRC=\"Pics/My Photo.png\"><IMG SRC=\"graphics/sun.gif\"><BODY "
                                  "BACKGROUND=\"backgrnd/Waves.JPG\">";
    QTest::newRow("name that exists") << "<IMG SRC=\"graphics/sun.gif\">"
                                      << "<IMG SRC=\"graphics/sun.gif\">";
    QTest::newRow("no such file") << "<IMG SRC=\"graphics/moon.gif\">"
                                  << "<IMG SRC=\"graphics/moon.gif\">";
    QTest::newRow("address") << "<IMG SRC=\"http://x.example/backgrnd/waves.jpg\">"
                             << "<IMG SRC=\"http://x.example/backgrnd/waves.jpg\">";
    // The character reference is not resolved, so the value is left as written even though a file
    // of a similar name exists.
    QTest::newRow("character reference") << "<IMG SRC=\"backgrnd/w&#97;ves.jpg\">"
                                         << "<IMG SRC=\"backgrnd/w&#97;ves.jpg\">";
}

// Each row gets a new folder holding only these three files, so the rows cannot affect one
// another.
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
