// A document being saved is never lost: the saving process (the companion's
// make, which writes documents as the program saves them) is killed at many
// moments, and the file is each time either the old document or the new
// one, whole.
#include "documents/documentformat.h"
#include "model/pagestate.h"
#include "model/webchunk.h"
#include "support/testsupport.h"

#include <csignal>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

class TestSaveKill : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewDocument();
};

namespace {

constexpr int NewBlocks = 20000;

QByteArray newPageJson()
{
    QByteArray json = R"({"PageTitle": "New", "Style": "", "Blocks": [)";
    for (int i = 0; i < NewBlocks; ++i) {
        if (i)
            json += ',';
        json += R"({"Kind": "Paragraph", "Text": "Paragraph number )" + QByteArray::number(i)
                + R"( of the new page, long enough to take a while to write.", "Align": 0, "NewLine": 1})";
    }
    return json + "]}";
}

// Runs `make` on `json` (a file, so that the whole page is there to read at
// once) and kills it after `afterMs` milliseconds if it is still running.
void saveAndKill(const QString &document, const QString &json, int afterMs)
{
    QProcess make;
    make.setStandardInputFile(json);
    make.start(qEnvironmentVariable("VELMORA_CLI"), {"make", document});
    make.waitForStarted();
    if (!make.waitForFinished(afterMs)) {
        ::kill(pid_t(make.processId()), SIGKILL);
        make.waitForFinished(30000);
    }
}

}  // namespace

void TestSaveKill::killedSaveLeavesOldOrNewDocument()
{
    TempHome home;
    const QString document = home.path("Page.qmp");
    const QString json = home.path("page.json");
    WriteTestFile(json, newPageJson());

    // How long a whole save takes, to spread the kills over it.
    QElapsedTimer clock;
    clock.start();
    saveAndKill(home.path("Timing.qmp"), json, 60000);
    const int wholeMs = int(clock.elapsed());
    QVERIFY(QFile::exists(home.path("Timing.qmp")));

    int oldSeen = 0, newSeen = 0;
    for (int run = 0; run < 40; ++run) {
        PageState old;
        old.PageTitle = "Old";
        old.BlockList.push_back(NewChunk(bkPara));
        QVERIFY(WriteDocument(document, old, QString()).DocumentWritten);

        saveAndKill(document, json, QRandomGenerator::global()->bounded(wholeMs + 1));
        PageState read;
        const DocumentReadResult result = ReadDocument(document, read);
        QVERIFY2(result.Stop == DocumentStop::None, qPrintable(result.Message));
        if (read.PageTitle == "Old") {
            QCOMPARE(int(read.BlockList.size()), 1);
            ++oldSeen;
        } else {
            QCOMPARE(read.PageTitle, QString("New"));
            QCOMPARE(int(read.BlockList.size()), NewBlocks);
            ++newSeen;
        }
    }
    qInfo("old document kept %d times, new one whole %d times", oldSeen, newSeen);
    QVERIFY(oldSeen > 0);  // the kills did land during saves
}

QTEST_GUILESS_MAIN(TestSaveKill)
#include "tst_savekill.moc"
