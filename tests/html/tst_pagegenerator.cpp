/*
 * Checks the page generator that turns a title and a list of blocks into an HTML page with CR LF
 * line ends. BlockHTML and ParaHTML write one block's fragment into its chunk's HTML field.
 * BuildPageHTML joins the fragments between a fixed head and tail, optionally adding a logo,
 * phone-fitting head lines and, when exporting, a style's body tag plus calls to an ExportSink.
 * PutBodyTag, ReplaceTitle, InsertLogo and RemoveLogo edit finished page text in place of a
 * rebuild, and MakePageHTML builds the page from a PageDocument, a StyleCatalog and the stored
 * preferences. Head, Tail, logoLine and MarbleTag rebuild the expected text exactly, byte for
 * byte.
 */
#include "base/preferences.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "html/exportsink.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "html/pagehtml.h"
#include "model/pagedocument.h"
#include "styles/stylecatalog.h"
#include "support/stylefixtures.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;

// Lets TWebChunk::Details serve as a QTest data column in fragment_data.
Q_DECLARE_METATYPE(velmora::TWebChunk::Details)

namespace {

// The expected head with %1 for the title, which goes in unchanged:
// pageJoinsFragmentsAndRefreshesThem expects "Fish & <Chips>" there unescaped.
const QString Head = QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>%1</TITLE>\r\n"
                                    "<META NAME=\"Generator\" CONTENT=\"Quomar Velmora V1.0 (Win95)\">\r\n"
                                    "<META NAME=\"Description\" CONTENT=\"Quomar Velmora Document\">\r\n"
                                    "</HEAD>\r\n");
const QString Tail = QStringLiteral("</BODY>\r\n</HTML>\r\n");

// The logo line expected while no home page address is stored; logoUsesHomePageSetting shows a
// stored address replaces this default.
QString logoLine()
{
    return QStringLiteral("<CENTER><BR><BR><A HREF=\"") + QString::fromLatin1(DefaultHomePageAddress)
           + QStringLiteral("\"><IMG SRC=\"graphics/button.gif\"></A></CENTER>\r\n");
}

// The body tag expected from test::MarbleStyle; bodyTagOfStyle shows a background given as
// backgrnd\Marble.JPG comes out with a forward slash and in lower case.
const QString MarbleTag
    = QStringLiteral("<BODY BACKGROUND=\"backgrnd/marble.jpg\" BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" "
                     "LINK=\"#0000FF\" ALINK=\"#FF0000\" VLINK=\"#800080\">");

// Wraps each block record in its own TWebChunk, in the given order, the shape BuildPageHTML and
// PageDocument take.
std::vector<std::unique_ptr<TWebChunk>> blocksOf(std::initializer_list<TWebChunk::Details> details)
{
    std::vector<std::unique_ptr<TWebChunk>> blocks;
    for (const auto &d : details)
        blocks.push_back(std::make_unique<TWebChunk>(d));
    return blocks;
}

// With both defaults at 0 a paragraph gets no wrapping tag and no trailing break, as the plain
// paragraph row shows.
TBlockPara para(const QString &text, std::uint8_t align = 0, std::uint8_t newLine = 0)
{
    return {text, align, newLine};
}

TBlockImage image(const QString &file)
{
    TBlockImage record;
    record.FileName = file;
    record.LinkURL = DefaultURL;
    return record;
}

// Records what the generator hands over for export.
class RecordingSink : public ExportSink
{
public:
    // The sink's calls as text in the order made, so one comparison checks both which files are
    // handed over and in what order.
    QStringList calls;
    void copyImage(const QString &fileName) override { calls << "image " + fileName; }
    void copyLogo() override { calls << "logo"; }
    void copyBackground(const TStyleChunk &style) override { calls << "background " + style.Name; }
};

// Picks the edit spanEditsNeedBothMarks runs; kept as an int in the data column.
enum SpanEdit { EditBody, EditTitle, EditLogoOn, EditLogoOff };

}  // namespace

class TestPageGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Any settings the later slots write go into this temporary home.
    void initTestCase() { m_home = std::make_unique<test::TempHome>(); }

    // No blocks and no logo leave nothing between the bare body tag and the tail.
    void emptyPageIsTheFrameOnly()
    {
        const QString html = BuildPageHTML("My page", {}, nullptr, false);
        QCOMPARE(html, Head.arg("My page") + "<BODY>\r\n" + Tail);
    }

    void fragment_data()
    {
        QTest::addColumn<TWebChunk::Details>("details");
        QTest::addColumn<QString>("expected");

        // Paragraphs: every CR gets <BR> before it; no line break is added.
        QTest::newRow("paragraph centred, new line")
            << TWebChunk::Details(para("Hello\r\nWorld", AlignCenter, 1))
            << "<P ALIGN=Center>\r\nHello<BR>\r\nWorld</P>\r\n<BR>\r\n";
        // Without alignment there is no P wrapper, and every CR LF, the last one too, gets a <BR>
        // before it; nothing else is added at the end.
        QTest::newRow("paragraph plain") << TWebChunk::Details(para("a\r\nb\r\n")) << "a<BR>\r\nb<BR>\r\n";
        // Typed text shows as typed; the inline tags people type stay markup.
        QTest::newRow("paragraph markup kept, bare ampersand shown")
            << TWebChunk::Details(para("<B>bold</B> & \"so\"", AlignRight))
            << "<P ALIGN=Right>\r\n<B>bold</B> &amp; \"so\"</P>\r\n";
        // <Enter> is not one of the kept inline tags, so it is escaped, while <i> stays markup and
        // the typed &amp; stays as it is rather than becoming &amp;amp;.
        QTest::newRow("paragraph with a key name over two lines")
            << TWebChunk::Details(para("Press <Enter>\r\nthen <i>wait</i> &amp; see"))
            << "Press &lt;Enter&gt;<BR>\r\nthen <i>wait</i> &amp; see";
        QTest::newRow("heading shown as typed")
            << TWebChunk::Details(TBlockHeading{"2 (Larger)", "Fish & Chips <today>", 0, 0})
            << "<H2>Fish &amp; Chips &lt;today&gt;</H2>\r\n";
        // The text before the link and the link text are escaped; the text after keeps its <b>
        // markup, and the address keeps its bare ampersand.
        QTest::newRow("link texts shown as typed, address unchanged")
            << TWebChunk::Details(TBlockLink{"1 < 2", "http://x.example/?a=1&b=2", "Q&A", "<b>new</b>", 0, 0})
            << "1 &lt; 2 <A HREF=\"http://x.example/?a=1&b=2\">Q&amp;A</A> <b>new</b>\r\n";
        QTest::newRow("email texts shown as typed")
            << TWebChunk::Details(TBlockEmail{"Mail <me>", "a@b.example", "R&D", "", 0, 0})
            << "Mail &lt;me&gt; <A HREF=\"mailto:a@b.example\">R&amp;D</A> \r\n";

        // Link and Email: an aligned Link closes its DIV with a line break,
        // an aligned Email does not.
        QTest::newRow("link left, new line")
            << TWebChunk::Details(TBlockLink{"See", "http://x.example/", "X", "now", AlignLeft, 1})
            << "<DIV ALIGN=Left>\r\nSee <A HREF=\"http://x.example/\">X</A> now\r\n</DIV>\r\n<BR>\r\n";
        // Empty texts still leave a space on each side of the anchor.
        QTest::newRow("link new block") << TWebChunk::Details(TBlockLink{"", DefaultURL, "", "", 0, 0})
                                        << " <A HREF=\"http://\"></A> \r\n";
        // An aligned Email ends at </DIV> with no line end, unlike an aligned Link.
        QTest::newRow("email right") << TWebChunk::Details(TBlockEmail{
            "Mail", "a@b.example", "me", "soon", AlignRight,
            0}) << "<DIV ALIGN=Right>\r\nMail <A HREF=\"mailto:a@b.example\">me</A> soon\r\n</DIV>";
        // With NewLine set, <BR> follows </DIV> on the same line, where a Link puts it on a line
        // of its own.
        QTest::newRow("email centred, new line")
            << TWebChunk::Details(TBlockEmail{"", "a@b.example", "me", "", AlignCenter, 1})
            << "<DIV ALIGN=Center>\r\n <A HREF=\"mailto:a@b.example\">me</A> \r\n</DIV><BR>\r\n";
        QTest::newRow("email plain") << TWebChunk::Details(TBlockEmail{"", "a@b.example", "me", "", 0, 0})
                                     << " <A HREF=\"mailto:a@b.example\">me</A> \r\n";

        // Images: "http://" alone is no link; centring wraps, left/right is an attribute.
        {
            // Backslashes in the file name become forward slashes; WIDTH comes before ALIGN and
            // ALIGN before ALT.
            TBlockImage sun = image("graphics\\sun.gif");
            sun.Width = "40";
            sun.AltText = "Sun";
            sun.Align = AlignRight;
            QTest::newRow("image right, default link")
                << TWebChunk::Details(sun)
                << "<IMG SRC=\"graphics/sun.gif\" WIDTH=40 ALIGN=Right ALT=\"Sun\">\r\n";
        }
        {
            // Centring nests CENTER, then A, then IMG, each on its own line; NewLine adds a <BR>
            // line after.
            TBlockImage linked = image("graphics\\a.gif");
            linked.Height = "10";
            linked.LinkURL = "http://x.example/";
            linked.Align = AlignCenter;
            linked.NewLine = 1;
            QTest::newRow("image centred link")
                << TWebChunk::Details(linked)
                << "<CENTER>\r\n<A HREF=\"http://x.example/\">\r\n<IMG SRC=\"graphics/a.gif\" "
                   "HEIGHT=10>\r\n</A>\r\n</CENTER>\r\n<BR>\r\n";
        }
        {
            TBlockImage described = image("graphics\\sun.gif");
            // Inside the ALT attribute double quotes are escaped too, as &quot;.
            described.AltText = "The \"big\" sun & <moon>";
            QTest::newRow("image description shown as typed")
                << TWebChunk::Details(described)
                << "<IMG SRC=\"graphics/sun.gif\" ALT=\"The &quot;big&quot; sun &amp; &lt;moon&gt;\">\r\n";
        }
        {
            TBlockImage left = image("x.gif");
            left.LinkURL.clear();
            left.Align = AlignLeft;
            QTest::newRow("image left, empty link")
                << TWebChunk::Details(left) << "<IMG SRC=\"x.gif\" ALIGN=Left>\r\n";
        }

        // Headings ignore their NewLine toggle.
        QTest::newRow("heading centred")
            << TWebChunk::Details(TBlockHeading{"3 (Large)", "Hi", AlignCenter, 0})
            << "<H3 ALIGN=Center>Hi</H3>\r\n";
        QTest::newRow("heading new line ignored")
            << TWebChunk::Details(TBlockHeading{"6 (Smallest)", "Hi", 0, 1}) << "<H6>Hi</H6>\r\n";

        // Lines always have a SIZE; WIDTH only when given.
        QTest::newRow("line without width")
            << TWebChunk::Details(TBlockLine{"", "6 (Thickest)"}) << "<HR SIZE=6>\r\n";
        // A bare number gets a percent sign after it; a typed one is not doubled, blanks around
        // the number are dropped, and a blank width leaves WIDTH out.
        QTest::newRow("line with width")
            << TWebChunk::Details(TBlockLine{"50", "2 (Thinner)"}) << "<HR WIDTH=50% SIZE=2>\r\n";
        QTest::newRow("line with width and percent sign")
            << TWebChunk::Details(TBlockLine{"50%", "2 (Thinner)"}) << "<HR WIDTH=50% SIZE=2>\r\n";
        QTest::newRow("line with width between blanks")
            << TWebChunk::Details(TBlockLine{" 25 ", "3 (Thin)"}) << "<HR WIDTH=25% SIZE=3>\r\n";
        QTest::newRow("line with blank width")
            << TWebChunk::Details(TBlockLine{"  ", "3 (Thin)"}) << "<HR SIZE=3>\r\n";

        // A damaged Size or Thickness reads as the one a new block starts with.
        QTest::newRow("heading size empty")
            << TWebChunk::Details(TBlockHeading{"", "Hi", 0, 0}) << "<H1>Hi</H1>\r\n";
        // 9 is no heading level, so H1 is used, as for an empty or word-only size.
        QTest::newRow("heading size not a level")
            << TWebChunk::Details(TBlockHeading{"9 (Huge)", "Hi", 0, 0}) << "<H1>Hi</H1>\r\n";
        QTest::newRow("heading size a word")
            << TWebChunk::Details(TBlockHeading{"Large", "Hi", 0, 0}) << "<H1>Hi</H1>\r\n";
        QTest::newRow("line thickness empty") << TWebChunk::Details(TBlockLine{"", ""}) << "<HR SIZE=6>\r\n";
        // An empty or zero thickness gives SIZE=6.
        QTest::newRow("line thickness zero")
            << TWebChunk::Details(TBlockLine{"10", "0"}) << "<HR WIDTH=10% SIZE=6>\r\n";
    }

    void fragment()
    {
        QFETCH(TWebChunk::Details, details);
        QFETCH(QString, expected);
        TWebChunk chunk(details);
        // A stale value proves BlockHTML overwrites the fragment rather than appending to it.
        chunk.HTML = "stale";
        BlockHTML(chunk);
        QCOMPARE(chunk.HTML, expected);
    }

    void fragmentOfAnotherKindIsEmpty()
    {
        TWebChunk line(TBlockLine{"", "1 (Thinnest)"});
        line.HTML = "stale";
        // Asked for a block that is not a paragraph, ParaHTML clears the fragment to empty instead
        // of leaving the old text.
        ParaHTML(line);
        QCOMPARE(line.HTML, QString());
    }

    // Each fragment is followed by CR LF on the page: fragments that already end in CR LF leave an
    // empty line, the paragraph "Text" gets just one line end. The stale values are recomputed,
    // and blocks[1] keeps the bare fragment afterwards.
    void pageJoinsFragmentsAndRefreshesThem()
    {
        auto blocks = blocksOf(
            {TBlockHeading{"1 (Largest)", "Title", 0, 0}, para("Text"), TBlockLine{"", "3 (Thin)"}});
        for (auto &chunk : blocks)
            chunk->HTML = "stale";
        const QString html = BuildPageHTML("Fish & <Chips>", blocks, nullptr, true);
        QCOMPARE(html, Head.arg("Fish & <Chips>") + "<BODY>\r\n" + "<H1>Title</H1>\r\n\r\n" + "Text\r\n"
                           + "<HR SIZE=3>\r\n\r\n" + logoLine() + Tail);
        QCOMPARE(blocks[1]->HTML, QString("Text"));
    }

    void bodyTagOfStyle_data()
    {
        // An empty background leaves the BACKGROUND attribute out while the colours stay.
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("expected");
        QTest::newRow("marble") << "backgrnd\\Marble.JPG" << MarbleTag + "\r\n";
        QTest::newRow("no background") << ""
                                       << "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" "
                                          "ALINK=\"#FF0000\" VLINK=\"#800080\">\r\n";
    }

    void bodyTagOfStyle()
    {
        QFETCH(QString, background);
        QFETCH(QString, expected);
        TStyleChunk style = test::MarbleStyle();
        style.Background = background;
        QCOMPARE(BuildBodyWithStyle(style), expected);
    }

    void styleReachesThePageOnlyForExport()
    {
        const TStyleChunk style = test::MarbleStyle();
        auto blocks = blocksOf({image("graphics\\sun.gif"), para("x"), image("graphics\\moon.gif")});
        RecordingSink sink;

        // Not exporting: the style is ignored, the plain body tag stays and the sink is never
        // called even though one is passed.
        const QString normal = BuildPageHTML("T", blocks, &style, true, false, &sink);
        QVERIFY(normal.contains("</HEAD>\r\n<BODY>\r\n<IMG"));
        QVERIFY(sink.calls.isEmpty());

        // Exporting: images are handed over in block order, then the logo, then the style's
        // background.
        const QString exported = BuildPageHTML("T", blocks, &style, true, true, &sink);
        // The styled tag is followed by an empty line.
        QVERIFY(exported.contains("</HEAD>\r\n" + MarbleTag + "\r\n\r\n<IMG"));
        QCOMPARE(sink.calls, QStringList({"image graphics\\sun.gif", "image graphics\\moon.gif", "logo",
                                          "background Marble"}));

        sink.calls.clear();
        // With no style and no logo, export hands over the images alone.
        BuildPageHTML("T", blocks, nullptr, false, true, &sink);
        QCOMPARE(sink.calls, QStringList({"image graphics\\sun.gif", "image graphics\\moon.gif"}));
    }

    // The page's HTML is made from the page document alone, no window
    // involved: its logo, and the style it names in any letter case or by
    // the name it had before a rename; a plain body for "[None]" and for a
    // style no longer there.
    void pageHTMLFollowsThePage()
    {
        // The page starts with no style and its logo shown, so it matches the plain page built
        // with the logo.
        PageDocument page;
        page.replacePage(blocksOf({para("x")}), "T");
        StyleCatalog styles;
        styles.Styles = {test::MarbleStyle()};
        const QString plain = BuildPageHTML("T", page.blocks(), nullptr, true);
        // The styled page differs only in its body tag; unlike an exported page, no empty line
        // follows the tag.
        const QString styled = QString(plain).replace("<BODY>", MarbleTag);
        QCOMPARE(MakePageHTML(page, styles), plain);

        page.setShowsLogo(false);
        QCOMPARE(MakePageHTML(page, styles), BuildPageHTML("T", page.blocks(), nullptr, false));
        page.setShowsLogo(true);
        // Upper case still finds the catalog's Marble style.
        page.setStyle("MARBLE");
        QCOMPARE(MakePageHTML(page, styles), styled);
        page.setTitle("U");
        QCOMPARE(MakePageHTML(page, styles), QString(styled).replace("<TITLE>T<", "<TITLE>U<"));
        page.setTitle("T");

        styles.Styles.first().Name = "Stone";
        // After the rename the page still names Marble, which the recorded rename maps to Stone,
        // so the same tag results.
        styles.Renames.record({StyleNameChange{QString("Marble"), QString("Stone")}});
        QCOMPARE(MakePageHTML(page, styles), styled);
        page.adoptStyle(LoadStr(31));
        QCOMPARE(MakePageHTML(page, styles), plain);
        // A name the catalog does not hold gives the plain body tag.
        page.setStyle("Gone");
        QCOMPARE(MakePageHTML(page, styles), plain);
    }

    void putBodyTag()
    {
        const TStyleChunk style = test::MarbleStyle();
        const QString page = BuildPageHTML("T", blocksOf({para("x")}), nullptr, true);
        // PutBodyTag swaps the page's first body tag for the style's, or back to a bare <BODY> for
        // nullptr.
        const QString styled = PutBodyTag(page, &style);
        QCOMPARE(styled, QString(page).replace("<BODY>", MarbleTag));
        // "[None]" turns the styled tag back; another style replaces the first.
        QCOMPARE(PutBodyTag(styled, nullptr), page);
        TStyleChunk plain = style;
        plain.Background.clear();
        // A style without a background replaces the styled tag whole, so the BACKGROUND attribute
        // disappears.
        QCOMPARE(PutBodyTag(styled, &plain),
                 QString(page).replace("<BODY>",
                                       QString(MarbleTag).remove(" BACKGROUND=\"backgrnd/marble.jpg\"")));
    }

    // Whatever the title holds, the style's tag replaces the page's own body
    // tag and the title stays as it was.
    void bodyTagIsNeverTakenFromTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "My page";
        QTest::newRow("empty") << "";
        // Titles holding body tags, head or title end marks, or lower case, test that PutBodyTag
        // finds the real tag after the head rather than text inside the title.
        QTest::newRow("body tag inside") << "a <BODY x> b";
        QTest::newRow("body tag never closed") << "<BODY";
        QTest::newRow("plain body tag") << "<BODY>";
        QTest::newRow("head end and body tag") << "a </HEAD>\r\n<BODY x> b";
        QTest::newRow("title end and body tag") << "a </TITLE><BODY x> b";
        QTest::newRow("lower case") << "<body bgcolor=red>";
    }

    void bodyTagIsNeverTakenFromTheTitle()
    {
        QFETCH(QString, title);
        const TStyleChunk style = test::MarbleStyle();
        // The paragraph's text also looks like a body tag, so a search that ran past the real tag
        // would hit it.
        const QString page = BuildPageHTML(title, blocksOf({para("<BODY in text>")}), nullptr, true);
        const QString head = Head.arg(title);
        QVERIFY(page.startsWith(head + "<BODY>\r\n"));
        // Everything after the real body tag; 6 characters are skipped for <BODY>.
        const QString rest = page.mid(head.size() + QString("<BODY>").size());

        const QString styled = PutBodyTag(page, &style);
        QCOMPARE(styled, head + MarbleTag + rest);
        // Putting nullptr back restores the exact page.
        QCOMPARE(PutBodyTag(styled, nullptr), page);
    }

    // Written piece by piece, as the companion writes a large page, with
    // the style put into the head alone, the page is the same text.
    void writtenInPiecesAsWhole_data() { bodyTagIsNeverTakenFromTheTitle_data(); }

    void writtenInPiecesAsWhole()
    {
        QFETCH(QString, title);
        const TStyleChunk style = test::MarbleStyle();
        const auto blocks = blocksOf({para("<BODY in text>"), TBlockHeading{"2 (Large)", "</HEAD>", 1, 0},
                                      TBlockLine{"50", "3 (Thin)"}});
        for (const bool logo : {true, false}) {
            for (const bool fitPhones : {false, true}) {
                // Every mix of logo, phone fitting and style or none is checked, eight in all.
                const PageWriter writer(logo, fitPhones);
                for (const TStyleChunk *styleOrNone : {&style, static_cast<const TStyleChunk *>(nullptr)}) {
                    // The style is put into the head piece alone, before any block is appended, so
                    // PutBodyTag must find the body tag in the head text by itself.
                    QString pieces = PutBodyTag(writer.head(title), styleOrNone);
                    for (const auto &chunk : blocks)
                        writer.appendBlock(pieces, *chunk);
                    pieces += writer.tail();
                    // Built whole, not exporting, then styled, the page must equal the pieces
                    // joined.
                    QCOMPARE(pieces, PutBodyTag(BuildPageHTML(title, blocks, nullptr, logo, false, nullptr,
                                                              fitPhones),
                                                styleOrNone));
                }
            }
        }
    }

    // A page that fits phones has two more lines at the end of its head and
    // is otherwise the same text; the style, title and logo edits find their
    // places in it as before, whatever the title holds.
    void fitsPhonesWithTwoHeadLines_data() { bodyTagIsNeverTakenFromTheTitle_data(); }

    void fitsPhonesWithTwoHeadLines()
    {
        QFETCH(QString, title);
        const auto blocks = blocksOf({para("x", 0, 1), image("graphics\\big.jpg")});
        const QString plain = BuildPageHTML(title, blocks, nullptr, true);
        const QString phones = BuildPageHTML(title, blocks, nullptr, true, false, nullptr, true);

        const QString headEnd = "</HEAD>\r\n";
        const QString plainHead = Head.arg(title);
        QVERIFY(plain.startsWith(plainHead));
        // The two lines added just before </HEAD> when a page fits phones.
        const QString phoneLines
            = "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
              "<style>img{max-width:100%;height:auto}</style>\r\n";
        const QString phoneHead = plainHead.chopped(headEnd.size()) + phoneLines + headEnd;
        QVERIFY(phones.startsWith(phoneHead));
        // After the head, the phone page and the plain page are the same text.
        QCOMPARE(phones.mid(phoneHead.size()), plain.mid(plainHead.size()));

        const TStyleChunk style = test::MarbleStyle();
        // The style's tag replaces the 6 characters of <BODY> right after the longer head.
        QCOMPARE(PutBodyTag(phones, &style), QString(phones).replace(phoneHead.size(), 6, MarbleTag));
        // The phone page from its two added lines on; ReplaceTitle must leave all of it, the added
        // head lines and body, unchanged.
        const QString fromPhoneLines = phones.mid(phoneHead.size() - headEnd.size() - phoneLines.size());
        QVERIFY(ReplaceTitle(phones, "U").endsWith(fromPhoneLines));
        // Taking the logo off and putting it back leaves exactly one logo.
        QCOMPARE(InsertLogo(RemoveLogo(phones)).count("button.gif"), 1);
    }

    // The page the program shows and sends follows the FitPhones preference.
    void pageHTMLFollowsThePhonePreference()
    {
        // The preference starts false in the temporary home, so MakePageHTML matches the plain
        // page.
        QVERIFY(OpenAppSubKey(QString(), true));
        PageDocument page;
        page.replacePage(blocksOf({para("x")}), "T");
        const StyleCatalog styles;
        Preferences preferences = ReadPreferences(SettingsStore::shared());
        QVERIFY(!preferences.FitPhones);
        QVERIFY(!PagesFitPhones());
        QCOMPARE(MakePageHTML(page, styles), BuildPageHTML("T", page.blocks(), nullptr, true));

        preferences.FitPhones = true;
        // Once FitPhones is written, PagesFitPhones and MakePageHTML follow it without the
        // document changing.
        QVERIFY(WritePreferences(SettingsStore::shared(), preferences));
        QVERIFY(PagesFitPhones());
        QCOMPARE(MakePageHTML(page, styles),
                 BuildPageHTML("T", page.blocks(), nullptr, true, false, nullptr, true));

        preferences.FitPhones = false;
        // Writing false restores the plain page, so later slots see the preference off.
        QVERIFY(WritePreferences(SettingsStore::shared(), preferences));
        QCOMPARE(MakePageHTML(page, styles), BuildPageHTML("T", page.blocks(), nullptr, true));
    }

    void spanEditsNeedBothMarks_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Each edit changes the text only when both of its marks are found, opening before
        // closing; otherwise the input comes back unchanged. A lower-case body tag is not
        // recognised.
        QTest::newRow("body missing") << int(EditBody) << "<HTML><body>x</body>"
                                      << "<HTML><body>x</body>";
        QTest::newRow("body not closed") << int(EditBody) << "a<BODY BGCOLOR="
                                         << "a<BODY BGCOLOR=";
        // Only the first body tag is replaced.
        QTest::newRow("body first only") << int(EditBody) << "<BODY TEXT=x>a<BODY X>"
                                         << "<BODY>a<BODY X>";
        // Only the first title pair changes, and the new title goes in unescaped.
        QTest::newRow("title replaced") << int(EditTitle) << "<TITLE>Old</TITLE><TITLE>2</TITLE>"
                                        << "<TITLE>N&ew</TITLE><TITLE>2</TITLE>";
        QTest::newRow("title opening deleted") << int(EditTitle) << "<HEAD>Old</TITLE>"
                                               << "<HEAD>Old</TITLE>";
        QTest::newRow("title closing deleted") << int(EditTitle) << "<TITLE>Old<BODY>"
                                               << "<TITLE>Old<BODY>";
        QTest::newRow("title marks reversed") << int(EditTitle) << "</TITLE>x<TITLE>"
                                              << "</TITLE>x<TITLE>";
        QTest::newRow("logo on without html end") << int(EditLogoOn) << "x</BODY>"
                                                  << "x</BODY>";
        // The logo goes in only where </BODY> comes before </HTML>.
        QTest::newRow("logo on, html end first") << int(EditLogoOn) << "</HTML></BODY>"
                                                 << "</HTML></BODY>";
        QTest::newRow("logo off without logo") << int(EditLogoOff) << "<CENTER>x</CENTER></BODY>"
                                               << "<CENTER>x</CENTER></BODY>";
    }

    void spanEditsNeedBothMarks()
    {
        QFETCH(int, edit);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QString result;
        switch (edit) {
        case EditBody:
            result = PutBodyTag(html, nullptr);
            break;
        case EditTitle:
            result = ReplaceTitle(html, "N&ew");
            break;
        case EditLogoOn:
            result = InsertLogo(html);
            break;
        default:
            result = RemoveLogo(html);
            break;
        }
        QCOMPARE(result, expected);
    }

    void logoOffAndOnAgain()
    {
        auto blocks = blocksOf({para("x")});
        const QString withLogo = BuildPageHTML("T", blocks, nullptr, true);
        const QString body = Head.arg("T") + "<BODY>\r\nx\r\n";

        const QString off = RemoveLogo(withLogo);
        // The line break that followed the logo stays.
        QCOMPARE(off, body + "\r\n" + Tail);
        // InsertLogo adds an empty line, the logo line and a CR LF after </HTML>, so removing and
        // inserting is not a round trip and each cycle adds line breaks.
        const QString on = InsertLogo(off);
        // One logo, an empty line before it and one more line break after </HTML>.
        QCOMPARE(on, body + "\r\n" + logoLine() + Tail + "\r\n");
        QCOMPARE(on.count("button.gif"), 1);
        // A second removal keeps the line breaks from the earlier cycle: two before the tail and
        // one after it.
        QCOMPARE(RemoveLogo(on), body + "\r\n\r\n" + Tail + "\r\n");
    }

    void logoUsesHomePageSetting()
    {
        // With no value stored the default address is used.
        QCOMPARE(HomePageAddress(), QString::fromLatin1(DefaultHomePageAddress));
        QVERIFY(OpenAppSubKey(QString(), true));
        // The file exists but the value does not: the store says "ERROR".
        QCOMPARE(HomePageAddress(), QString::fromLatin1(DefaultHomePageAddress));
        WriteSetting("General", "HomePageAddress", "http://home.example/");
        // A stored address is used by LogoHTML and by InsertLogo, which put it in the logo's link.
        QCOMPARE(LogoHTML(), QString("<BR><BR><A HREF=\"http://home.example/\">"
                                     "<IMG SRC=\"graphics/button.gif\"></A>"));
        const QString page = BuildPageHTML("T", {}, nullptr, true);
        QCOMPARE(InsertLogo(RemoveLogo(page)).count("http://home.example/"), 1);
        WriteSetting("General", "HomePageAddress", "");
        // An empty stored address falls back to the default, which also leaves the setting
        // harmless for later slots.
        QCOMPARE(HomePageAddress(), QString::fromLatin1(DefaultHomePageAddress));
    }

private:
    std::unique_ptr<test::TempHome> m_home;
};

QTEST_GUILESS_MAIN(TestPageGenerator)
#include "tst_pagegenerator.moc"
