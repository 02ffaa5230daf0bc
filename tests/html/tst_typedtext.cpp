// What the user types into a block, as the page gets it: shown as typed,
// except the inline markup and references people type on purpose.
#include "html/typedtext.h"

#include <QTest>

using namespace velmora;

class TestTypedText : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the typed text with the exact page text expected. Bare <, > and & are
    // escaped. The listed inline tags pass through in any letter case, with their attributes kept
    // verbatim, including an unescaped & inside an href. Well-formed character references also
    // pass through.
    void bodyText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");
        QTest::newRow("plain") << "Hello, World"
                               << "Hello, World";
        // A bracketed word that is not one of the inline tags, such as Enter, has both brackets
        // escaped rather than being passed as a tag.
        QTest::newRow("a word in brackets") << "Press the <Enter> key"
                                            << "Press the &lt;Enter&gt; key";
        QTest::newRow("comparison") << "a < b && c > d"
                                    << "a &lt; b &amp;&amp; c &gt; d";
        QTest::newRow("ampersand in a name") << "AT&T and Fish & Chips"
                                             << "AT&amp;T and Fish &amp; Chips";
        QTest::newRow("script is not meant") << "<script>alert(1)</script>"
                                             << "&lt;script&gt;alert(1)&lt;/script&gt;";
        // Names close to real tags (bold, ab, a-b) and an unclosed "<i" are all escaped. A tag
        // passes only when its name matches one of the listed tags exactly and its bracket closes.
        QTest::newRow("tag-like words") << "<bold> <ab> <a-b> <i"
                                        << "&lt;bold&gt; &lt;ab&gt; &lt;a-b&gt; &lt;i";
        QTest::newRow("bold and italic") << "<b>bold</b> <I>it</I>"
                                         << "<b>bold</b> <I>it</I>";
        QTest::newRow("every inline tag")
            << "<u>1</u><em>2</em><strong>3</strong><big>4</big><small>5</small><sub>6</sub>"
               "<sup>7</sup><span>8</span><code>9</code>"
            << "<u>1</u><em>2</em><strong>3</strong><big>4</big><small>5</small><sub>6</sub>"
               "<sup>7</sup><span>8</span><code>9</code>";
        QTest::newRow("line breaks") << "one<br>two<BR/>three<br />"
                                     << "one<br>two<BR/>three<br />";
        QTest::newRow("link with attributes") << "<a href=\"http://x.example/?a=1&b=2\" target=_blank>x</a>"
                                              << "<a href=\"http://x.example/?a=1&b=2\" target=_blank>x</a>";
        QTest::newRow("font with quoted attributes") << "<FONT COLOR='red' SIZE=+1 face=\"Arial\">r</FONT>"
                                                     << "<FONT COLOR='red' SIZE=+1 face=\"Arial\">r</FONT>";
        QTest::newRow("span with a style") << "<span style=\"color: #f00\">r</span>"
                                           << "<span style=\"color: #f00\">r</span>";
        // Inside a kept tag pair a lone > is still escaped. Keeping a tag keeps only the tag
        // itself, not loose brackets in the text between its pair.
        QTest::newRow("tag and a bare bracket") << "<b>5 > 3</b>"
                                                << "<b>5 &gt; 3</b>";
        QTest::newRow("references") << "caf&eacute; &amp; caf&#233; &#x41;&nbsp;"
                                    << "caf&eacute; &amp; caf&#233; &#x41;&nbsp;";
        // Each malformed form here gets its & escaped: no name, a # or #x with no digits, digits
        // without #, or a name without the closing semicolon, as in "&amp".
        QTest::newRow("not references") << "&; &#; &#x; &123; &amp"
                                        << "&amp;; &amp;#; &amp;#x; &amp;123; &amp;amp";
        // Non-ASCII letters stay as characters rather than becoming numeric references, while the
        // brackets around them are still escaped.
        QTest::newRow("accents stay characters") << "Café <é>"
                                                 << "Café &lt;é&gt;";
    }

    // Both entry points are checked against the same row. The appending form must add exactly the
    // returned text after what the string already holds ("x" here), not replace it.
    void bodyText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QCOMPARE(TypedTextHTML(typed), page);
        QString appended = QStringLiteral("x");
        AppendTypedText(appended, typed);
        QCOMPARE(appended, u'x' + page);
    }

    // Attribute values follow stricter rows than body text: every tag is escaped and double quotes
    // become &quot;, while references still pass unchanged.
    void attributeValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");
        QTest::newRow("plain") << "A sunny day"
                               << "A sunny day";
        QTest::newRow("quotes") << "The \"big\" sun"
                                << "The &quot;big&quot; sun";
        QTest::newRow("no tags in a value") << "<b>Sun</b> & moon"
                                            << "&lt;b&gt;Sun&lt;/b&gt; &amp; moon";
        QTest::newRow("references stay") << "caf&eacute; &#233;"
                                         << "caf&eacute; &#233;";
    }

    void attributeValue()
    {
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QCOMPARE(TypedAttributeHTML(typed), page);
    }
};

QTEST_MAIN(TestTypedText)
#include "tst_typedtext.moc"
