// The rules for the page's working HTML text, the browser hand-off page and
// the launcher.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "html/browserhandoff.h"
#include "html/launcher.h"
#include "html/previewtext.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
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
    void openableAddresses_data();
    void openableAddresses();
    void refreshPageEscapesTheAddress();
    void systemLauncherPassesThePathAsOneArgument();
};

void TestPreviewText::displayVersion_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::newRow("aligned link") << "<DIV ALIGN=Center>\r\nx\r\n</DIV>\r\n"
                                  << "<P ALIGN=Center>\r\nx\r\n</P>\r\n";
    QTest::newRow("aligned email with new line") << "<DIV ALIGN=Right>\r\nx\r\n</DIV><BR>\r\n"
                                                 << "<P ALIGN=Right>\r\nx\r\n</P>\r\n";
    QTest::newRow("lower case typed by hand") << "<div align=center>a</div><br>b</Div>"
                                              << "<P align=center>a</P>b</P>";
    QTest::newRow("nothing to change") << "<P>x</P>" << "<P>x</P>";
}

void TestPreviewText::displayVersion()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QCOMPARE(DisplayHTML(html), shown);
}

void TestPreviewText::stageChanges_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("belongs");
    QTest::addColumn<int>("action");
    const int empty = int(HtmlTextAction::Empty);
    const int keep = int(HtmlTextAction::Keep);
    const int regenerate = int(HtmlTextAction::Regenerate);
    QTest::newRow("to choose") << 0 << true << empty;
    QTest::newRow("to build") << 1 << true << empty;
    QTest::newRow("to preview, the text of these blocks") << 2 << true << keep;
    QTest::newRow("to preview, no text or an old one") << 2 << false << regenerate;
    QTest::newRow("to send, the text of these blocks") << 3 << true << keep;
    // An old text (left by the thumbnail, or from blocks since changed) is
    // never what is sent.
    QTest::newRow("to send, no text or an old one") << 3 << false << regenerate;
    QTest::newRow("sent") << 4 << true << keep;
}

void TestPreviewText::stageChanges()
{
    QFETCH(int, to);
    QFETCH(bool, belongs);
    QFETCH(int, action);
    QCOMPARE(int(HtmlTextOnStageChange(to, belongs)), action);
}

void TestPreviewText::previewFiles()
{
    test::TempHome home;
    QCOMPARE(PreviewCopyPath(), JoinPath(HTMLFolder(), QStringLiteral("~tmpprvw.html")));
    const QString doc = JoinPath(DocumentFolder(), QStringLiteral("My.Page.qmp"));
    const QString pageFile = JoinPath(HTMLFolder(), QStringLiteral("My.Page.html"));
    QCOMPARE(PageHTMLFilePath(doc), pageFile);
    QCOMPARE(PageHTMLFilePath(QStringLiteral("C:\\pages\\Index.qmp")),
             JoinPath(HTMLFolder(), QStringLiteral("Index.html")));
    QCOMPARE(PageHTMLFilePath(QString()), QString());

    // The external preview regenerates in choose and build, into the copy;
    // later it shows the page's own file when there is one.
    QVERIFY(ExternalPreviewRegenerates(1));
    QVERIFY(!ExternalPreviewRegenerates(2));
    QCOMPARE(ExternalPreviewFile(1, doc), PreviewCopyPath());
    QCOMPARE(ExternalPreviewFile(2, doc), pageFile);
    QCOMPARE(ExternalPreviewFile(3, doc), pageFile);
    QCOMPARE(ExternalPreviewFile(2, QString()), PreviewCopyPath());
}

void TestPreviewText::openableAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openable");
    QTest::newRow("http") << "http://www.example.com/page.html" << true;
    QTest::newRow("https with query") << "https://example.com/a?b=1&c=2" << true;
    QTest::newRow("ftp") << "ftp://ftp.example.com/pub/" << true;
    QTest::newRow("mailto") << "mailto:someone@example.com" << true;
    QTest::newRow("upper-case scheme") << "HTTP://EXAMPLE.COM/" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("no scheme") << "www.example.com" << false;
    QTest::newRow("http without host") << "http://" << false;
    QTest::newRow("mailto without address") << "mailto:" << false;
    QTest::newRow("blank inside") << "http://example.com/a b" << false;
    QTest::newRow("line break inside") << "http://example.com/\r\n<script>" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPreviewText::openableAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, openable);
    QCOMPARE(IsOpenableAddress(address), openable);
}

void TestPreviewText::refreshPageEscapesTheAddress()
{
    QCOMPARE(RefreshPageText(QStringLiteral("http://example.com/")),
             QStringLiteral("<html>\r\n<head><meta http-equiv=\"refresh\" content=\"0; URL=http://example.com/\">\r\n"
                            "<title>Preview</title>\r\n</head>\r\n<BODY>\r\n</body>\r\n</html>\r\n"));
    // A quote cannot close the attribute and start markup of its own.
    const QString page = RefreshPageText(QStringLiteral("http://example.com/?q=\"><script>x</script>&a=1"));
    QVERIFY(!page.contains(QLatin1String("<script>")));
    QVERIFY(page.contains(QLatin1String("URL=http://example.com/?q=&quot;&gt;&lt;script&gt;x&lt;/script&gt;&amp;a=1\">")));
}

void TestPreviewText::systemLauncherPassesThePathAsOneArgument()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    const QString opener = dir.filePath(QStringLiteral("opener.sh"));
    test::WriteTestFile(opener, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Blanks and shell characters stay part of the one path.
    const QString page = dir.filePath(QStringLiteral("my page; $(touch x) & 'q'.html"));
    SystemLauncher launcher(opener);
    QVERIFY(launcher.openFile(page));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record) && !test::ReadTestFile(record).isEmpty(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(test::ReadTestFile(record)), QStringLiteral("1\n%1\n").arg(page), 5000);

    SystemLauncher missing(dir.filePath(QStringLiteral("no-such-program")));
    QVERIFY(!missing.openFile(page));
}

QTEST_MAIN(TestPreviewText)
#include "tst_previewtext.moc"
