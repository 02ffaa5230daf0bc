// What `velmora-cli publish` prints, run as a program against a real FTP
// server on 127.0.0.1 (or none): the lines per file and the last line that
// states the outcome and its reason.
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "model/pagestate.h"
#include "model/webchunk.h"
#include "support/clirunner.h"
#include "support/ftpserverfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

class TestPublishCommand : public QObject
{
    Q_OBJECT

private slots:
    void lastLineStatesOutcomeAndReason_data();
    void lastLineStatesOutcomeAndReason();

private:
    QString writeDocument(const QString &home, const QString &picture, bool pictureExists);
};

QString TestPublishCommand::writeDocument(const QString &home, const QString &picture, bool pictureExists)
{
    PageState page;
    page.PageTitle = "Garden";
    auto heading = NewChunk(TBlockKind(3));
    heading->Heading()->Text = "My garden";
    page.BlockList.push_back(std::move(heading));
    auto image = NewChunk(TBlockKind(2));
    image->Image()->FileName = "graphics\\" + picture;
    page.BlockList.push_back(std::move(image));
    const QString path = home + "/save/My Garden.qmp";
    QDir().mkpath(home + "/save");
    WriteDocument(path, page, QString());
    if (pictureExists)
        WriteTestFile(home + "/HTMLFiles/graphics/" + picture, "GIF89a planet");
    return path;
}

void TestPublishCommand::lastLineStatesOutcomeAndReason_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("address");  // instead of the server's
    QTest::addColumn<bool>("pictureExists");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");  // among the lines, in this order
    QTest::addColumn<QString>("lastLine");   // ADDRESS stands for the server's
    const QString failed = LoadStr(9327);
    const QString loginMessage = "message: " + LoadStr(212);
    QTest::newRow("all sent") << "" << "" << true << 0
        << QStringList{"sent: MyGarden.html", "sent: graphics/planet.gif", "status: " + LoadStr(211)}
        << LoadStr(9326).arg(2).arg(2);
    QTest::newRow("a picture missing") << "" << "" << false << 1
        << QStringList{"sent: MyGarden.html", "missing: graphics/Planet.GIF (" + LoadStr(9320) + ")"}
        << failed.arg(LoadStr(9328).arg("1", "2", "graphics/Planet.GIF (" + LoadStr(9320) + ")"));
    QTest::newRow("connection refused") << "none" << "" << true << 1 << QStringList{loginMessage}
        << failed.arg(LoadStr(9303).arg("ADDRESS"));
    QTest::newRow("host not found") << "none" << "no-such-host.invalid" << true << 1 << QStringList{loginMessage}
        << failed.arg(LoadStr(9302).arg("no-such-host.invalid"));
    QTest::newRow("no answer") << "silent" << "" << true << 1 << QStringList{loginMessage}
        << failed.arg(LoadStr(9305).arg("ADDRESS"));
}

void TestPublishCommand::lastLineStatesOutcomeAndReason()
{
    QFETCH(QString, fault);
    QFETCH(QString, address);
    QFETCH(bool, pictureExists);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QString, lastLine);
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    FtpServerFixture server(fault);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString serverAddress = address.isEmpty() ? server.address() : address;
    const CliRun added = RunCli({"server", "add", "Local", "--address", serverAddress, "--directory", "site",
                                 "--user", server.user(), "--password-stdin"},
                                home, server.password().toUtf8() + "\n");
    QCOMPARE(added.exitCode, 0);
    const QString document = writeDocument(home, "Planet.GIF", pictureExists);

    const CliRun run = RunCli({"publish", document, "--server", "Local", "--no-logo", "--timeout", "2"}, home);
    const QStringList out = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(run.exitCode == exitCode, run.out + run.err);
    QVERIFY(!out.isEmpty());
    QCOMPARE(out.last(), lastLine.replace("ADDRESS", serverAddress));
    qsizetype from = 0;
    for (const QString &line : lines) {
        from = out.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line + "\nin:\n" + out.join('\n')));
    }
    // Only an upload that worked says it completed.
    QCOMPARE(out.contains("status: " + LoadStr(211)), exitCode == 0);
    if (exitCode == 0)
        QCOMPARE(ReadTestFile(server.root() + "/site/graphics/planet.gif"), QByteArray("GIF89a planet"));
}

QTEST_GUILESS_MAIN(TestPublishCommand)
#include "tst_publishcommand.moc"
