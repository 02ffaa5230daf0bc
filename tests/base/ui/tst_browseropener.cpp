// Handing addresses to the browser through the Launcher seam, with the
// user told when nothing could be opened.
#include "base/pathhelpers.h"
#include "base/ui/browseropener.h"
#include "support/standins/recordinglauncher.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;

class TestBrowserOpener : public QObject
{
    Q_OBJECT

private slots:
    void openAddressHandsOverARefreshPage();
    void refusedOrFailedOpeningTellsTheUser_data();
    void refusedOrFailedOpeningTellsTheUser();
};

// OpenAddress does not hand the address itself to the launcher. It hands over one local page,
// PreviewLinkFile(), whose meta refresh with a delay of 0 sends the browser on to the address. On
// success nothing is asked of the user.
void TestBrowserOpener::openAddressHandsOverARefreshPage()
{
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    QVERIFY(OpenAddress(QStringLiteral("http://www.example.com/me/"), nullptr));
    QCOMPARE(launcher.openedFiles, QStringList{PreviewLinkFile()});
    const QByteArray page = test::ReadTestFile(PreviewLinkFile());
    // The written page uses CR LF line ends and ends with a blank line after the closing tag.
    QVERIFY(page.contains("content=\"0; URL=http://www.example.com/me/\">\r\n"));
    QVERIFY(page.endsWith("</html>\r\n\r\n"));
    QVERIFY(prompt.questions.isEmpty());
}

// A missing browser still gets the one file handed over, and fails there. Script and file
// addresses are refused before any file reaches a working launcher.
void TestBrowserOpener::refusedOrFailedOpeningTellsTheUser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("launcherWorks");
    QTest::addColumn<int>("opened");
    QTest::newRow("no browser") << "http://www.example.com/" << false << 1;
    QTest::newRow("script address") << "javascript:alert(1)" << true << 0;
    QTest::newRow("local file") << "file:///etc/passwd" << true << 0;
}

void TestBrowserOpener::refusedOrFailedOpeningTellsTheUser()
{
    QFETCH(QString, address);
    QFETCH(bool, launcherWorks);
    QFETCH(int, opened);
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
    launcher.succeeds = launcherWorks;
    QVERIFY(!OpenAddress(address, nullptr));
    QCOMPARE(launcher.openedFiles.size(), opened);
    // Refusal and failure give the user the same single message.
    QCOMPARE(
        prompt.questionTexts(),
        QStringList{QStringLiteral("There has been an error previewing this site with your Web Browser.")});
}

QTEST_MAIN(TestBrowserOpener)
#include "tst_browseropener.moc"
