/*
 * Checks the string helpers used for text and HTML handling: clipped substrings with 1-based
 * positions, searching from the end, literal and case-insensitive replacement, replacement of a
 * marked span, reading a tag's attribute, stripping quotes and formatting colours. Each slot calls
 * one helper with literal inputs and compares the result to an exact expected string. The rows
 * therefore pin down the edge behaviour: positions outside the text, absent or leading marks, and
 * unterminated tags.
 */
#include "base/stringhelpers.h"

#include <QTest>

using namespace velmora;

class TestStringHelpers : public QObject
{
    Q_OBJECT

private slots:
    void clippedSubstrings()
    {
        // Positions are 1-based, so start 2 with length 3 is "bcd".
        QCOMPARE(MidStr("abcdef", 2, 3), QString("bcd"));
        // A start of 0 is clipped to 1, but the length still counts from 0, leaving only "a".
        QCOMPARE(MidStr("abc", 0, 2), QString("a"));
        QCOMPARE(MidStr("abc", 3, 10), QString("c"));
        // A start past the end gives an empty result, and counts past the end are clipped on the
        // next lines.
        QCOMPARE(MidStr("abc", 4, 1), QString());
        QCOMPARE(LeftStr("abc", 5), QString("abc"));
        QCOMPARE(RightStr("1.11", 2), QString("11"));
        QCOMPARE(RightStr("abc", 5), QString("abc"));
        QCOMPARE(RightStr("abc", 0), QString());
    }

    void textBeforeKeepsAllWhenMarkLeads()
    {
        const QString body = "<BODY BGCOLOR=\"#FFFFFF\">";
        // A mark found at the very start does not cut the text; like a missing mark, it returns
        // the whole text.
        QCOMPARE(TextBefore(body, body.left(5)), body);
        QCOMPARE(TextBefore("abc<BODY>", "<BODY"), QString("abc"));
        QCOMPARE(TextBefore("abc", "x"), QString("abc"));
    }

    void dropRight()
    {
        QCOMPARE(DropRight("abc", 3), QString());
        QCOMPARE(DropRight("abc", 5), QString());
        QCOMPARE(DropRight("abc", 1), QString("ab"));
    }

