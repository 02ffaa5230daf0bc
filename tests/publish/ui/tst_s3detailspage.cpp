// The server wizard's details for object storage, driven as a user drives
// them: the storage kind chosen in the protocol box renames the rows it
// shares with FTP and shows the endpoint and region; what is typed is
// stored as an s3:// server; an existing one shows its own values.
//
// With VELMORA_SCREENSHOTS=DIR set, the filled-in page is written to
// DIR/wizard-s3.png.
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/serverstore.h"
#include "publish/ui/serverwizard.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace velmora;

// init stores one existing storage server before the wizard is built, so every test starts with a
// one-entry list.
class TestS3DetailsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<TfrmServerWizard> m_wizard;
    ServerList m_servers;

    // Returns null when no child under the wizard has that name and type.
    template <class T> T *child(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    void click(const char *name)
    {
        auto *button = child<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        // The click lands 8 pixels from the left at half the height, well inside the button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Selecting all and pressing Delete empties the box first, so the text replaces any value
    // already shown, such as an existing server's region.
    void type(const char *name, const QString &text)
    {
        auto *edit = child<QLineEdit>(name);
        QVERIFY2(edit && edit->isVisible() && edit->isEnabled(), name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The protocol box's choice, by the keyboard.
    void chooseProtocol(int text)
    {
        auto *combo = child<QComboBox>("cmbProtocol");
        const int index = combo->findText(LoadStr(text));
        // Fails when no entry in the box shows that text.
        QVERIFY(index >= 0);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), index);
    }
    QString labelText(const char *name) const { return child<QLabel>(name)->text(); }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        SettingsStore::shared().openAppSubKey(QString(), true);
        tWWWServerType1 existing;
        existing.Name = "Pictures bucket";
        existing.Address = "s3://family-pictures/site";
        existing.Endpoint = "https://storage.example";
        existing.Region = "eu-west-3";
        existing.UserName = "AKIAEXISTING";
        existing.Password = "old secret";
        QVERIFY(SaveServerList(SettingsStore::shared(), {existing}).Saved);
        // Loaded back so the wizard gets the stored form of the server, and the list size after
        // Finish becomes 2.
        m_servers = LoadServerList(SettingsStore::shared());
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_wizard = std::make_unique<TfrmServerWizard>(m_servers, ISPList(), SettingsStore::shared());
        m_wizard->show();
        m_wizard->activateWindow();
        // The key presses in chooseProtocol and the Tab checks need the wizard to be the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
    }
    void cleanup()
    {
        m_wizard.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void addsAStorageServer()
    {
        click("NextButt");
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
        // Before a protocol is chosen, the storage page is hidden.
        QVERIFY(!child<QWidget>("S3DetailsPage")->isVisible());

        type("txtName", "Family bucket");
        chooseProtocol(11714);
        QVERIFY(child<QWidget>("S3DetailsPage")->isVisible());
        // After the choice, the server, login and password labels show strings 11715, 11716 and
        // 11717.
        QCOMPARE(labelText("lblServer"), LoadStr(11715));
        QCOMPARE(labelText("lblLogin"), LoadStr(11716));
        QCOMPARE(labelText("lblPassword"), LoadStr(11717));
        type("txtAddress", "my-site/pages");
        type("txtEndpoint", "https://s3.eu-central-1.amazonaws.com");
        type("txtRegion", "eu-central-1");
        type("txtLogin", "AKIAFAMILY");
        type("txtPassword", "the secret key");
        // The keyboard goes from the bucket through the storage's own boxes to the key.
        child<QLineEdit>("txtAddress")->setFocus();
        // Tab order runs address, endpoint, region, login, so two Tabs from the endpoint pass the
        // region and land on the login.
        QTest::keyClick(m_wizard.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), "txtEndpoint");
        QTest::keyClick(m_wizard.get(), Qt::Key_Tab);
        QTest::keyClick(m_wizard.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), "txtLogin");

        if (const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS"); !folder.isEmpty()) {
            // Focus is moved to the endpoint before the picture so the page looks as it does while
            // being filled in.
            child<QLineEdit>("txtEndpoint")->setFocus();
            QApplication::processEvents();  // the page laid out anew, as the user sees it
            QVERIFY(m_wizard->grab().save(folder + "/wizard-s3.png"));
        }

        // One Yes is queued for the question asked on Finish.
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        click("FinishButt");
        QVERIFY(m_wizard->saved());
        const ServerList stored = LoadServerList(SettingsStore::shared());
        QCOMPARE(stored.size(), 2);
        // The existing server stays first, and the added one is last.
        const tWWWServerType1 &added = stored.last();
        QCOMPARE(added.Address, "s3://my-site/pages");
        QCOMPARE(added.Endpoint, "https://s3.eu-central-1.amazonaws.com");
        QCOMPARE(added.Region, "eu-central-1");
        QCOMPARE(added.UserName, "AKIAFAMILY");
        QCOMPARE(added.Password, "the secret key");
        // The folder is in the address; the web address is made from the
        // region when it is wanted.
        QCOMPARE(added.Directory, QString());
        QCOMPARE(added.URL, QString());
    }

    // Keeps the label texts shown first, switches to the storage choice and then to the choice for
    // string 9634, and expects the first texts back with the storage page hidden again.
    void labelsComeBackWithFtp()
    {
        click("NextButt");
        click("NextButt");
        const QString server = labelText("lblServer");
        const QString login = labelText("lblLogin");
        chooseProtocol(11714);
        QCOMPARE(labelText("lblLogin"), LoadStr(11716));
        chooseProtocol(9634);
        QVERIFY(!child<QWidget>("S3DetailsPage")->isVisible());
        QCOMPARE(labelText("lblServer"), server);
        QCOMPARE(labelText("lblLogin"), login);
    }

    void existingServerShowsItsOwn()
    {
        // The second radio button and the first row, the only stored server, open the existing
        // server for editing.
        click("RadioButton2");
        click("NextButt");
        auto *servers = child<QListWidget>("lstServers");
        servers->setCurrentRow(0);
        click("NextButt");
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
        QVERIFY(child<QWidget>("S3DetailsPage")->isVisible());
        QCOMPARE(child<QLineEdit>("txtAddress")->text(), "family-pictures/site");
        QCOMPARE(child<QLineEdit>("txtEndpoint")->text(), "https://storage.example");
        QCOMPARE(child<QLineEdit>("txtRegion")->text(), "eu-west-3");
        QCOMPARE(child<QLineEdit>("txtPassword")->text(), QString());  // never the stored secret

        // Only the region is changed. The password box was left empty, and the stored secret is
        // expected to stay as it was.
        type("txtRegion", "eu-west-1");
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        click("FinishButt");
        const ServerList stored = LoadServerList(SettingsStore::shared());
        QCOMPARE(stored.first().Region, "eu-west-1");
        QCOMPARE(stored.first().Endpoint, "https://storage.example");
        QCOMPARE(stored.first().Password, "old secret");
    }
};

QTEST_MAIN(TestS3DetailsPage)
#include "tst_s3detailspage.moc"
