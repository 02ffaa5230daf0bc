// The companion's document commands (make, dump, html DOC.qmp), run as a
// program on files in a temporary home.
#include "documents/documentformat.h"
#include "documents/pagejson.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "styles/stylefile.h"
#include "support/clirunner.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QTest>

using namespace velmora;

namespace {

// The fixture as the page writer gives it (characters as UTF-8).
QByteArray canonicalPage()
{
    return test::ReadTestFile(VELMORA_SOURCE_DIR "/tests/documents/fixtures/allkinds.json")
        .replace("\\u00e9", "\xC3\xA9");
}

}  // namespace

// All tests share one temporary home made in initTestCase. run() starts the program named by
// VELMORA_CLI with that home and optional standard input, so files made by one test remain for
// later ones.
class TestDocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY(QFile::exists(qEnvironmentVariable("VELMORA_CLI")));
    }

    // make reads the page JSON from standard input, and dump prints it back. The output must equal
    // the fixture exactly, so both field order and formatting are fixed.
    void makeThenDumpGivesBackThePage()
    {
        const QString doc = m_home->path("page.qmp");
        const test::CliRun made = run({"make", doc}, canonicalPage());
        QVERIFY2(made.exitCode == 0, made.err.constData());
        const test::CliRun dumped = run({"dump", doc});
        QCOMPARE(dumped.exitCode, 0);
        QCOMPARE(dumped.out, canonicalPage());
        // A heading stores no NewLine, a line only its width and thickness.
        for (const QByteArray &line : dumped.out.split('\n')) {
            if (line.contains("\"Heading\""))
                QVERIFY(!line.contains("NewLine"));
        }

        // Made again from its dump, the document is the same bytes.
        const QString again = m_home->path("again.qmp");
        // A document remade from dump's output must match the first byte for byte, showing that
        // dump loses nothing the document stores.
        QCOMPARE(run({"make", again}, dumped.out).exitCode, 0);
        QCOMPARE(test::ReadTestFile(again), test::ReadTestFile(doc));
    }

    // The commands that read and write pages start on Qt Core alone: the
    // upload and picture libraries stay unloaded (the dynamic loader says
    // what it starts).
    void pageCommandsLoadNoUploadOrPictureLibraries()
    {
        const QString doc = m_home->path("light.qmp");
        QCOMPARE(run({"make", doc}, canonicalPage()).exitCode, 0);
        for (const QStringList &args : {QStringList{"dump", doc}, QStringList{"html", doc}}) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("VELMORA_HOME", m_home->home());
            env.insert("VELMORA_SETTINGS", m_home->settingsFile());
            // LD_DEBUG=libs makes the glibc dynamic loader report each library it loads on stderr;
            // the checks below search that report.
            env.insert("LD_DEBUG", "libs");
            process.setProcessEnvironment(env);
            process.start(qEnvironmentVariable("VELMORA_CLI"), args);
            // The 30-second limit turns a hang into a failure instead of a blocked test run.
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(process.exitCode(), 0);
            const QByteArray loaded = process.readAllStandardError();
            // Qt Core must appear in the report. If it did not, the absence checks below would
            // pass without having seen any report.
            QVERIFY2(loaded.contains("libQt6Core"), "the loader's report is missing");
            for (const char *library : {"libQt6Gui", "libQt6Svg", "libQt6Network", "libcurl", "libsodium"})
                QVERIFY2(!loaded.contains(library), qPrintable(args[0] + " loads " + library));
        }
    }

    void missingFieldsTakeTheDefaults()
    {
        const QString doc = m_home->path("defaults.qmp");
        QCOMPARE(run({"make", doc}, R"({"Blocks": [{"Kind": "Link"}, {"Kind": "Line"}]})").exitCode, 0);
        PageState page;
        QCOMPARE(ReadDocument(doc, page).Stop, DocumentStop::None);
        QCOMPARE(page.BlockList[0]->Link()->URL, QString("http://"));
        QCOMPARE(page.BlockList[1]->Line()->Thickness, QString("6 (Thickest)"));
    }

    // Exit code 2 marks wrong usage (a missing or extra file word). Exit code 1 marks input that
    // was read but refused, or a file that cannot be made or opened.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("make without file") << QStringList({"make"}) << QByteArray() << 2;
        QTest::newRow("dump two files") << QStringList({"dump", "a", "b"}) << QByteArray() << 2;
        QTest::newRow("make from bad JSON") << QStringList({"make", "DIR/x.qmp"}) << QByteArray("{") << 1;
        // An unknown kind and an unknown key are both refused with exit 1 rather than skipped.
        QTest::newRow("make unknown kind")
            << QStringList({"make", "DIR/x.qmp"}) << QByteArray(R"({"Blocks": [{"Kind": "Table"}]})") << 1;
        QTest::newRow("make unknown key")
            << QStringList({"make", "DIR/x.qmp"})
            << QByteArray(R"({"Blocks": [{"Kind": "Line", "Colour": 1}]})") << 1;
        QTest::newRow("make into a missing folder")
            << QStringList({"make", "DIR/none/x.qmp"}) << QByteArray("{}") << 1;
        QTest::newRow("dump missing file") << QStringList({"dump", "DIR/none.qmp"}) << QByteArray() << 1;
        QTest::newRow("html of missing document")
            << QStringList({"html", "DIR/none.qmp"}) << QByteArray() << 1;
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        // Every occurrence of DIR in a word is replaced, not only a leading one as in the
        // command-line tests.
        args.replaceInStrings("DIR", m_home->path(""));
        const test::CliRun result = run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        // A refusal prints nothing on stdout and must always give a reason on stderr.
        QVERIFY(result.out.isEmpty());
        QVERIFY(!result.err.isEmpty());
    }

    // Damaged documents are refused with the reason, never a crash.
    void damagedDocumentsAreRefused()
    {
        const QString doc = m_home->path("whole.qmp");
        QCOMPARE(run({"make", doc}, canonicalPage()).exitCode, 0);
        const QByteArray bytes = test::ReadTestFile(doc);
        const QString cut = m_home->path("cut.qmp");
        // Cuts of 0, 10 and 30 bytes and half the file. For each, dump must fail with exit 1 and
        // name the file, and html must refuse the same file.
        for (const qsizetype size : {qsizetype(0), qsizetype(10), qsizetype(30), bytes.size() / 2}) {
            test::WriteTestFile(cut, bytes.left(size));
            const test::CliRun dumped = run({"dump", cut});
            QCOMPARE(dumped.exitCode, 1);
            QVERIFY(dumped.err.contains("cut.qmp"));
            QCOMPARE(run({"html", cut}).exitCode, 1);
        }
        QByteArray badVersion = bytes;
        // Four bytes from offset 19 are overwritten with "1.x1". dump's reason must then mention
        // the version.
        badVersion.replace(19, 4, "1.x1");
        test::WriteTestFile(cut, badVersion);
        QVERIFY(run({"dump", cut}).err.contains("version"));
    }

    // style holds the name the program should apply, matched against the two written styles
    // without regard to case. An empty name matches neither, so the page is built with no style.
    void htmlOfADocumentUsesItsStoredStyle_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("style");  // "" for none
        // The document stores "Marble" while the style file holds "MARBLE", so the stored name
        // must find its style regardless of case.
        QTest::newRow("stored style, other case") << QStringList() << "Marble";
        QTest::newRow("style chosen") << QStringList({"--style", "NIGHT"}) << "Night";
        // The other style file holds only Night, so the stored Marble is not found and no style is
        // applied.
        QTest::newRow("other style file") << QStringList({"--styles", "OTHER"}) << "";
    }

    void htmlOfADocumentUsesItsStoredStyle()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, style);
        // Two styles go into the home's Styles.data; other.data gets only the first.
        const QList<TStyleChunk> styles
            = {{"Night", "", 0, 0xFFFFFF, 0xFFFF, 0xFF, 0xFF00},
               {"MARBLE", "backgrnd\\marble.jpg", 0xC0C0C0, 0, 0xFF0000, 0xFF, 0x80}};
        QVERIFY(WriteStylesToFile(m_home->home() + "/Styles.data", styles));
        QVERIFY(WriteStylesToFile(m_home->path("other.data"), {styles[0]}));
        const QString doc = m_home->path("styled.qmp");
        QCOMPARE(run({"make", doc}, canonicalPage()).exitCode, 0);

        extra.replaceInStrings("OTHER", m_home->path("other.data"));
        // --no-logo is passed so the output can equal the page built below with a null pointer and
        // false.
        const test::CliRun result = run(QStringList({"html", doc, "--no-logo"}) + extra);
        QVERIFY2(result.exitCode == 0, result.err.constData());

        PageState page;
        const DocumentReadResult read = ReadDocument(doc, page);
        QCOMPARE(read.StyleName, QString("Marble"));
        const TStyleChunk *chosen = nullptr;
        // Finds the style the program should pick by a case-insensitive name match. chosen stays
        // null when style is empty.
        for (const TStyleChunk &s : styles) {
            if (s.Name.compare(style, Qt::CaseInsensitive) == 0)
                chosen = &s;
        }
        const QString expected
            = PutBodyTag(BuildPageHTML(page.PageTitle, page.BlockList, nullptr, false), chosen);
        QCOMPARE(QString::fromUtf8(result.out), expected);
        // Only MARBLE names a background picture, so marble.jpg appears in the output exactly when
        // Marble is the chosen style.
        QCOMPARE(result.out.contains("marble.jpg"), style == "Marble");
    }

private:
    test::CliRun run(const QStringList &args, const QByteArray &input = QByteArray())
    {
        return test::RunCli(args, m_home->home(), input);
    }

    std::unique_ptr<test::TempHome> m_home;
};

QTEST_GUILESS_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