    void findLast_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("expected");
        // Results are 1-based positions and 0 means not found. With start 0 the search begins one
        // character before the end, so a one-character sub at the last position is skipped: in
        // "C:\a\b\" the match is at 5, not 7.
        QTest::newRow("skips trailing backslash") << 0 << R"(C:\a\b\)"
                                                  << R"(\)" << 5;
        QTest::newRow("skips trailing slash") << 0 << "/a/b/"
                                              << "/" << 3;
        // The only "\" is the last character, so nothing is found.
        QTest::newRow("s equals sub") << 0 << R"(\)"
                                      << R"(\)" << 0;
        // Given start 7, the search includes position 7 itself, so the trailing "\" is found.
        QTest::newRow("explicit start") << 7 << R"(C:\a\b\)"
                                        << R"(\)" << 7;
        QTest::newRow("not found") << 0 << "abc"
                                   << "x" << 0;
        // ".q" begins at the fourth character, so the result is 4.
        QTest::newRow("longer sub") << 0 << "a.b.qmp"
                                    << ".q" << 4;
    }
    void findLast()
    {
        QFETCH(int, start);
        QFETCH(QString, s);
        QFETCH(QString, sub);
        QFETCH(int, expected);
        QCOMPARE(FindLast(start, s, sub), expected);
    }

    void replaceAllDoesNotRescan()
    {
        // Replaced text is not searched again, so each of the three "a" becomes "aa" once, giving
        // six.
        QCOMPARE(ReplaceAll("aaa", "a", "aa"), QString("aaaaaa"));
        // An empty search text leaves the input unchanged.
        QCOMPARE(ReplaceAll("abab", "", "x"), QString("abab"));
        QCOMPARE(ReplaceAll("a\r\nb", "\r", "<BR>\r"), QString("a<BR>\r\nb"));
        // In C these are three backslashes, with two replaced by one. Matching goes left to right
        // without overlap: the first pair becomes one and the third stays, leaving two.
        QCOMPARE(ReplaceAll("\\\\\\", "\\\\", "\\"), QString("\\\\"));
    }

    void replaceAllNoCaseKeepsOtherText()
    {
        // "</Div><BR>" matches regardless of case, while "<div ALIGN=x>" keeps its case.
        QCOMPARE(ReplaceAllNoCase("<div ALIGN=x></Div><BR>", "</DIV><BR>", "</P>"),
                 QString("<div ALIGN=x></P>"));
        QCOMPARE(ReplaceAllNoCase("Big Dog.BMP", " ", ""), QString("BigDog.BMP"));
    }

    void replaceSpan()
    {
        const QString page = "<HTML><BODY>x<BODY BGCOLOR=1>";
        // Only the first span, from its start mark to its end mark inclusive, is replaced. The
        // later "<BODY BGCOLOR=1>" stays.
        QCOMPARE(ReplaceSpan(page, "<BODY", ">", "<BODY TEXT=2>"),
                 QString("<HTML><BODY TEXT=2>x<BODY BGCOLOR=1>"));
        // When the end mark is missing, the span runs to the end of the text.
        QCOMPARE(ReplaceSpan("a<BODY x", "<BODY", ">", "T"), QString("aT"));
        QCOMPARE(ReplaceSpan("abc", "<BODY", ">", "T"), QString("abc"));
        // An empty end mark also makes the span run to the end of the text.
        QCOMPARE(ReplaceSpan("ab<X>cd", "<X>", "", "T"), QString("abT"));
        // A start mark at position 0 is not taken as found. The text stays, with the replacement
        // appended after it.
        QCOMPARE(ReplaceSpan("<X>cd", "<X>", "", "T"), QString("<X>cdT"));
    }

    void getTagAttribute_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("expected");
        const QString img = R"(<IMG SRC="Pics/Cat.GIF" WIDTH=40>)";
        // The attribute name matches regardless of case, while the value keeps its case.
        QTest::newRow("quoted keeps case") << img << "src"
                                           << "Pics/Cat.GIF";
        QTest::newRow("unquoted before >") << img << "width"
                                           << "40";
        QTest::newRow("href closed by >") << "<A href=page.html>"
                                          << "HREF"
                                          << "page.html";
        QTest::newRow("no equals sign") << "<A HREF page.html>"
                                        << "href"
                                        << "";
        QTest::newRow("runs to the end") << "<IMG SRC=a.gif"
                                         << "src"
                                         << "a.gif";
        // A ">" ends the value even inside quotes.
        QTest::newRow("> inside quotes ends it") << R"(<IMG SRC="a>b.gif">)"
                                                 << "src"
                                                 << "a";
        QTest::newRow("blank ends unquoted") << "<IMG SRC=a.gif ALT=x>"
                                             << "src"
                                             << "a.gif";
        // A line break is kept inside quotes but ends an unquoted value, as the next row shows.
        QTest::newRow("line break inside quotes") << "<IMG SRC=\"a\nb\">"
                                                  << "src"
                                                  << "a\nb";
        QTest::newRow("line break ends unquoted") << "<IMG SRC=a\nb>"
                                                  << "src"
                                                  << "a";
        // An "=" with nothing after it gives an empty value.
        QTest::newRow("empty at end") << "<IMG SRC="
                                      << "src"
                                      << "";
        QTest::newRow("leading blanks") << "  <IMG SRC=x.gif>"
                                        << "src"
                                        << "x.gif";
    }
    void getTagAttribute()
    {
        QFETCH(QString, tag);
        QFETCH(QString, attribute);
        QFETCH(QString, expected);
        QCOMPARE(GetTagAttribute(tag, attribute), expected);
    }

    void stripQuotes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Surrounding whitespace and line breaks are trimmed first. Then at most one quote is
        // removed from each end, each end independently of the other.
        QTest::newRow("balanced") << " \"abc\"\t"
                                  << "abc";
        QTest::newRow("none") << "  abc\r\n"
                              << "abc";
        QTest::newRow("only opening") << "\"abc"
                                      << "abc";
        QTest::newRow("only closing") << "abc\""
                                      << "abc";
        QTest::newRow("lone quote") << "\""
                                    << "";
        // Only the outer quotes go, and the inner one stays.
        QTest::newRow("inner quote kept") << "\"a\"b\""
                                          << "a\"b";
    }
    void stripQuotes()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(StripQuotes(input), expected);
    }

    void colorToHex()
    {
        // The value is read as 0x00BBGGRR and written as RRGGBB: 0x0080FF has red FF, green 80 and
        // blue 00, giving "FF8000".
        QCOMPARE(ColorToHex(0), QString("000000"));
        QCOMPARE(ColorToHex(0xFF0000), QString("0000FF"));    // blue 255 alone
        QCOMPARE(ColorToHex(0x0080FF), QString("FF8000"));    // red 255, green 128
        QCOMPARE(ColorToHex(0x80000005), QString("050000"));  // top byte not written
    }
};

QTEST_GUILESS_MAIN(TestStringHelpers)
#include "tst_stringhelpers.moc"
