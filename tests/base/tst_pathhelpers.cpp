/*
 * Checks the path helpers that join, strip, relativise and resolve paths with a chosen separator,
 * together with reading a file as CRLF text and where the preview link file lives. The data-driven
 * slots register their rows through addBoth, which adds each case twice: once as written with
 * backslashes and once with every backslash turned into a slash. Each helper therefore meets both
 * separators with the same expectations. Rows that only make sense for one separator, such as
 * drive letters or a rooted "/" path, are added directly with that separator.
 */
#include "base/pathhelpers.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

// The examples are written with "\"; each row runs once with "\" and
// once with the same paths written with "/".
class TestPathHelpers : public QObject
{
    Q_OBJECT

    static void addBoth(const char *name, QString a, QString b, QString expected)
    {
        // The " \\" or " /" suffix keeps the two rows apart in the test output.
        QTest::newRow(QByteArray(name).append(" \\").constData()) << QChar(u'\\') << a << b << expected;
        // The lambda takes its string by value, so replace works on a copy and the backslash row
        // above keeps its texts.
        const auto slash = [](QString s) { return s.replace(u'\\', u'/'); };
        QTest::newRow(QByteArray(name).append(" /").constData())
            << QChar(u'/') << slash(a) << slash(b) << slash(expected);
    }

private slots:
    void joinPath_data()
    {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A separator on both sides of the join collapses to one instead of being doubled.
        addBoth("leading separator on name", R"(C:\App)", R"(\HTMLFiles)", R"(C:\App\HTMLFiles)");
        addBoth("trailing separator on folder", R"(C:\App\)", "HTMLFiles", R"(C:\App\HTMLFiles)");
        // An empty folder still gets a separator in front of the name, giving a rooted name.
        addBoth("empty folder", "", "a.txt", R"(\a.txt)");
        // An empty name leaves the folder ending in the separator.
        addBoth("empty name", R"(C:\App)", "", R"(C:\App\)");
    }
    void joinPath()
    {
        QFETCH(QChar, sep);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(JoinPath(folder, name, sep), expected);
    }

    void joinUrl()
    {
        QCOMPARE(JoinURL("www/", "page.html"), QString("www/page.html"));
        // JoinURL adds a slash only when the first part lacks one, and it does not strip a leading
        // slash from the second part, so "x" and "/y" give "x//y".
        QCOMPARE(JoinURL("x", "/y"), QString("x//y"));
    }

    void stripExtension()
    {
        QCOMPARE(StripExtension("index.qmp"), QString("index"));
        QCOMPARE(StripExtension("index"), QString("index"));
        // A name that is nothing but an extension becomes empty.
        QCOMPARE(StripExtension(".qmp"), QString());
        QCOMPARE(StripExtension("a.b.c"), QString("a.b"));
        // The cut is made at the last dot anywhere in the text, even one inside a folder name, so
        // "b/index" is lost with it.
        QCOMPARE(StripExtension("/home/a.b/index"), QString("/home/a"));
    }

    void makeRelativePath_data()
    {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        addBoth("inside", R"(C:\App\HTMLFiles\shouser)", R"(C:\App\HTMLFiles\graphics\cat.jpg)",
                R"(graphics\cat.jpg)");
        addBoth("one up", R"(C:\App\HTMLFiles\sub\shouser)", R"(C:\App\HTMLFiles\graphics\cat.jpg)",
                R"(..\graphics\cat.jpg)");
        // An empty target gives an empty result rather than a path to the base folder.
        addBoth("empty target", R"(C:\App\shouser)", "", "");
        // No relative path exists across drives, so the target comes back unchanged.
        QTest::newRow("other drive") << QChar(u'\\') << R"(C:\App\shouser)"
                                     << R"(D:\x\cat.jpg)"
                                     << R"(D:\x\cat.jpg)";
    }
    void makeRelativePath()
    {
        QFETCH(QChar, sep);
        QFETCH(QString, base);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        QCOMPARE(MakeRelativePath(base, target, sep), expected);
    }

    void resolvePath_data()
    {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected");
        addBoth("climbs", R"(C:\Site\pages\a.html)", "../img/x.gif", R"(C:\Site\img\x.gif)");
        // The double quotes around the reference are dropped before it is resolved.
        addBoth("subfolder", R"(C:\Site\a.html)", "\"graphics/x.gif\"", R"(C:\Site\graphics\x.gif)");
        addBoth("two levels", R"(C:\Site\a\b\p.html)", "../../x.gif", R"(C:\Site\x.gif)");
        QTest::newRow("drive kept") << QChar(u'\\') << R"(C:\Site\a.html)"
                                    << R"(D:\x.gif)"
                                    << R"(D:\x.gif)";
        // An absolute reference is returned as it is, not joined onto the base folder.
        QTest::newRow("absolute kept") << QChar(u'/') << "/site/a.html"
                                       << "/etc/passwd"
                                       << "/etc/passwd";
        // Under "/" a backslash in the reference still counts as a separator and is rewritten.
        QTest::newRow("backslash reference under /") << QChar(u'/') << "/site/a.html"
                                                     << R"(graphics\x.gif)"
                                                     << "/site/graphics/x.gif";
    }
    void resolvePath()
    {
        QFETCH(QChar, sep);
        QFETCH(QString, base);
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        QCOMPARE(ResolvePath(base, reference, sep), expected);
    }

    void readFileTextEndsEveryLineWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.html");
        test::WriteTestFile(path, "one\ntwo\r\nthree");
        QString text = "untouched";
        QVERIFY(ReadFileText(path, text));
        // Bare LF and existing CRLF both come out as CRLF, and a CRLF is added after the last
        // line, which had none.
        QCOMPARE(text, QString("one\r\ntwo\r\nthree\r\n"));

        text = "untouched";
        QVERIFY(!ReadFileText(dir.filePath("missing.html"), text));
        // When the read fails, it returns false and leaves the out argument as it was.
        QCOMPARE(text, QString("untouched"));
    }

    void previewLinkFileIsInTemp()
    {
        QVERIFY(GetTempFolder().endsWith(u'/'));
        QVERIFY(PreviewLinkFile().endsWith("/~qmvpreview.html"));
        // GetTempFolder already ends in "/", and PreviewLinkFile must not add a second one.
        QVERIFY(!PreviewLinkFile().contains("//"));
    }
};

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
