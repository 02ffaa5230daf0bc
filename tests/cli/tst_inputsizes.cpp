// The companion's commands on input that is endless (/dev/zero) or very
// large (sparse files of 3 GB): each is refused with its reason, after
// reading no more than its start or a bounded part, within a memory limit
// that reading it whole would break.
#include "documents/documentformat.h"
#include "support/clirunner.h"
#include "support/testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

constexpr qint64 LargeFileSize = qint64(3) << 30;
// Room for the program and what it may read, not for a whole large file.
constexpr qint64 MemoryLimit = qint64(2) << 30;

// A file of LargeFileSize bytes that starts with `start`, zeros after it,
// taking no room on the disk.
bool makeSparseFile(const QString &path, const QByteArray &start)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(LargeFileSize);
}

}  // namespace

class TestInputSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(makeSparseFile(m_dir.filePath("large.qmp"), DocumentMagic + DocumentVersion));
        QVERIFY(makeSparseFile(m_dir.filePath("zeros.qmp"), QByteArray()));
        QVERIFY(makeSparseFile(m_dir.filePath("large.data"), test::le(1)));
        QVERIFY(makeSparseFile(m_dir.filePath("large.json"), "{\"Blocks\": [\""));
        test::WriteTestFile(m_dir.filePath("page.json"), "{}");
        // A server to publish to, so that publish reads its document.
        const test::CliRun added
            = run({"server", "add", "here", "--address", "file://" + m_dir.filePath("site")}, QString());
        QVERIFY2(added.exitCode == 0, added.err.constData());
    }

    void refusedWithTheReason_data()
    {
        QTest::addColumn<QStringList>("args");  // DIR: the test's folder
        QTest::addColumn<QString>("input");     // the standard input's file, if any
        QTest::addColumn<QString>("said");
        const QString notADocument = "The file is not a Quomar Velmora document.";
        const QString largeDocument
            = "The file is larger than 1024 MB: too large to be a Quomar Velmora document.";
        const QString largeStyles = "The file is larger than 16 MB: too large to be a Style List.";
        const QString largeJson = "is larger than 1024 MB: too large for a page or a style list";
        const QString notJson = "not valid JSON: illegal value";

        QTest::newRow("dump /dev/zero") << QStringList{"dump", "/dev/zero"} << "" << notADocument;
        QTest::newRow("html /dev/zero") << QStringList{"html", "/dev/zero"} << "" << notADocument;
        QTest::newRow("publish /dev/zero")
            << QStringList{"publish", "/dev/zero", "--server", "here"} << "" << notADocument;
        QTest::newRow("styles /dev/zero") << QStringList{"styles", "/dev/zero"} << "" << largeStyles;
        QTest::newRow("html, styles /dev/zero")
            << QStringList{"html", "--json", "DIR/page.json", "--style", "Ocean", "--styles", "/dev/zero"}
            << "" << largeStyles;
        QTest::newRow("html --json /dev/zero") << QStringList{"html", "--json", "/dev/zero"} << "" << notJson;
        QTest::newRow("make < /dev/zero") << QStringList{"make", "DIR/made.qmp"} << "/dev/zero" << notJson;
        QTest::newRow("styles --write < /dev/zero")
            << QStringList{"styles", "DIR/made.data", "--write"} << "/dev/zero"
            << "not JSON: illegal value";

        QTest::newRow("dump, large document") << QStringList{"dump", "DIR/large.qmp"} << "" << largeDocument;
        QTest::newRow("publish, large document")
            << QStringList{"publish", "DIR/large.qmp", "--server", "here"} << "" << largeDocument;
        QTest::newRow("dump, large file of zeros")
            << QStringList{"dump", "DIR/zeros.qmp"} << "" << notADocument;
        QTest::newRow("styles, large file") << QStringList{"styles", "DIR/large.data"} << "" << largeStyles;
        QTest::newRow("html --json, large file")
            << QStringList{"html", "--json", "DIR/large.json"} << "" << largeJson;
        QTest::newRow("make < large file")
            << QStringList{"make", "DIR/made.qmp"} << "DIR/large.json" << largeJson;
    }

    void refusedWithTheReason()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        QFETCH(QString, said);
        args.replaceInStrings(QRegularExpression("^DIR"), m_dir.path());
        input.replace(QRegularExpression("^DIR"), m_dir.path());
        const test::CliRun result = run(args, input);
        QVERIFY2(result.exitCode == 1, result.err.constData());
        QVERIFY2(result.err.contains(said.toUtf8()), result.err.constData());
        QVERIFY(result.out.isEmpty() || args.first() == "publish");
        QVERIFY(!QFile::exists(m_dir.filePath("made.qmp")));
        QVERIFY(!QFile::exists(m_dir.filePath("made.data")));
    }

private:
    test::CliRun run(const QStringList &args, const QString &input)
    {
        test::CliSetup setup;
        setup.InputFile = input;
        setup.AddressSpace = MemoryLimit;
        return test::RunCli(args, m_dir.filePath("home"), QByteArray(), setup);
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestInputSizes)
#include "tst_inputsizes.moc"
