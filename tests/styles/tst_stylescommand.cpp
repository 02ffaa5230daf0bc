// The companion's styles command, run as a program.
#include "styles/stylefile.h"
#include "support/clirunner.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;

class TestStylesCommand : public QObject
{
    Q_OBJECT

private slots:
    // One temporary home serves every slot in this class, so files written by one slot stay there
    // for the next.
    void initTestCase() { m_home = std::make_unique<test::TempHome>(); }

    void writeThenPrintGivesBackTheStyles()
    {
        // Printing must give back exactly these bytes, which fixes the JSON layout, the key order
        // and each colour as a plain decimal number; the second style has a name outside ASCII, an
        // empty background and values with high bits set.
        const QByteArray json
            = "[\n"
              "  {\"Name\": \"Ocean\", \"Background\": \"backgrnd\\\\waves.jpg\", \"BgColor\": 16777215, "
              "\"TextColor\": 0, \"LinkColor\": 16711680, \"ActiveColor\": 255, \"VisitedColor\": 33023},\n"
              "  {\"Name\": \"Caf\xC3\xA9\", \"Background\": \"\", \"BgColor\": 2147483663, "
              "\"TextColor\": 536870911, \"LinkColor\": 4294967295, \"ActiveColor\": 1, \"VisitedColor\": "
              "2}\n"
              "]\n";
        const QString file = m_home->path("Styles.data");
        // The JSON goes in on standard input, and --write stores it in the file.
        const test::CliRun written = test::RunCli({"styles", file, "--write"}, m_home->home(), json);
        QVERIFY2(written.exitCode == 0, written.err.constData());
        const test::CliRun printed = test::RunCli({"styles", file}, m_home->home());
        QCOMPARE(printed.exitCode, 0);
        QCOMPARE(printed.out, json);
    }

    void oceanFromColourTexts()
    {
        const QString file = m_home->path("ocean.data");
        // Colour fields take names in any case, $ hexadecimal or numbers; these are the values of
        // the 89-byte ocean style in the style file tests.
        const QByteArray json = R"([{"Name": "Ocean", "Background": "backgrnd\\waves.jpg",
            "BgColor": "clWhite", "TextColor": "clblack", "LinkColor": 16711680,
            "ActiveColor": "$000000ff", "VisitedColor": 33023}])";
        QCOMPARE(test::RunCli({"styles", file, "--write"}, m_home->home(), json).exitCode, 0);
        QCOMPARE(test::ReadTestFile(file).size(), 89);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        // Exit code 2 is for a wrong command line and 1 for a file or input that cannot be used,
        // and every refusal writes a reason to standard error.
        QTest::newRow("no file") << QStringList({"styles"}) << QByteArray() << 2;
        QTest::newRow("unknown option") << QStringList({"styles", "F", "--fancy"}) << QByteArray() << 2;
        QTest::newRow("missing file") << QStringList({"styles", "DIR/none.data"}) << QByteArray() << 1;
        QTest::newRow("not JSON") << QStringList({"styles", "DIR/x.data", "--write"}) << QByteArray("[") << 1;
        QTest::newRow("unknown key") << QStringList({"styles", "DIR/x.data", "--write"})
                                     << QByteArray(R"([{"Colour": 1}])") << 1;
        QTest::newRow("bad colour") << QStringList({"styles", "DIR/x.data", "--write"})
                                    << QByteArray(R"([{"BgColor": "pink"}])") << 1;
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        args.replaceInStrings("DIR", m_home->path(""));
        const test::CliRun run = test::RunCli(args, m_home->home(), input);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
    }

    void damagedFileIsRefusedWithTheReason()
    {
        const QString file = m_home->path("bad.data");
        const QByteArray clRed = QByteArray::fromHex("04000000") + "clRed";
        // Bytes built by hand: one style named Sea, an empty background, then blue where the
        // background colour belongs and clRed for the rest, each string count one less than its
        // length.
        test::WriteTestFile(file, QByteArray::fromHex("01000000"
                                                      "02000000")
                                      + "Sea"
                                      + QByteArray::fromHex("ffffffff"
                                                            "03000000")
                                      + "blue" + clRed + clRed + clRed + clRed);
        const test::CliRun run = test::RunCli({"styles", file}, m_home->home());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("\"blue\""));
        // Nothing reaches standard output when the file is refused.
        QVERIFY(run.out.isEmpty());
    }

private:
    std::unique_ptr<test::TempHome> m_home;
};

QTEST_GUILESS_MAIN(TestStylesCommand)
#include "tst_stylescommand.moc"
