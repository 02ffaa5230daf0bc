// How both companion programs take their command line: help and version,
// unknown words, options without their values, and exit codes. A wrong
// command line makes nothing: neither the home folder it names nor, in the
// current folder, one named after an option.
#include "support/clirunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

// Every row of answers runs against both programs, the one named by VELMORA_CLI and
// test::FullCliProgram(). A row passes only when both give the same exit code and the same text on
// each stream.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Both programs must exist before any row runs. Without them, every case would fail on a
    // missing program instead of on a wrong answer.
    void initTestCase()
    {
        QVERIFY(QFile::exists(qEnvironmentVariable("VELMORA_CLI")));
        QVERIFY(QFile::exists(test::FullCliProgram()));
    }

    // In args, a word that starts with HOME becomes a "home" path inside a fresh temporary folder
    // for each run. The checks use contains, so each expected text need only be a fragment of what
    // the program prints.
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");  // HOME: a folder not made yet
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");  // what stdout holds ("" for nothing)
        QTest::addColumn<QString>("err");  // what stderr holds ("" for nothing)

        const QString overview = "usage: velmora-cli COMMAND";
        const QString exitCodes = "exit codes: 0 done, 1 failed (the reason on stderr), 2 wrong usage";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << exitCodes << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << overview << "";
        QTest::newRow("help") << QStringList{"help"} << 0 << "velmora-cli publish DOC.qmp"
                              << "";
        QTest::newRow("help COMMAND")
            << QStringList{"help", "html"} << 0 << "usage: velmora-cli html --json PAGE.json"
            << "";
        QTest::newRow("help on an upload command")
            << QStringList{"--help", "server"} << 0 << "velmora-cli server trust NAME FINGERPRINT"
            << "";
        QTest::newRow("COMMAND --help")
            << QStringList{"make", "--help"} << 0 << "usage: velmora-cli make DOC.qmp < PAGE.json"
            << "";
        // -h wins over the rest of the line: help comes with exit code 0, even though a document,
        // --home and its value also follow the command.
        QTest::newRow("COMMAND -h among others")
            << QStringList{"publish", "x.qmp", "-h", "--home", "HOME"} << 0 << "usage: velmora-cli publish"
            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Quomar Velmora 1.11\n"
                                   << "";
        QTest::newRow("version") << QStringList{"version"} << 0 << "Quomar Velmora 1.11\n"
                                 << "";

        // With no words at all, the overview goes to stderr rather than stdout, with exit code 2.
        // The exit-code list must appear in err while out stays empty.
        QTest::newRow("nothing") << QStringList() << 2 << "" << exitCodes;
        QTest::newRow("unknown command") << QStringList{"lst"} << 2 << ""
                                         << "unknown command \"lst\"";
        QTest::newRow("unknown option") << QStringList{"--verbose"} << 2 << ""
                                        << "unknown option \"--verbose\"";
        QTest::newRow("help on no command") << QStringList{"help", "lst"} << 2 << ""
                                            << "unknown command \"lst\"";
        // --version followed by another word is wrong usage (exit 2), not a version answer.
        QTest::newRow("--version and more") << QStringList{"--version", "x"} << 2 << ""
                                            << "takes no arguments";

        // The rows up to the next blank line give commands that name HOME and would use it. Each
        // fails with exit code 2, so answers checks that nothing was created in the temporary
        // folder.
        QTest::newRow("unknown action seeds nothing")
            << QStringList{"server", "lst", "--home", "HOME"} << 2 << ""
            << "unknown action \"lst\"";
        QTest::newRow("add without an address")
            << QStringList{"server", "add", "x", "--home", "HOME"} << 2 << ""
            << "add needs --address or --isp";
        // --home as the last word, or followed by a word that starts with --, counts as having no
        // value. The option is not taken as the folder name, so no folder named after it may
        // appear in the working folder.
        QTest::newRow("--home at the end") << QStringList{"server", "list", "--home"} << 2 << ""
                                           << "--home needs a value";
        QTest::newRow("--home before an option")
            << QStringList{"server", "list", "--home", "--settings", "x.ini"} << 2 << ""
            << "--home needs a value";
        QTest::newRow("--settings before an option")
            << QStringList{"publish", "x.qmp", "--server", "s", "--settings", "--home", "HOME"} << 2 << ""
            << "--settings needs a value";
        QTest::newRow("publish without a server")
            << QStringList{"publish", "x.qmp", "--home", "HOME"} << 2 << ""
            << "the document and --server NAME are required";
        QTest::newRow("html --home before an option")
            << QStringList{"html", "x.qmp", "--home", "--no-logo"} << 2 << ""
            << "--home needs a value";

        // Exit code 1, not 2: the command line is right, but the file under the not-yet-made home
        // cannot be opened.
        QTest::newRow("a document that is not there") << QStringList{"dump", "HOME/none.qmp"} << 1 << ""
                                                      << "cannot be opened";
        // Both server rows succeed with exit 0, so they may create HOME; the emptiness check runs
        // only for exit code 2. The raw space is echoed back as typed, while for the %20 form only
        // the start of the message is checked.
        QTest::newRow("folder with a space as typed")
            << QStringList{"server", "add", "here", "--address", "file:///srv/My Site"} << 0
            << "Added server \"here\" (file:///srv/My Site)"
            << "";
        QTest::newRow("folder with a space encoded")
            << QStringList{"server", "add", "here", "--address", "file:///srv/My%20Site"} << 0
            << "Added server \"here\""
            << "";
    }

    // Each case gives the same answer from both programs.
    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Each program gets its own fresh temporary folder, which is both its working folder and
        // the parent of its home. A folder left by one run therefore cannot be mistaken for one
        // made by the other.
        for (const QString &program : {qEnvironmentVariable("VELMORA_CLI"), test::FullCliProgram()}) {
            const QTemporaryDir dir;
            const QString home = dir.filePath("home");
            // Only a leading HOME is replaced, so "HOME/none.qmp" becomes a file inside the home
            // folder. The copy of args keeps the row's words unchanged for the second program.
            const QStringList words = QStringList(args).replaceInStrings(QRegularExpression("^HOME"), home);
            test::CliSetup setup;
            setup.Program = program;
            setup.WorkingFolder = dir.path();
            const test::CliRun run = test::RunCli(words, home, {}, setup);
            // said names the program and holds both of its streams, so a failed check shows which
            // program answered and what it printed.
            const QByteArray said = QFileInfo(program).fileName().toUtf8() + " said:\n" + run.out + run.err;
            QVERIFY2(run.exitCode == exitCode, said.constData());
            // An empty expected text means the stream must be empty, not that anything goes.
            // Otherwise the text need only appear somewhere in it.
            QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out.toUtf8()), said.constData());
            QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err.toUtf8()), said.constData());
            // Neither the home folder nor one named after an option.
            if (exitCode == 2)
                QVERIFY2(QDir(dir.path()).isEmpty(), "a wrong command line made a folder");
        }
    }

    // Every command is listed, and `help` answers for each.
    void everyCommandHasItsUsage()
    {
        // Both runs use the same home, which is never created beforehand, and the default setup.
        const QTemporaryDir dir;
        const test::CliRun overview = test::RunCli({"--help"}, dir.filePath("home"));
        QCOMPARE(overview.exitCode, 0);
        // Nine commands are checked. A command missing from the overview or from help fails the
        // test, but a command the program has and this list lacks goes unnoticed.
        const QStringList commands{"styles",    "resources", "make",    "dump", "version",
                                   "art-sheet", "server",    "publish", "html"};
        for (const QString &command : commands) {
            // The leading newline and two spaces require the command to start its own overview
            // line, so a name mentioned inside another line's text does not count.
            QVERIFY2(overview.out.contains(("\n  velmora-cli " + command).toUtf8()), qPrintable(command));
            const test::CliRun help = test::RunCli({"help", command}, dir.filePath("home"));
            QCOMPARE(help.exitCode, 0);
            // startsWith, not contains: the usage line must be the first thing help prints for
            // that command.
            QVERIFY2(help.out.startsWith(("usage: velmora-cli " + command).toUtf8()), help.out.constData());
        }
    }
};

// A QCoreApplication is enough, since the programs under test run as separate processes through
// RunCli.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
