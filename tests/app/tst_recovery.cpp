// No lost work: a main window whose page was changed is killed (or told to
// terminate) in a child process; the next start offers the changes, naming
// the page and the time, and restores them, or deletes them on No. A copy
// started while the child runs leaves the child's changes alone.
//
// The child is this program run with --child HOME SETTINGS: it opens a
// saved page in the real main window, changes it, says "changed" and waits.
#include "app/mainwindow.h"
#include "app/terminationwatch.h"
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "documents/recoverykeeper.h"
#include "model/webchunk.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <csignal>
#include <cstdio>
#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString ChangedTitle = QStringLiteral("My garden, changed");

int runChild(const QString &home, const QString &settings)
{
    InitAppFolder(home);
    SettingsStore::setSharedPath(settings);
    TerminationWatch termination;
    ScriptedPrompt prompt;
    auto window = std::make_unique<MainWindow>();
    window->setStartDocument(home + QStringLiteral("/save/Garden.qmp"));
    window->show();
    window->FormShow();
    window->document().setTitle(ChangedTitle);
    auto heading = NewChunk(bkHeading);
    heading->Heading()->Text = QStringLiteral("New heading");
    window->document().insertBlock(0, std::move(heading));
    std::printf("changed\n");
    std::fflush(stdout);
    QApplication::exec();
    return 0;  // the window goes here, as in the program
}

}  // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changesOutliveTheProcess_data();
    void changesOutliveTheProcess();
    void noDeletesTheKeptChanges();
    void normalCloseKeepsNothing();
    void aRunningCopysChangesAreLeftAlone();

private:
    // Starts the child and waits until it has changed the page.
    bool startChild();
    // Sends `signal` to the child and waits for its end.
    bool stopChild(int signal);
    // Both, SIGKILL only once the changes were kept.
    bool runAndStop(int signal);
    // Whether the child's changes are kept within a few seconds.
    bool waitUntilKept() const;
    std::unique_ptr<MainWindow> startWindow();

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<QProcess> m_child;
    QString m_document;
};

void TestRecovery::init()
{
    m_home = std::make_unique<TempHome>();
    m_document = m_home->home() + "/save/Garden.qmp";
    PageState page;
    page.PageTitle = "My garden";
    page.BlockList.push_back(NewChunk(bkPara));
    QDir().mkpath(m_home->home() + "/save");
    QVERIFY(WriteDocument(m_document, page, QString()).DocumentWritten);
    m_prompt = std::make_unique<ScriptedPrompt>();
}

void TestRecovery::cleanup()
{
    if (m_child && m_child->state() != QProcess::NotRunning)
        stopChild(SIGKILL);
    m_child.reset();
    m_prompt.reset();
    m_home.reset();
}

bool TestRecovery::startChild()
{
    m_child = std::make_unique<QProcess>();
    m_child->start(QCoreApplication::applicationFilePath(),
                   {"--child", m_home->home(), m_home->settingsFile()});
    if (!m_child->waitForStarted(10000))
        return false;
    while (!m_child->canReadLine() && m_child->state() == QProcess::Running)
        m_child->waitForReadyRead(30000);
    return m_child->readLine().trimmed() == "changed";
}

bool TestRecovery::stopChild(int signal)
{
    ::kill(pid_t(m_child->processId()), signal);
    return m_child->waitForFinished(30000);
}

bool TestRecovery::waitUntilKept() const
{
    // The child started first on the home, so its slot is the first.
    const RecoveryFile recovery(m_home->home());
    QDeadlineTimer deadline(5000);
    while (!recovery.exists() && !deadline.hasExpired())
        QTest::qWait(50);
    return recovery.exists();
}

bool TestRecovery::runAndStop(int signal)
{
    if (!startChild())
        return false;
    if (signal == SIGKILL)
        waitUntilKept();  // killed at a moment after the changes were kept
    return stopChild(signal);
}

std::unique_ptr<MainWindow> TestRecovery::startWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->FormShow();
    return window;
}

void TestRecovery::changesOutliveTheProcess_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("killed") << int(SIGKILL);
    QTest::newRow("told to terminate at once") << int(SIGTERM);
    QTest::newRow("hung up at once") << int(SIGHUP);
}

void TestRecovery::changesOutliveTheProcess()
{
    QFETCH(int, signal);
    QVERIFY(runAndStop(signal));
    const RecoveryFile recovery(m_home->home());
    QVERIFY(recovery.exists());
    const QString when = QLocale().toString(recovery.writtenAt(), QLocale::ShortFormat);

    m_prompt->answers << PromptAnswer::Yes;
    const auto window = startWindow();
    QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(9650).arg("Garden", when)});
    QCOMPARE(window->document().title(), ChangedTitle);
    QCOMPARE(window->document().blockCount(), 2);
    QCOMPARE(window->document().block(0)->Heading()->Text, QString("New heading"));
    QCOMPARE(window->document().fileName(), m_document);
    QVERIFY(window->document().isModified());
    QCOMPARE(window->CurrentStage(), 1);
    // The saved document is as it was until the user saves.
    PageState saved;
    ReadDocument(m_document, saved);
    QCOMPARE(saved.PageTitle, QString("My garden"));
}

void TestRecovery::noDeletesTheKeptChanges()
{
    QVERIFY(runAndStop(SIGKILL));
    m_prompt->answers << PromptAnswer::No;
    auto window = startWindow();
    QCOMPARE(m_prompt->questions.size(), 1);
    QVERIFY(!RecoveryFile(m_home->home()).exists());
    QVERIFY(!window->document().isModified());
    QCOMPARE(window->CurrentStage(), 0);
    window.reset();
    startWindow();  // nothing more to offer
    QCOMPARE(m_prompt->questions.size(), 1);
}

// Closing the window, the user answers the save question: nothing is kept
// for the next start, whatever the answer.
void TestRecovery::normalCloseKeepsNothing()
{
    auto window = startWindow();
    window->document().setTitle(ChangedTitle);
    QTRY_VERIFY_WITH_TIMEOUT(RecoveryFile(m_home->home()).exists(), 5000);
    m_prompt->answers << PromptAnswer::No;  // do not save
    QVERIFY(window->close());
    QVERIFY(!RecoveryFile(m_home->home()).exists());
}

// Two copies on one home: the second offers nothing of the first's live
// changes, keeps its own apart, and its normal close leaves the first's;
// once the first is killed, the next start offers them.
void TestRecovery::aRunningCopysChangesAreLeftAlone()
{
    QVERIFY(startChild());
    QVERIFY(waitUntilKept());
    const RecoveryFile first(m_home->home());
    const QByteArray firstKept = ReadTestFile(first.documentFile());

    auto window = startWindow();
    QVERIFY(m_prompt->questions.isEmpty());
    QVERIFY(!window->document().isModified());
    window->document().setTitle("The second copy's page");
    const QString second = window->recovery().file().documentFile();
    QVERIFY(second != first.documentFile());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(second), 5000);
    QCOMPARE(ReadTestFile(first.documentFile()), firstKept);
    m_prompt->answers << PromptAnswer::No;  // do not save
    QVERIFY(window->close());
    window.reset();
    QCOMPARE(m_prompt->questions.size(), 1);  // only whether to save
    QVERIFY(!QFile::exists(second));
    QCOMPARE(ReadTestFile(first.documentFile()), firstKept);

    QVERIFY(stopChild(SIGKILL));
    m_prompt->answers << PromptAnswer::Yes;
    window = startWindow();
    QCOMPARE(m_prompt->questions.size(), 2);
    QCOMPARE(window->document().title(), ChangedTitle);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestRecovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
