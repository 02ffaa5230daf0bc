// The link to the professional editor: the stand-in editor answers
// GetAppPath with its folder and ends cleanly on SIGTERM; an editor that is
// not there, answers nonsense or runs as another user gives no folder.
#include "html/proeditorlink.h"
#include "support/standineditor.h"
#include "support/testsupport.h"

#include <memory>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace velmora;

class TestProEditorLink : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::PrivateRuntimeFolder> m_runtime;

    // A peer of the test's own on the link (tests/support/editorlinkpeer.py).
    bool startPeer(QProcess &peer, const QString &answer, const QStringList &more = {})
    {
        peer.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/editorlinkpeer.py"),
                               ProEditorSocketPath(), answer}
                       + more);
        return peer.waitForReadyRead(10000) && peer.readAllStandardOutput().contains("ready");
    }

private slots:
    void init() { m_runtime = std::make_unique<test::PrivateRuntimeFolder>(); }
    void cleanup() { m_runtime.reset(); }

    void standinAnswersWithItsFolderUntilTerminated()
    {
        QTemporaryDir folder;
        test::StandinEditor editor(folder.path());
        QVERIFY2(editor.start(), qPrintable(editor.errorString()));
        QVERIFY(ProEditorSocketPath().startsWith(m_runtime->path() + u'/'));

        // Asked again and again, as the hand-off does.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ProEditorLink().GetAppPath(), QDir::cleanPath(folder.path()));

        // A second editor does not take the link over.
        QTemporaryDir other;
        test::StandinEditor second(other.path());
        QVERIFY(!second.start());
        QCOMPARE(second.process().state(), QProcess::NotRunning);
        QCOMPARE(second.process().exitCode(), 1);
        QCOMPARE(ProEditorLink().GetAppPath(), QDir::cleanPath(folder.path()));

        QVERIFY(editor.stop());
        QVERIFY(!QFileInfo::exists(ProEditorSocketPath()));
        QString error;
        QCOMPARE(ProEditorLink().GetAppPath(&error), QString());
        QVERIFY(!error.isEmpty());
    }

    void answersThatAreNoFolderAreRefused_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("relative") << "editor/folder";
        QTest::newRow("empty") << "";
    }
    void answersThatAreNoFolderAreRefused()
    {
        QFETCH(QString, answer);
        QProcess peer;
        QVERIFY(startPeer(peer, answer));
        QString error;
        QCOMPARE(ProEditorLink().GetAppPath(&error), QString());
        QVERIFY2(error.contains(QStringLiteral("not the full path of a folder")), qPrintable(error));
        peer.kill();
        peer.waitForFinished(5000);
    }

    void peerOfAnotherUserIsNotTrusted()
    {
        if (geteuid() != 0)
            QSKIP("only root can start a peer that runs as another user");
        // It makes the socket as root, in this user's folder, and then
        // becomes nobody before it listens.
        QProcess peer;
        QVERIFY(startPeer(peer, QStringLiteral("/tmp"), {QStringLiteral("65534")}));
        QString error;
        QCOMPARE(ProEditorLink().GetAppPath(&error), QString());
        QVERIFY2(error.contains(QStringLiteral("does not run as you")), qPrintable(error));
        peer.kill();
        peer.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestProEditorLink)
#include "tst_proeditorlink.moc"
