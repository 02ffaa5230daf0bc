/*
 * Checks the HTML file writer. HtmlFileBytes and WriteHtml turn page text into bytes that are pure
 * ASCII: ASCII characters, CR LF included, pass through and every other character becomes one
 * decimal numeric character reference. WriteHtmlFile writes such bytes to a path, replacing any
 * older content whole, and on failure returns false with an error naming the file and leaves no
 * file behind.
 */
#include "base/htmlfilewriter.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

class TestHtmlFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void bytesArePureAscii_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii kept, CR LF kept") << "<P>a & b</P>\r\n" << QByteArray("<P>a & b</P>\r\n");
        // U+00E9 is 233 in decimal, so the row expects Caf&#233;.
        QTest::newRow("latin letter") << QString::fromUtf8("Caf\u00e9") << QByteArray("Caf&#233;");
        // A character outside the basic plane is two UTF-16 units in the QString, yet the expected
        // bytes hold one reference to its whole code point.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xF0\x9F\x98\x80!") << QByteArray("&#128512;!");
        QTest::newRow("empty") << "" << QByteArray();
    }

    // The byte-returning function and the device-writing function must give the same bytes; the
    // buffer has to be opened for writing before WriteHtml can put anything into it.
    void bytesArePureAscii()
    {
        QFETCH(QString, html);
        QFETCH(QByteArray, bytes);
        QCOMPARE(HtmlFileBytes(html), bytes);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(WriteHtml(buffer, html));
        QCOMPARE(buffer.data(), bytes);
    }

    // The older content is longer than the new page, so any leftover tail would show up in the
    // compared bytes; the error string stays empty on success.
    void fileIsReplacedWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        test::WriteTestFile(path, "an older and much longer page\r\n");
        QString error;
        QVERIFY(WriteHtmlFile(path, QString::fromUtf8("<P>\u00fc</P>"), &error));
        QCOMPARE(test::ReadTestFile(path), QByteArray("<P>&#252;</P>"));
        QVERIFY(error.isEmpty());
    }

    // The folder in the path does not exist, so writing must fail, name the file in the error and
    // create nothing at the path.
    void failureIsReportedAndKeepsNothingHalfWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing folder/page.html");
        QString error;
        QVERIFY(!WriteHtmlFile(path, "<P>x</P>", &error));
        QVERIFY(error.contains("page.html"));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestHtmlFileWriter)
#include "tst_htmlfilewriter.moc"
