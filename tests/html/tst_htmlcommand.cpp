// The companion's html command, run as a program.
#include "documents/pagejson.h"
#include "html/pagegenerator.h"
#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace velmora;

namespace {

// Built from the compile-time source directory, so the fixture is found wherever the test binary
// runs; the companion and the in-process generator both read this same file.
const QString Fixture = QStringLiteral(VELMORA_SOURCE_DIR "/tests/html/fixtures/page.json");

// Outcome of one companion run; exitCode stays -1 when the run timed out or ended abnormally, so
// it can never match the 0, 1 or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

}  // namespace

class TestHtmlCommand : public QObject
{
    Q_OBJECT

private slots:
    // Creates the temporary home once for every slot; each run points the companion at it. Fails
    // at once when VELMORA_CLI is unset or names no existing file, so the later failures are not
    // mistaken for wrong output.
    void initTestCase()
    {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(QFile::exists(cli()), "VELMORA_CLI names no program");
    }

    // The output is the generator's page, byte for byte (UTF-8, CR LF kept).
    void printsTheGeneratedPage_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("logo");
        QTest::newRow("logo") << QStringList() << true;
        QTest::newRow("no logo") << QStringList({"--no-logo"}) << false;
    }

    void printsTheGeneratedPage()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, logo);
        // No --style or --styles is given, so the expected page is built with no style below.
        const Run run = velmoraCli(QStringList({"html", "--json", Fixture}) + extra);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());

        // The expected page is rebuilt in process from the same JSON, so any difference between
        // the command and BuildPageHTML shows up as a byte mismatch.
        JsonPage page;
        QVERIFY(ReadPageJson(test::ReadTestFile(Fixture), page));
        const QString expected = BuildPageHTML(page.PageTitle, page.Blocks, nullptr, logo);
        QCOMPARE(run.out, expected.toUtf8());
        // The title reaches the head exactly as written in the fixture, ampersand and angle
        // brackets included, with a CR LF line end.
        QVERIFY(run.out.contains("<TITLE>My Garden & <Me></TITLE>\r\n"));
        QCOMPARE(run.out.contains("graphics/button.gif"), logo);
    }

    // The page fits phones with --fit-phones, or when the settings file (the
    // usual one, or the one --settings names) says FitPhones=Yes; it is the
    // generator's page fitting phones, byte for byte.
    void fitsPhonesWhenAskedOrPreferred_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("fitPhones");  // the usual settings file's value
        QTest::addColumn<bool>("fits");
        QTest::newRow("neither") << QStringList() << "No" << false;
        QTest::newRow("asked") << QStringList({"--fit-phones"}) << "No" << true;
        QTest::newRow("preferred") << QStringList() << "Yes" << true;
        // The usual file says Yes, but --settings points to the other file, which says No, so the
        // page does not fit phones.
        QTest::newRow("other settings file") << QStringList({"--settings", "OTHER"}) << "Yes" << false;
        // --fit-phones wins over the other settings file's No.
        QTest::newRow("asked with other settings")
            << QStringList({"--fit-phones", "--settings", "OTHER"}) << "No" << true;
    }

    void fitsPhonesWhenAskedOrPreferred()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, fitPhones);
        QFETCH(bool, fits);
        // The usual settings file is rewritten for each row; the other file always says No, so
        // only the usual file's value varies.
        test::WriteTestFile(m_home->settingsFile(), "[%General]\nFitPhones=" + fitPhones.toUtf8() + "\n");
        const QString other = m_home->path("other.ini");
        test::WriteTestFile(other, "[%General]\nFitPhones=No\n");
        // The anchored pattern swaps only an argument that is exactly OTHER for the real path.
        extra.replaceInStrings(QRegularExpression("^OTHER$"), other);

        const Run run = velmoraCli(QStringList({"html", "--json", Fixture}) + extra);
        // Removed right after the run so the refusal rows and later rows never see this row's
        // preference.
        QFile::remove(m_home->settingsFile());
        QCOMPARE(run.exitCode, 0);
        JsonPage page;
        QVERIFY(ReadPageJson(test::ReadTestFile(Fixture), page));
        // Same page as the generator makes with the logo, not exporting, no sink, and phone
        // fitting as the row expects.
        QCOMPARE(run.out,
                 BuildPageHTML(page.PageTitle, page.Blocks, nullptr, true, false, nullptr, fits).toUtf8());
        QCOMPARE(run.out.contains("<meta name=\"viewport\""), fits);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        // The exit code is 2 for argument errors (missing values, unknown options, both --json and
        // a document) and 1 for files or page content that cannot be used; said is a piece of text
        // stderr must contain.
        QTest::addColumn<QByteArray>("page");  // written to a temporary PAGE.json when not empty
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");

        QTest::newRow("no arguments") << QStringList() << QByteArray() << 2 << "DOC.qmp";
        QTest::newRow("settings without value")
            << QStringList({"--json", "PAGE", "--settings"}) << QByteArray("{}") << 2 << "needs a value";
        QTest::newRow("json without value")
            << QStringList({"--json"}) << QByteArray() << 2 << "needs a value";
        QTest::newRow("unknown option")
            << QStringList({"--json", "PAGE", "--fancy"}) << QByteArray("{}") << 2 << "--fancy";
        QTest::newRow("style without a style file")
            << QStringList({"--json", "PAGE", "--style", "Marble"}) << QByteArray("{}") << 1 << "Styles.data";
        QTest::newRow("missing style file")
            << QStringList({"--json", "PAGE", "--style", "Marble", "--styles", "/nonexistent/Styles.data"})
            << QByteArray("{}") << 1 << "cannot be read";
        QTest::newRow("json and document")
            << QStringList({"--json", "PAGE", "DOC.qmp"}) << QByteArray("{}") << 2 << "either";
        QTest::newRow("missing page file")
            << QStringList({"--json", "/nonexistent/page.json"}) << QByteArray() << 1 << "cannot read";
        // A block kind the reader does not know is refused with exit 1, quoting the kind.
        QTest::newRow("unknown kind")
            << QStringList({"--json", "PAGE"}) << QByteArray(R"({"Blocks": [{"Kind": "Table"}]})") << 1
            << "unknown kind \"Table\"";
        // A key a Line block does not have is refused the same way, quoting the key.
        QTest::newRow("unknown key") << QStringList({"--json", "PAGE"})
                                     << QByteArray(R"({"Blocks": [{"Kind": "Line", "Colour": "red"}]})") << 1
                                     << "unknown key \"Colour\"";
    }

    // Writes the row's page content to page.json in the temporary home only when given, then puts
    // that path in place of any argument that is exactly PAGE; every refusal must leave stdout
    // empty and name its reason on stderr, which is also shown when the check fails.
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, page);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString pagePath = m_home->path("page.json");
        if (!page.isEmpty())
            test::WriteTestFile(pagePath, page);
        args.replaceInStrings(QRegularExpression("^PAGE$"), pagePath);

        const Run run = velmoraCli(QStringList({"html"}) + args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(QString::fromUtf8(run.err).contains(said), run.err.constData());
    }

private:
    // Read on each call; empty when the variable is unset, which initTestCase catches.
    static QString cli() { return qEnvironmentVariable("VELMORA_CLI"); }

    // Runs the companion with the test's own settings file.
    Run velmoraCli(const QStringList &args)
    {
        // Starts from the system environment and overrides only the two variables, so the
        // companion reads the settings file and home of the temporary home rather than any the
        // environment held.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_SETTINGS", m_home->settingsFile());
        env.insert("VELMORA_HOME", m_home->home());
        process.setProcessEnvironment(env);
        process.start(cli(), args);
        Run run;
        // Waits at most 30 seconds; on timeout the process is killed and reaped before returning,
        // leaving exitCode at -1 and both outputs empty.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // A crash counts as -1 rather than whatever exit code the process reports.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Both streams are read only after the process has finished, so they hold everything it
        // wrote.
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    // Created in initTestCase and kept for every slot; the settings file and page.json the slots
    // write live inside it.
    std::unique_ptr<test::TempHome> m_home;
};

QTEST_GUILESS_MAIN(TestHtmlCommand)
#include "tst_htmlcommand.moc"
