// The rules for the page's working HTML text.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "html/previewtext.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;

class TestPreviewText : public QObject
{
    Q_OBJECT

private slots:
    void displayVersion_data();
    void displayVersion();
    void stageChanges_data();
    void stageChanges();
    void previewFiles();
};

// Each row pairs stored HTML with what DisplayHTML should give. A DIV pair becomes a P pair and
// keeps its attribute text as written. A BR right after the closing DIV is dropped, and text with
// no DIV comes back unchanged.
void TestPreviewText::displayVersion_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::newRow("aligned link") << "<DIV ALIGN=Center>\r\nx\r\n</DIV>\r\n"
                                  << "<P ALIGN=Center>\r\nx\r\n</P>\r\n";
    QTest::newRow("aligned email with new line") << "<DIV ALIGN=Right>\r\nx\r\n</DIV><BR>\r\n"
                                                 << "<P ALIGN=Right>\r\nx\r\n</P>\r\n";
    // Tag names are matched in any letter case. The stray closing </Div>, which has no opening tag
    // of its own, still becomes </P>, and the <br> after the first closing tag is dropped here
    // too.
    QTest::newRow("lower case typed by hand") << "<div align=center>a</div><br>b</Div>"
                                              << "<P align=center>a</P>b</P>";
    QTest::newRow("nothing to change") << "<P>x</P>"
                                       << "<P>x</P>";
}

void TestPreviewText::displayVersion()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QCOMPARE(DisplayHTML(html), shown);
}

// The stage goes in as a plain int, 0 to 4, in the order the row names give: choose, build,
// preview, send, sent. belongs says whether the text already there was made from the current
// blocks.
void TestPreviewText::stageChanges_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("belongs");
    QTest::addColumn<int>("action");
    const int empty = int(HtmlTextAction::Empty);
    const int keep = int(HtmlTextAction::Keep);
    const int regenerate = int(HtmlTextAction::Regenerate);
    // Choose and build always start from an empty text. These rows pass belongs as true, and the
    // answer is still Empty.
    QTest::newRow("to choose") << 0 << true << empty;
    QTest::newRow("to build") << 1 << true << empty;
    QTest::newRow("to preview, the text of these blocks") << 2 << true << keep;
    QTest::newRow("to preview, no text or an old one") << 2 << false << regenerate;
    QTest::newRow("to send, the text of these blocks") << 3 << true << keep;
    // An old text (left by the thumbnail, or from blocks since changed) is
    // never what is sent.
    QTest::newRow("to send, no text or an old one") << 3 << false << regenerate;
    // Only belongs true is checked once sent, so a sent page keeps its text.
    QTest::newRow("sent") << 4 << true << keep;
}

void TestPreviewText::stageChanges()
{
    QFETCH(int, to);
    QFETCH(bool, belongs);
    QFETCH(int, action);
    QCOMPARE(int(HtmlTextOnStageChange(to, belongs)), action);
}

// The paths below are built from HTMLFolder and DocumentFolder while the TempHome object lives,
// which is the whole slot.
void TestPreviewText::previewFiles()
{
    test::TempHome home;
    QCOMPARE(PreviewCopyPath(), JoinPath(HTMLFolder(), QStringLiteral("~tmpprvw.html")));
    const QString doc = JoinPath(DocumentFolder(), QStringLiteral("My.Page.qmp"));
    const QString pageFile = JoinPath(HTMLFolder(), QStringLiteral("My.Page.html"));
    // Only the last suffix is swapped, so My.Page.qmp gives My.Page.html. A Windows-style path
    // contributes just its file name, Index.html, and the folder part is dropped.
    QCOMPARE(PageHTMLFilePath(doc), pageFile);
    QCOMPARE(PageHTMLFilePath(QStringLiteral("C:\\pages\\Index.qmp")),
             JoinPath(HTMLFolder(), QStringLiteral("Index.html")));
    // With no document there is no page file, so an empty string comes back.
    QCOMPARE(PageHTMLFilePath(QString()), QString());

    // The external preview regenerates in choose and build, into the copy;
    // later it shows the page's own file when there is one.
    QVERIFY(ExternalPreviewRegenerates(1));
    QVERIFY(!ExternalPreviewRegenerates(2));
    QCOMPARE(ExternalPreviewFile(1, doc), PreviewCopyPath());
    QCOMPARE(ExternalPreviewFile(2, doc), pageFile);
    QCOMPARE(ExternalPreviewFile(3, doc), pageFile);
    // In preview with no document there is no page file to show, so the shared copy is used even
    // though stage 2 does not regenerate.
    QCOMPARE(ExternalPreviewFile(2, QString()), PreviewCopyPath());
}

QTEST_MAIN(TestPreviewText)
#include "tst_previewtext.moc"
