// The server wizard adding a Git host's pages as a user does: the protocol
// box, the repository's address, and on the advanced page the branch and
// the key file, stored as the server's. With VELMORA_SCREENSHOTS set to a
// folder, the details page is saved there as wizard-git-address.png and the
// advanced page as wizard-git.png.
#include "base/settingsstore.h"
#include "publish/serverstore.h"
#include "publish/ui/gitdetailspage.h"
#include "publish/ui/serverwizard.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace velmora;

// Each test gets a fresh temporary home, scripted prompt and shown wizard from init, and cleanup
// destroys them in the reverse order, wizard first.
class TestGitDetailsPage : public QObject
{
    Q_OBJECT

private:
    // Searches the whole widget tree under the wizard by object name, so the result is null when
    // no child has that name or it is not a T.
    template <class T> T *child(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    // Clicks as a user would, so a button that is missing, hidden or disabled fails the test with
    // its own name as the message instead of being pressed anyway.
    void click(const char *name)
    {
        auto *button = child<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        // The click lands 8 pixels in from the left edge at half the height, inside the button's
        // face whatever its width.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Replaces the box's whole text: select all and then Delete clear anything already in it, so
    // the typed keys are not appended to old text.
    void type(const char *name, const QString &text)
    {
        auto *edit = child<QLineEdit>(name);
        QVERIFY2(edit && edit->isVisible() && edit->isEnabled(), name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<TfrmServerWizard> m_wizard;
    // Left default-constructed, so the wizard opens with no servers and the saved list afterwards
    // holds only the one added here.
    ServerList m_servers;

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_wizard = std::make_unique<TfrmServerWizard>(m_servers, ISPList(), SettingsStore::shared());
        m_wizard->show();
        // Mouse clicks and key presses need the window on screen, so the test waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
    }
    void cleanup()
    {
        m_wizard.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void addsAGitHostsPages()
    {
        // Two Next clicks on the opening pages reach Tab2, which the next line checks.
        click("NextButt");
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
        type("txtName", "Family Pages");
        auto *protocol = child<QComboBox>("cmbProtocol");
        protocol->setFocus();
        QTest::keyClick(protocol, Qt::Key_End);
        type("txtAddress", "ssh://git@git.example.org/family/site.git");
        type("txtPassword", "key passphrase");
        QCOMPARE(m_wizard->currentServer().Address, QString("git+ssh://git@git.example.org/family/site.git"));
        // An unset or empty variable skips both pictures.
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (!shots.isEmpty())
            QVERIFY(m_wizard->grab().save(shots + "/wizard-git-address.png"));

        // No login is asked for: the address names the user.
        click("butAdvanced");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab3);
        QVERIFY(child<GitDetailsPage>("grpGit")->isVisible());
        // The directory box is hidden for this kind, and the directory box below is expected to be
        // empty.
        QVERIFY(!child<QCheckBox>("chkDir")->isVisible());
        // The pages stand at the top of the branch unless the user says otherwise.
        QCOMPARE(child<QLineEdit>("txtDirectory")->text(), QString());
        type("txtBranch", "pages");
        type("txtKeyFile", "/home/me/.ssh/id_ed25519");
        type("txtURL", "https://family.example.org/");
        if (!shots.isEmpty())
            QVERIFY(m_wizard->grab().save(shots + "/wizard-git.png"));

        // One Yes is queued for the question the wizard asks on Finish.
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        click("FinishButt");
        QVERIFY(m_wizard->saved());
        const ServerList stored = LoadServerList(SettingsStore::shared());
        QCOMPARE(stored.size(), 1);
        const tWWWServerType1 &server = stored.first();
        QCOMPARE(server.Address, QString("git+ssh://git@git.example.org/family/site.git"));
        QCOMPARE(server.Branch, QString("pages"));
        QCOMPARE(server.KeyFile, QString("/home/me/.ssh/id_ed25519"));
        QCOMPARE(server.Directory, QString());
        QCOMPARE(server.URL, QString("https://family.example.org/"));
        QCOMPARE(server.Password, QString("key passphrase"));
        // The passphrase comes back from LoadServerList, but its text does not appear in the
        // settings file itself.
        QVERIFY(!test::ReadTestFile(m_home->settingsFile()).contains("key passphrase"));
    }

    // With an ordinary address and a login, the advanced page shows the directory box and no Git
    // group.
    void otherKindsShowNoGitDetails()
    {
        click("NextButt");
        click("NextButt");
        type("txtName", "Plain");
        type("txtAddress", "ftp.example.com");
        // type() fails if the login box is hidden, so this also checks that it is shown for this
        // kind.
        type("txtLogin", "me");
        click("butAdvanced");
        QVERIFY(!child<GitDetailsPage>("grpGit")->isVisible());
        QVERIFY(child<QCheckBox>("chkDir")->isVisible());
    }
};

QTEST_MAIN(TestGitDetailsPage)
#include "tst_gitdetailspage.moc"
