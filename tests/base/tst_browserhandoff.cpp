// The page that hands an address to the browser, and the launcher that
// opens it.
#include "base/browserhandoff.h"
#include "base/launcher.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

// Each slot checks one function of the handoff on its own, with no shared state between them.
class TestBrowserHandoff : public QObject
{
    Q_OBJECT

private slots:
    void openableAddresses_data();
    void openableAddresses();
    void refreshPageEscapesTheAddress();
    void systemLauncherPassesThePathAsOneArgument();
};

// Each row pairs an address with whether IsOpenableAddress accepts it. Only the http, https, ftp
// and mailto schemes pass, in any letter case, and only with something after the scheme. Other
// schemes, a missing scheme, a blank or a line break anywhere, and the empty string are all
// refused.
void TestBrowserHandoff::openableAddresses_data()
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

void TestBrowserHandoff::openableAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, openable);
    QCOMPARE(IsOpenableAddress(address), openable);
}

void TestBrowserHandoff::refreshPageEscapesTheAddress()
{
    // The comparison is exact: CRLF line endings, a zero-second refresh, the title and an empty
    // body. Any change to the spacing or letter case in RefreshPageText must be made here too.
    QCOMPARE(RefreshPageText(QStringLiteral("http://example.com/")),
             QStringLiteral(
                 "<html>\r\n<head><meta http-equiv=\"refresh\" content=\"0; URL=http://example.com/\">\r\n"
                 "<title>Preview</title>\r\n</head>\r\n<BODY>\r\n</body>\r\n</html>\r\n"));
    // A quote cannot close the attribute and start markup of its own.
    const QString page = RefreshPageText(QStringLiteral("http://example.com/?q=\"><script>x</script>&a=1"));
    // Both checks are needed. The first shows that no raw tag survives. The second shows that
    // quote, angle brackets and ampersand become entities, and that the attribute still closes on
    // the page's own quote.
    QVERIFY(!page.contains(QLatin1String("<script>")));
    QVERIFY(page.contains(
        QLatin1String("URL=http://example.com/?q=&quot;&gt;&lt;script&gt;x&lt;/script&gt;&amp;a=1\">")));
}

void TestBrowserHandoff::systemLauncherPassesThePathAsOneArgument()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    const QString opener = dir.filePath(QStringLiteral("opener.sh"));
    // The script writes its argument count, then its first argument, one per line. A path split at
    // blanks or run through a shell would give a count above 1 or only a fragment of the path.
    test::WriteTestFile(
        opener, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n").arg(record).toUtf8());
    // The launcher runs the script directly, so it must be executable.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Blanks and shell characters stay part of the one path.
    const QString page = dir.filePath(QStringLiteral("my page; $(touch x) & 'q'.html"));
    SystemLauncher launcher(opener);
    QVERIFY(launcher.openFile(page));
    // The opener runs as a separate process, and a true return from openFile does not wait for it.
    // The first wait is for the file to have content; the second is for its exact text, since the
    // file may be read half written.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record) && !test::ReadTestFile(record).isEmpty(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(test::ReadTestFile(record)),
                              QStringLiteral("1\n%1\n").arg(page), 5000);

    // A program that does not exist makes openFile return false.
    SystemLauncher missing(dir.filePath(QStringLiteral("no-such-program")));
    QVERIFY(!missing.openFile(page));
}

QTEST_MAIN(TestBrowserHandoff)
#include "tst_browserhandoff.moc"
