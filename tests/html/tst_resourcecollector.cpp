/*
 * Checks the collector that reads a page's HTML for src and background values and turns each one
 * into a ResourceDetail. A ResourceDetail holds the reference as written, the local path resolved
 * from the page's folder, the page, a file kind and whether it is uploadable.
 * CollectResourcesFromText works on a string, CollectResourcesFromBytes decodes raw bytes first,
 * and CollectResources reads a page file. StripTagComments, PageFileForDocument and the
 * command-line companion are checked too. Parse-only tests resolve against the fixed paths below,
 * while letter-case, file and memory tests build real folders in a QTemporaryDir.
 */
#include "html/resourcecollector.h"
#include "support/clirunner.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

// The page sits directly in this folder, so a link such as graphics/sun.gif resolves to
// /site/HTMLFiles/graphics/sun.gif.
const QString htmlFolder = QStringLiteral("/site/HTMLFiles");
const QString pagePath = QStringLiteral("/site/HTMLFiles/Index.html");

// This process's high-water mark of resident memory in bytes, from
// /proc/self/status; -1 when it cannot be read.
qint64 peakResidentBytes()
{
    // A VmHWM line reads like "VmHWM:   2048 kB". mid(6) drops the label, the first
    // space-separated field is the number, and multiplying by 1024 turns kB into bytes: 2048 gives
    // 2097152. If the line has no number, toLongLong gives 0, not -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Sets the high-water mark back to what is resident now.
bool resetPeakResident()
{
    // Succeeds only when the file opens and its one byte is written. Where either step is refused,
    // the big-page test skips.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Keeps only the Reference of each entry, in the order found, for rows that compare just the
// written links.
QStringList references(const QString &html)
{
    QStringList refs;
    for (const ResourceDetail &entry : CollectResourcesFromText(html, pagePath, htmlFolder))
        refs << entry.Reference;
    return refs;
}

}  // namespace

class TestResourceCollector : public QObject
{
    Q_OBJECT

private slots:
    void generatedPageListsSrcLinksThenBackgrounds()
    {
        const QString html
            = "<HTML>\r\n<BODY BACKGROUND=\"backgrnd/waves.jpg\" TEXT=\"#000000\">\r\n"
              "<IMG SRC=\"graphics/sun.gif\" HEIGHT=\"40\" ALT=\"Sun\">\r\n"
              "<IMG SRC=\"graphics/moon.gif\">\r\n"
              "<A HREF=\"http://www.tarvish.example/velmora/\"><IMG SRC=\"graphics/button.gif\" "
              "BORDER=0></A>\r\n</BODY></HTML>\r\n";
        // Every src link comes first in page order, then the backgrounds, even though BODY
        // BACKGROUND opens the page. The HREF is not listed, and a gif has the file kind gif/jpg.
        const QList<ResourceDetail> found = CollectResourcesFromText(html, pagePath, htmlFolder);
        QStringList refs;
        for (const ResourceDetail &entry : found)
            refs << entry.Reference;
        QCOMPARE(refs, QStringList({"graphics/sun.gif", "graphics/moon.gif", "graphics/button.gif",
                                    "backgrnd/waves.jpg"}));
        QCOMPARE(found[0].LocalPath, QString("/site/HTMLFiles/graphics/sun.gif"));
        QCOMPARE(found[0].PagePath, pagePath);
        QCOMPARE(found[0].FileKind, QString("gif/jpg"));
        QVERIFY(found[0].Uploadable);
        QCOMPARE(found[3].LocalPath, QString("/site/HTMLFiles/backgrnd/waves.jpg"));
    }

    void collects_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("refs");
        // A repeated reference is listed once.
        QTest::newRow("same picture twice")
            << "<img src=\"a.gif\"><p>x</p><img src=\"a.gif\">" << QStringList({"a.gif"});
        QTest::newRow("http: in any case left out")
            << "<img src=\"http://x.org/a.gif\"><img src=\"HTTP://x.org/b.gif\"><img src=c.gif>"
            << QStringList({"c.gif"});
        // A comment that holds a tag hides it, and a comment of plain text hides nothing. A
        // comment that is never closed hides nothing either.
        QTest::newRow("tag in a comment")
            << "<!-- <img src=\"old.gif\"> --><img src=\"new.gif\">" << QStringList({"new.gif"});
        QTest::newRow("comment with text only")
            << "<!-- just words --><img src=\"a.gif\">" << QStringList({"a.gif"});
        QTest::newRow("comment never closed")
            << "<!-- <img src=\"a.gif\"> <img src=\"b.gif\">" << QStringList({"a.gif", "b.gif"});
        // Double-quoted and unquoted values lose their delimiters, but single quotes are kept as
        // part of the value.
        QTest::newRow("attribute case") << "<IMG SRC=a.gif><img Src=\"b.gif\"><img src='c.gif'>"
                                        << QStringList({"a.gif", "b.gif", "'c.gif'"});
        QTest::newRow("any tag, unquoted, spaces")
            << "<script src=lib.js></script><td background=\"back.gif\">"
            << QStringList({"lib.js", "back.gif"});
        // Decimal, hexadecimal and named character references in a value are decoded before it is
        // listed.
        QTest::newRow("character references")
            << "<img src=\"caf&#233;.gif\"><img src=\"a&amp;b.gif\"><img src=\"x&#x41;.gif\">"
            << QStringList({QStringLiteral("caf\u00e9.gif"), "a&b.gif", "xA.gif"});
        // "src" as a plain word with no "=" after it is no link, and an empty value gives no
        // entry.
        QTest::newRow("name without value") << "the src of it" << QStringList();
        QTest::newRow("empty value") << "<img src=\"\">" << QStringList();
    }

    void collects()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, refs);
        QCOMPARE(references(html), refs);
    }

    // A link that starts with a URL scheme is a web address, not a file;
    // "file:" and a drive letter are local.
    void webAddressesAreNotLocalFiles_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("local");
        QTest::newRow("https") << "https://x/c.gif" << false;
        QTest::newRow("HTTP in capitals") << "HTTP://x/c.gif" << false;
        QTest::newRow("mixed case") << "HtTpS://x/c.gif" << false;
        QTest::newRow("ftp") << "ftp://x/c.gif" << false;
        QTest::newRow("data") << "data:image/gif;base64,R0lGOD" << false;
        QTest::newRow("javascript") << "javascript:void(0)" << false;
        QTest::newRow("mailto") << "mailto:me@example.org" << false;
        QTest::newRow("about") << "about:blank" << false;
        // A scheme is a letter followed by letters, digits, "+", "-" or "." up to the colon. It is
        // checked after references are decoded, so "&#58;" still counts as a colon.
        QTest::newRow("scheme with + - .") << "svn+ssh.x-y://host/c.gif" << false;
        QTest::newRow("scheme written as a reference") << "https&#58;//x/c.gif" << false;
        QTest::newRow("relative") << "graphics/c.gif" << true;
        QTest::newRow("drive, backslashes") << "c:\\pics\\a.gif" << true;
        QTest::newRow("drive, slashes") << "C:/pics/a.gif" << true;
        QTest::newRow("file scheme") << "file:///site/HTMLFiles/graphics/a.gif" << true;
        // A slash, a blank or a leading digit before the colon, or a single drive letter, means no
        // scheme, so the link counts as local.
        QTest::newRow("colon after a folder") << "pics/a:b.gif" << true;
        QTest::newRow("digit first") << "3d:c.gif" << true;
        QTest::newRow("blank before the colon") << "my pic:c.gif" << true;
    }

    void webAddressesAreNotLocalFiles()
    {
        QFETCH(QString, link);
        QFETCH(bool, local);
        // Each link is wrapped in its own img tag, so a local link gives one entry and a web
        // address none.
        const QList<ResourceDetail> found
            = CollectResourcesFromText("<img src=\"" + link + "\">", pagePath, htmlFolder);
        QCOMPARE(found.size(), local ? 1 : 0);
    }

    // The page is read in its bytes: UTF-8 when all of it is, Windows-1252
    // otherwise, and only the values are decoded.
    void bytesOfThePage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("reference");
        QTest::newRow("UTF-8") << QByteArray("<img src=\"caf\xc3\xa9.gif\">")
                               << QStringLiteral("caf\u00e9.gif");
        QTest::newRow("Windows-1252")
            << QByteArray("<img src=\"caf\xe9 \x80.gif\">") << QStringLiteral("caf\u00e9 \u20ac.gif");
        // One byte that is not valid UTF-8 before the tag makes the whole page Windows-1252. The
        // value's two UTF-8 bytes then come out as two separate characters.
        QTest::newRow("Windows-1252 page, UTF-8-looking value")
            << QByteArray("\xe9<img src=\"caf\xc3\xa9.gif\">") << QStringLiteral("caf\u00c3\u00a9.gif");
        // A leading UTF-8 byte-order mark is dropped, and a bare src=a.gif outside any tag is
        // still found.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfsrc=a.gif") << "a.gif";
        // The character before a comment goes with it, all of its bytes.
        QTest::newRow("UTF-8 character before a comment")
            << QByteArray("<img src=\"\xc3\xa9!-- <b> -->x.gif\">") << "x.gif";
        QTest::newRow("Windows-1252 character before a comment")
            << QByteArray("<img src=\"\xe9!-- <b> -->x.gif\">") << "x.gif";
        // Once the first comment goes, the é stands just before the second comment and is removed
        // with it, leaving x.gif.
        QTest::newRow("comment right after a comment, UTF-8")
            << QByteArray("<img src=\"x\xc3\xa9<!-- <b> -->!-- <i> -->.gif\">") << "x.gif";
    }

    void bytesOfThePage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, reference);
        const QList<ResourceDetail> found = CollectResourcesFromBytes(page, pagePath, htmlFolder);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].Reference, reference);
    }

    void fileLinks()
    {
        // file links are percent-decoded, so %20 becomes a space. The bar form C| is read as the
        // drive C:.
        const QList<ResourceDetail> found = CollectResourcesFromText(
            "<img src=\"file:///site/HTMLFiles/graphics/my%20sun.gif\">"
            "<img src=\"file:///home/u/pic.gif\"><img src=\"file:///C|/dir/a.gif\">",
            pagePath, htmlFolder);
        QCOMPARE(found.size(), 3);
        // Inside the HTML folder: sent by its place there.
        QCOMPARE(found[0].LocalPath, QString("/site/HTMLFiles/graphics/my sun.gif"));
        QCOMPARE(found[0].Reference, QString("graphics/my sun.gif"));
        QVERIFY(found[0].Uploadable);
        // Elsewhere: listed with its whole path, not sent.
        QCOMPARE(found[1].LocalPath, QString("/home/u/pic.gif"));
        QCOMPARE(found[1].Reference, QString("/home/u/pic.gif"));
        QVERIFY(!found[1].Uploadable);
        QCOMPARE(found[2].LocalPath, QString("C:/dir/a.gif"));
        QVERIFY(!found[2].Uploadable);
    }

    void relativeLinksResolveFromThePage()
    {
        // Relative links resolve from the page's own folder, so ".." climbs to /site while the
        // reference keeps the ".." as written. A backslash is read as a folder separator.
        const QList<ResourceDetail> found = CollectResourcesFromText(
            "<img src=\"../shared/x.gif\"><img src=\"graphics\\win.gif\">", pagePath, htmlFolder);
        QCOMPARE(found[0].LocalPath, QString("/site/shared/x.gif"));
        QCOMPARE(found[0].Reference, QString("../shared/x.gif"));
        QCOMPARE(found[1].LocalPath, QString("/site/HTMLFiles/graphics/win.gif"));
    }

    // The page writes a picture's name in lower case; the file may have
    // its name, or its folder's, in other letters. The file that is there
    // is listed; the reference stays as written.
    void localPathIsTheFileInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("onDisk");  // under the HTML folder
        QTest::addColumn<QString>("localPath");   // under the HTML folder
        // In a link, /HTML/ stands for the HTML folder.
        QTest::newRow("name in capitals")
            << "backgrnd/waves.jpg" << QStringList{"backgrnd/Waves.JPG"} << "backgrnd/Waves.JPG";
        QTest::newRow("folder and name")
            << "GRAPHICS/Sun.gif" << QStringList{"graphics/sun.gif"} << "graphics/sun.gif";
        // When the spelling as written exists, it is chosen over a variant in another case.
        QTest::newRow("as written wins")
            << "graphics/sun.gif" << QStringList{"graphics/Sun.gif", "graphics/sun.gif"}
            << "graphics/sun.gif";
        // When no spelling exists, the local path stays as written.
        QTest::newRow("missing in every case")
            << "graphics/gone.gif" << QStringList{"graphics/sun.gif"} << "graphics/gone.gif";
        // Only files match. Pics is a folder holding a.gif, so it is not taken for graphics/pics.
        QTest::newRow("a folder is no file")
            << "graphics/pics" << QStringList{"graphics/Pics/a.gif"} << "graphics/pics";
        QTest::newRow("file link") << "file:///HTML/backgrnd/waves.jpg" << QStringList{"backgrnd/Waves.JPG"}
                                   << "backgrnd/Waves.JPG";
    }

    void localPathIsTheFileInAnyLetterCase()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, onDisk);
        QFETCH(QString, localPath);
        QTemporaryDir dir;
        const QString folder = dir.filePath("HTMLFiles");
        for (const QString &file : onDisk)
            test::WriteTestFile(folder + '/' + file, file.toUtf8());
        // Only the file-link row holds /HTML/, which becomes the real temporary folder so the link
        // points inside it.
        link.replace("/HTML/", folder + '/');
        const QList<ResourceDetail> found
            = CollectResourcesFromText("<body background=\"" + link + "\">", folder + "/Index.html", folder);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].LocalPath, folder + '/' + localPath);
        // A file link inside the folder is referred to by its place there.
        QCOMPARE(found[0].Reference, QString(link).remove("file://" + folder + '/'));
    }

    // Two links to one file each keep their entry: each is listed as the
    // page writes it, and neither is lost to the other.
    void twoSpellingsOfOneFileAreBothListed()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("HTMLFiles");
        const QString file = folder + "/backgrnd/Waves.JPG";
        test::WriteTestFile(file, "JFIF");
        // Repeats are dropped by reference text, not by file. The third link repeats the first and
        // is dropped, while the second is spelled differently and stays, though both resolve to
        // Waves.JPG.
        const QList<ResourceDetail> found = CollectResourcesFromText(
            "<img src=\"backgrnd/Waves.JPG\"><body background=\"backgrnd/waves.jpg\">"
            "<img src=\"backgrnd/Waves.JPG\">",
            folder + "/Index.html", folder);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].Reference, QString("backgrnd/Waves.JPG"));
        QCOMPARE(found[1].Reference, QString("backgrnd/waves.jpg"));
        QCOMPARE(found[0].LocalPath, file);
        QCOMPARE(found[1].LocalPath, file);
    }

    void stripTagComments()
    {
        // Only a comment holding a tag is removed, and the one character just before its "!--"
        // goes with it. In "x!-- <b> -->" that character is x, so the result is empty. An unclosed
        // comment is left whole.
        QCOMPARE(StripTagComments("a<!-- <b> -->c"), QString("ac"));
        QCOMPARE(StripTagComments("a<!-- b -->c"), QString("a<!-- b -->c"));
        QCOMPARE(StripTagComments("<!-- <b> -->c<!-- <i> -->d"), QString("cd"));
        QCOMPARE(StripTagComments("x!-- <b> -->"), QString(""));
        QCOMPARE(StripTagComments("a<!-- <b>"), QString("a<!-- <b>"));
    }

    void readsThePageFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("HTMLFiles");
        // The page goes into the HTML folder under the document's base name with .html, wherever
        // the document was saved. Reading a page that is not written yet gives an empty list.
        const QString page = PageFileForDocument(dir.filePath("save/Index.qmp"), folder);
        QCOMPARE(page, folder + "/Index.html");
        QVERIFY(CollectResources(page, folder).isEmpty());  // not written yet
        test::WriteTestFile(page, "<img src=\"graphics/sun.gif\">\n<body background=b.jpg>");
        const QList<ResourceDetail> found = CollectResources(page, folder);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].LocalPath, folder + "/graphics/sun.gif");
        QCOMPARE(found[1].Reference, QString("b.jpg"));
    }

    // The page is held once, in its bytes: collecting from a big page takes
    // about as much memory as the page's size, not two or three times it.
    void bigPageIsHeldOnce_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("UTF-8") << QByteArray("<P>caf\xc3\xa9 <IMG SRC=\"graphics/a.gif\"></P>\r\n");
        QTest::newRow("Windows-1252") << QByteArray("<P>caf\xe9 <IMG SRC=\"graphics/a.gif\"></P>\r\n");
    }

    void bigPageIsHeldOnce()
    {
        QFETCH(QByteArray, piece);
        QTemporaryDir dir;
        const QString folder = dir.filePath("HTMLFiles");
        const QString page = folder + "/big.html";
        // A 16 MiB page written in blocks. The loop stops at the first write that reaches the
        // size, so it can overshoot by less than one block.
        const qint64 pageSize = 16 << 20;
        {
            QDir().mkpath(folder);
            QFile file(page);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // (1 << 16) / piece.size() copies, rounded down, so each block is just under 64 KiB.
            const QByteArray block = piece.repeated((1 << 16) / piece.size());
            while (file.size() < pageSize)
                QVERIFY(file.write(block) == block.size());
        }
        // Clear first, then read. If either step fails, the mark would still include earlier work,
        // so the test skips instead of measuring.
        if (!resetPeakResident() || peakResidentBytes() < 0)
            QSKIP("the peak memory of this process cannot be read here");
        const qint64 before = peakResidentBytes();
        const QList<ResourceDetail> found = CollectResources(page, folder);
        const qint64 growth = peakResidentBytes() - before;
        QCOMPARE(found.size(), 1);
        // The allowance is 1.3 times the page plus 4 MiB. For 16 MiB that is about 20.8 + 4 = 24.8
        // MiB, below the 32 MiB that two copies of the page would take.
        QVERIFY2(
            growth < pageSize * 13 / 10 + (4 << 20),
            qPrintable(
                QString("peak grew by %1 MiB for a page of %2 MiB").arg(growth >> 20).arg(pageSize >> 20)));
    }

    void companionListsReferenceAndPath()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("HTMLFiles/Index.html");
        test::WriteTestFile(page, "<body background=\"backgrnd/b.jpg\"><img src=\"graphics/sun.gif\">");
        // The resources command prints one line per entry: the reference, a tab, then the local
        // path. Src links come before backgrounds, as in CollectResources.
        const test::CliRun run = test::RunCli({"resources", page}, dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "graphics/sun.gif\t" + dir.filePath("HTMLFiles/graphics/sun.gif").toUtf8()
                              + "\nbackgrnd/b.jpg\t" + dir.filePath("HTMLFiles/backgrnd/b.jpg").toUtf8()
                              + "\n");
        // Exit code 1 is a page that is not there, and 2 is a call with no page named.
        QCOMPARE(test::RunCli({"resources", dir.filePath("none.html")}, dir.path()).exitCode, 1);
        QCOMPARE(test::RunCli({"resources"}, dir.path()).exitCode, 2);
    }

    // A style whose picture is Waves.JPG gives a page that writes
    // backgrnd/waves.jpg; the companion lists the file that is on disk.
    void companionListsTheStyleBackgroundThatExists()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        const QString styles = dir.filePath("Styles.data");
        // The raw string passes two backslashes, which JSON reads as one, so the stored background
        // is backgrnd\Waves.JPG in its original case.
        QCOMPARE(test::RunCli({"styles", styles, "--write"}, home,
                              R"([{"Name": "Ocean", "Background": "backgrnd\\Waves.JPG"}])")
                     .exitCode,
                 0);
        const QString pageJson = dir.filePath("page.json");
        test::WriteTestFile(pageJson, "{}");
        // An empty page description with no logo gives a page whose only resource is the style's
        // background.
        const test::CliRun html = test::RunCli(
            {"html", "--json", pageJson, "--no-logo", "--style", "Ocean", "--styles", styles}, home);
        QCOMPARE(html.exitCode, 0);
        QVERIFY2(html.out.contains("BACKGROUND=\"backgrnd/waves.jpg\""), html.out.constData());

        const QString folder = dir.filePath("site/HTMLFiles");
        const QString page = folder + "/Ocean.html";
        const QString picture = folder + "/backgrnd/Waves.JPG";
        test::WriteTestFile(page, html.out);
        test::WriteTestFile(picture, "JFIF waves");
        // The listed path is the capitalised file on disk, while the reference stays in lower case
        // as the page wrote it.
        const test::CliRun run = test::RunCli({"resources", page}, home);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "backgrnd/waves.jpg\t" + picture.toUtf8() + "\n");
        QVERIFY(QFileInfo(picture).isFile());
    }
};

QTEST_GUILESS_MAIN(TestResourceCollector)
#include "tst_resourcecollector.moc"
