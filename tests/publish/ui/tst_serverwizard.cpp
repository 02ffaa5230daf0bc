// The server wizard driven as a user drives it: its pages and buttons by
// mode, servers added with "Common" and from presets (the free host and a
// kind of hosting among them), the advanced details, the protocol box and
// the connection test, changing, deleting and moving servers, passwords
// that are never shown, and when the settings file is (not) written.
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"
#include "publish/ui/serverwizard.h"
#include "support/ftpserverfixture.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;

namespace {

tWWWServerType1 server(const QString &name, const QString &address, const QString &login = QString(),
                       const QString &password = QString(), const QString &isp = QString())
{
    tWWWServerType1 s;
    s.Name = name;
    s.Address = address;
    s.Directory = QStringLiteral("www");
    s.UserName = login;
    s.Password = password;
    s.URL = QStringLiteral("http://") + address + u'/';
    s.ISP = isp;
    return s;
}

// Builds one provider entry for the provider box. Login decides whether the login and password
// boxes are enabled. CreateDir comes back as the inverse of FlatDir on a saved server: "Members"
// (true) saves FlatDir false, and "Open Drop" (false) saves FlatDir true. Placeholders in the URL
// such as %LOGIN% are filled in when the server is saved.
ISPDetails preset(const QString &name, const QString &address, const QString &directory, const QString &url,
                  bool login, bool createDir)
{
    ISPDetails p;
    p.Name = name;
    p.Address = address;
    p.Directory = directory;
    p.URL = url;
    p.Login = login;
    p.CreateDir = createDir;
    return p;
}

// The providers after "Common", in this order.
ISPList presets()
{
    // The order is relied on throughout. The provider box holds string 629 at index 0 and these
    // four at indexes 1 to 4, so 209 expects five items, 211 expects "Open Drop" at 3, and
    // chooseProvider presses Down once per index. The "Shared hosting" address is a scheme with no
    // host. The hosting test expects that scheme to pick the protocol and the address box to open
    // empty.
    return {preset("GeoCities", "ftp.geo.example", "geo_root",
                   "http://geo.example/%Neighbourhood%/%GEONUMBER%/%login%", true, false),
            preset("Members", "ftp.members.example", "public_html", "http://members.example/~%LOGIN%/", true,
                   true),
            preset("Open Drop", "drop.example", "incoming", "http://drop.example/in/", false, false),
            // A kind of hosting: the user names the server.
            preset("Shared hosting", "ftpes://", "public_html", "http://%host%/", true, true)};
}

}  // namespace

// Each test slot starts from the same state, built by init: a fresh temporary home, three stored
// servers, a prompt recorder and an open wizard. The wizard is driven only through clicks and keys
// on its named child widgets, and the results are checked both in the widgets and in what the
// settings store reads back.
class TestServerWizard : public QObject
{
    Q_OBJECT

private:
    // The temporary home holding the settings file. Tests compare that file's bytes before and
    // after, so any write shows up as a difference.
    std::unique_ptr<test::TempHome> m_home;
    // Records every question the wizard asks (text, caption, buttons, kind) and answers them in
    // order from its answers queue. A test must queue an answer before the click that leads to the
    // question.
    std::unique_ptr<ScriptedPrompt> m_prompt;
    // The wizard under test. It is replaced or reset before a new one is opened, so only one
    // wizard is live at a time.
    std::unique_ptr<TfrmServerWizard> m_wizard;
    // After a successful save this list is expected to equal stored(). After Cancel, No or a
    // failed write it must compare equal to its earlier copy.
    ServerList m_servers;  // the caller's list, which a save replaces

    // Looks a child up by objectName and type. It returns null when no child of that type carries
    // the name.
    template <class T> T *child(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *box(const char *name) const { return child<QLineEdit>(name); }
    QListWidget *list() const { return child<QListWidget>("lstServers"); }
    // isVisible is false for widgets on a page that is not current, because a parent is hidden, so
    // this also tells which page a control sits on.
    bool shown(const char *name) const { return child<QWidget>(name)->isVisible(); }
    bool enabled(const char *name) const { return child<QWidget>(name)->isEnabled(); }
    // The raw file bytes. They are used to prove a file untouched and to prove a typed password
    // does not appear in it as plain text.
    QByteArray settingsBytes() const { return test::ReadTestFile(m_home->settingsFile()); }
    // Reads the list back through the same store the wizard writes to, so passwords come back
    // decoded where the key allows it.
    ServerList stored() const { return LoadServerList(SettingsStore::shared()); }

    // The wizard gets the caller's list, the four presets and the shared store. Waiting for the
    // window to become active matters because key clicks go to the focused widget. A failing
    // QVERIFY here only leaves this helper, and the test is marked failed.
    void openWizard()
    {
        m_wizard = std::make_unique<TfrmServerWizard>(m_servers, presets(), SettingsStore::shared());
        m_wizard->show();
        m_wizard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
    }
    // Refuses to click a button a user could not press, hidden or disabled, so no test passes
    // through an unreachable control.
    void click(const char *name)
    {
        auto *button = child<QAbstractButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        // Near the left edge: a radio button answers only on its circle and text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Clears the box with select-all and Delete, then types key by key, so the wizard sees the
    // same edit signals a user produces. With empty text the box is simply left empty, which is
    // how tests clear a field.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = box(name);
        QVERIFY2(edit->isVisible() && edit->isEnabled() && !edit->isReadOnly(), name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Picks a provider with the keyboard, as a user does.
    void chooseProvider(const QString &name)
    {
        auto *combo = child<QComboBox>("cmbServerType");
        const int index = combo->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), index);
    }
    // Clicks the centre of the row's rectangle in the viewport, so the selection changes as it
    // would for a user. The row must exist in the list.
    void selectRow(int row)
    {
        QListWidget *servers = list();
        QTest::mouseClick(servers->viewport(), Qt::LeftButton, {},
                          servers->visualItemRect(servers->item(row)).center());
    }
    // Returns -1 when nothing is selected, which the delete test relies on after a row is removed.
    int selectedRow() const
    {
        const QList<QListWidgetItem *> items = list()->selectedItems();
        return items.isEmpty() ? -1 : list()->row(items.first());
    }
    // From the start page to the details page of a new server.
    void addWith(const QString &provider)
    {
        click("NextButt");
        chooseProvider(provider);
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
    }
    // From the start page to the details page of the server in `row`.
    void modifyServer(int row)
    {
        click("RadioButton2");
        click("NextButt");
        selectRow(row);
        click("NextButt");
        click("NextButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
    }
    // The Yes is queued before Finish because the save question is asked during the click. The
    // wizard must then be hidden and report a save.
    void finishAndSave()
    {
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        click("FinishButt");
        QVERIFY(!m_wizard->isVisible());
        QVERIFY(m_wizard->saved());
    }
    // Returns a pointer to the first entry with that name in the list passed in, or null when
    // there is none.
    const tWWWServerType1 *find(const ServerList &servers, const QString &name) const
    {
        for (const tWWWServerType1 &s : servers)
            if (s.Name == name)
                return &s;
        return nullptr;
    }

private slots:
    // Runs before every test slot. The app sub key is opened with creation allowed, then three
    // servers are saved: "Home" and "Shop" with passwords, and "Club" tied to "Members" with no
    // password. The list is read back so m_servers holds what the store holds, including any
    // decoded state.
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        SettingsStore::shared().openAppSubKey(QString(), true);
        QVERIFY(
            SaveServerList(SettingsStore::shared(), {server("Home", "ftp.home.example", "ann", "home pw"),
                                                     server("Club", "ftp.club.example", "bob", "", "Members"),
                                                     server("Shop", "ftp.shop.example", "cy", "shop pw")})
                .Saved);
        m_servers = stored();
        QCOMPARE(m_servers.size(), 3);
        m_prompt = std::make_unique<ScriptedPrompt>();
        openWizard();
    }
    // Tears down in reverse of init: the wizard first, then the prompt recorder, then the
    // temporary home.
    void cleanup()
    {
        m_wizard.reset();
        m_prompt.reset();
        m_home.reset();
    }

    // Checks the starting state. The title, the third radio's text and the first label are
    // compared with string ids, the provider box lists "Common" plus the presets, the server list
    // shows the three stored names in order, and nothing counts as changed yet.
    void opensOnTheStartPageWithAddChosen()
    {
        QCOMPARE(m_wizard->windowTitle(), LoadStr(699));
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab1);
        QCOMPARE(m_wizard->wizardMode(), TfrmServerWizard::Mode::Add);
        QVERIFY(child<QAbstractButton>("RadioButton1")->isChecked());
        QCOMPARE(child<QAbstractButton>("RadioButton3")->text(), LoadStr(605));
        QCOMPARE(child<QLabel>("lbl1")->text(), LoadStr(600));
        QVERIFY(!enabled("BackButt"));
        QVERIFY(shown("NextButt"));
        QVERIFY(!shown("FinishButt"));
        auto *providers = child<QComboBox>("cmbServerType");
        QCOMPARE(providers->count(), 5);
        QCOMPARE(providers->itemText(0), LoadStr(629));
        QCOMPARE(providers->itemText(3), QStringLiteral("Open Drop"));
        QCOMPARE(list()->count(), 3);
        QCOMPARE(list()->item(1)->text(), QStringLiteral("Club"));
        QCOMPARE(child<QCheckBox>("chkDir")->text(), QStringLiteral("Don't create directories."));
        QVERIFY(!m_wizard->listChanged());
    }

    // Each row gives a mode's radio, the page the first Next should reach, whether Finish replaces
    // Next there, which of the four list-page labels show, and whether the delete button shows.
    // Only delete mode finishes straight from the list page.
    void nextAndBackFollowTheMode_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("deleteButton");
        QTest::newRow("add") << "RadioButton1" << int(TfrmServerWizard::TabISP) << false << QStringList()
                             << false;
        QTest::newRow("modify") << "RadioButton2" << int(TfrmServerWizard::Tab4) << false
                                << QStringList{"lblModDesc"} << false;  // the instruction once
        QTest::newRow("delete") << "RadioButton3" << int(TfrmServerWizard::Tab4) << true
                                << QStringList{"lblDelDesc", "lblDelete"} << true;
    }
    // After checking the first page of each mode, Back must return to the start page with Back
    // disabled and Next showing again.
    void nextAndBackFollowTheMode()
    {
        QFETCH(QString, radio);
        QFETCH(int, page);
        QFETCH(bool, finish);
        QFETCH(QStringList, labels);
        QFETCH(bool, deleteButton);
        click(qPrintable(radio));
        click("NextButt");
        QCOMPARE(int(m_wizard->currentPage()), page);
        QVERIFY(enabled("BackButt"));
        QCOMPARE(shown("FinishButt"), finish);
        QCOMPARE(shown("NextButt"), !finish);
        // All four labels are checked both ways: each shows exactly when its name is in the row's
        // list, so modify shows only lblModDesc.
        if (page == TfrmServerWizard::Tab4) {
            for (const char *label : {"lblModDesc", "lblModify", "lblDelDesc", "lblDelete"})
                QCOMPARE(shown(label), labels.contains(QLatin1String(label)));
            QCOMPARE(shown("butDelete"), deleteButton);
            // Focus goes to the server list on the list page and to the provider box on the
            // provider page.
            QCOMPARE(QApplication::focusWidget(), list());
        } else {
            QCOMPARE(QApplication::focusWidget(), child<QWidget>("cmbServerType"));
        }
        click("BackButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab1);
        QVERIFY(!enabled("BackButt"));
        QVERIFY(shown("NextButt"));
        QVERIFY(!shown("FinishButt"));
    }

    // Finish stays offered on both details pages. Back from the advanced page lands on the basic
    // details with focus back in the name box, and two more Backs reach the provider page and then
    // the start page.
    void theDetailsPagesGoBackAndForth()
    {
        addWith(LoadStr(629));
        QVERIFY(shown("FinishButt"));
        QCOMPARE(QApplication::focusWidget(), box("txtName"));
        // Name, address and login are filled first because the advanced button refuses to leave
        // when any of them is empty (see 638).
        type("txtName", "Mine");
        type("txtAddress", "ftp.mine.example");
        type("txtLogin", "me");
        click("butAdvanced");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab3);
        QVERIFY(shown("FinishButt"));
        click("BackButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
        QVERIFY(shown("FinishButt"));
        QCOMPARE(QApplication::focusWidget(), box("txtName"));
        click("BackButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::TabISP);
        QVERIFY(shown("NextButt"));
        click("BackButt");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab1);
    }

    void commonServerWithLoginJo()
    {
        addWith(LoadStr(629));
        QCOMPARE(box("txtDirectory")->text(), QStringLiteral("public_html"));
        type("txtName", "Jo's Pages");
        type("txtAddress", "ftp.isp.example");
        type("txtLogin", "jo");
        type("txtPassword", "open sesame");
        QCOMPARE(box("txtPassword")->echoMode(), QLineEdit::Password);
        finishAndSave();
        QCOMPARE(m_prompt->questions.size(), 1);
        QCOMPARE(m_prompt->questions.first().text, LoadStr(618));
        QCOMPARE(m_prompt->questions.first().caption, LoadStr(619));
        QCOMPARE(m_prompt->questions.first().buttons, PromptButtons::YesNoCancel);

        const ServerList saved = stored();
        QCOMPARE(saved.size(), 4);
        const tWWWServerType1 &jo = saved.last();
        QCOMPARE(jo.Name, QStringLiteral("Jo's Pages"));
        QCOMPARE(jo.Directory, QStringLiteral("public_html"));
        QVERIFY(!jo.FlatDir);
        QCOMPARE(jo.URL, QStringLiteral("http://ftp.isp.example/~jo/"));
        QCOMPARE(jo.ISP, QString());
        QCOMPARE(jo.Password, QStringLiteral("open sesame"));
        // The password is stored, as the read-back shows, yet its typed text is nowhere in the
        // file.
        QVERIFY(!settingsBytes().contains("open sesame"));
        // The caller's list is the saved one, the new server to be selected.
        QCOMPARE(m_servers, saved);
        // The new server was appended as the fourth entry, so index 3 is the one to select.
        QCOMPARE(m_wizard->serverToSelect(), 3);
        // The other servers keep their passwords.
        QCOMPARE(find(saved, "Home")->Password, QStringLiteral("home pw"));
    }

    // The protocol chosen beside the address is stored as its scheme; the
    // note on plain FTP shows with plain FTP only.
    void theChosenProtocolPrefixesTheAddress_data()
    {
        // protocol holds the string id of the protocol's entry. The entry is found by that text,
        // so the row does not depend on its position.
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain FTP") << 9633 << "ftp.isp.example"
                                   << "ftp.isp.example";
        QTest::newRow("FTP with TLS") << 9634 << "ftp.isp.example:2121"
                                      << "ftpes://ftp.isp.example:2121";
        QTest::newRow("SFTP") << 9635 << "files.isp.example"
                              << "sftp://files.isp.example";
        QTest::newRow("folder") << 9636 << "/media/stick/site"
                                << "file:///media/stick/site";
        // An address typed with its own scheme is stored as typed, even with another protocol
        // chosen in the box.
        QTest::newRow("typed with its scheme") << 9635 << "ftps://ftp.isp.example"
                                               << "ftps://ftp.isp.example";
    }
    void theChosenProtocolPrefixesTheAddress()
    {
        QFETCH(int, protocol);
        QFETCH(QString, typed);
        QFETCH(QString, address);
        addWith(LoadStr(629));
        type("txtName", "Jo's Pages");
        type("txtAddress", typed);
        auto *combo = child<QComboBox>("cmbProtocol");
        // The same Home-then-Down walk as chooseProvider, applied to the protocol box.
        const int index = combo->findText(LoadStr(protocol));
        QVERIFY(index >= 0);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), index);
        // The plain FTP note shows only for the plain FTP row (9633), while the general hint shows
        // for every protocol.
        QCOMPARE(shown("lblPlainFtpNote"), protocol == 9633);
        QVERIFY(shown("lblProtocolHint"));
        type("txtLogin", "jo");
        finishAndSave();
        QCOMPARE(stored().last().Address, address);
    }

    // A stored server shows its protocol chosen and its address without
    // the scheme; saved again, the address is as it was.
    void aStoredServerOpensWithItsProtocol_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("shownAddress");
        QTest::newRow("SFTP") << "sftp://files.example:2222" << 9635 << "files.example:2222";
        // An upper-case scheme is still recognised, and since the address is saved back unchanged
        // it keeps its original case.
        QTest::newRow("FTP with TLS") << "FTPES://ftp.example" << 9634 << "ftp.example";
        QTest::newRow("folder") << "file:///media/stick" << 9636 << "/media/stick";
        QTest::newRow("plain FTP") << "ftp.example:21" << 9633 << "ftp.example:21";
        // The box has no choice for TLS from the first byte: shown whole.
        QTest::newRow("implicit TLS") << "ftps://ftp.example" << 9634 << "ftps://ftp.example";
    }
    void aStoredServerOpensWithItsProtocol()
    {
        QFETCH(QString, address);
        QFETCH(int, protocol);
        QFETCH(QString, shownAddress);
        // The wizard is destroyed before row 2's address is rewritten and saved, and a new one is
        // opened, so the wizard reads the changed list.
        m_wizard.reset();
        m_servers[2].Address = address;
        QVERIFY(SaveServerList(SettingsStore::shared(), m_servers).Saved);
        openWizard();
        modifyServer(2);
        QCOMPARE(child<QComboBox>("cmbProtocol")->currentText(), LoadStr(protocol));
        QCOMPARE(box("txtAddress")->text(), shownAddress);
        QCOMPARE(shown("lblPlainFtpNote"), protocol == 9633);
        type("txtLogin", "dee");
        finishAndSave();
        // The address is saved back exactly as it was stored, scheme and port included, while the
        // login change goes through.
        QCOMPARE(stored().at(2).Address, address);
        QCOMPARE(stored().at(2).UserName, QStringLiteral("dee"));
    }

    void presetWithLoginPlaceholder()
    {
        addWith("Members");
        QCOMPARE(box("txtName")->text(), QStringLiteral("Members"));
        QCOMPARE(box("txtAddress")->text(), QStringLiteral("ftp.members.example"));
        QVERIFY(box("txtAddress")->isReadOnly());
        QVERIFY(enabled("txtLogin") && enabled("txtPassword"));
        QCOMPARE(child<QLabel>("lblLogin")->text(), LoadStr(609));
        type("txtName", "My Members Page");
        type("txtLogin", "ann");
        finishAndSave();
        const tWWWServerType1 *added = find(stored(), "My Members Page");
        QVERIFY(added);
        QCOMPARE(added->URL, QStringLiteral("http://members.example/~ann/"));
        QCOMPARE(added->Address, QStringLiteral("ftp.members.example"));
        QCOMPARE(added->ISP, QStringLiteral("Members"));
    }

    // Rows pair each preset with the folder it must save and the flat-directory flag derived from
    // its CreateDir. The free-host preset also saves as flat.
    void aPresetsFolderHoldsWithoutTheAdvancedPage_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("flat");
        QTest::newRow("creates directories") << "Members"
                                             << "public_html" << false;
        QTest::newRow("no directories") << "Open Drop"
                                        << "incoming" << true;
        QTest::newRow("free host") << "GeoCities"
                                   << "geo_root" << true;
    }
    // Only the name is typed and the advanced page is never opened. Finish still saves the
    // preset's folder and flag, even for presets whose login stays empty.
    void aPresetsFolderHoldsWithoutTheAdvancedPage()
    {
        QFETCH(QString, provider);
        QFETCH(QString, directory);
        QFETCH(bool, flat);
        addWith(provider);
        type("txtName", "Quick");
        finishAndSave();
        const tWWWServerType1 *added = find(stored(), "Quick");
        QVERIFY(added);
        QCOMPARE(added->Directory, directory);
        QCOMPARE(added->FlatDir, flat);
    }

    // With Login off, all four login and password controls are disabled but the name stays
    // editable. Going back and picking "Members" enables them again, so the state follows the
    // provider chosen last.
    void presetWithoutLoginSwitchesTheLoginBoxesOff()
    {
        addWith("Open Drop");
        for (const char *name : {"lblLogin", "txtLogin", "lblPassword", "txtPassword"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(enabled("txtName"));
        // Back to a provider that takes a login: on again.
        click("BackButt");
        chooseProvider("Members");
        click("NextButt");
        QVERIFY(enabled("txtLogin") && enabled("txtPassword"));
        click("BackButt");
        chooseProvider("Open Drop");
        click("NextButt");
        type("txtName", "Drop");
        // The empty login is no reason to refuse the advanced page.
        click("butAdvanced");
        // No question was asked, so the disabled, empty login did not stop the move to the
        // advanced page.
        QVERIFY(m_prompt->questions.isEmpty());
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab3);
        finishAndSave();
        const tWWWServerType1 *added = find(stored(), "Drop");
        QVERIFY(added);
        QCOMPARE(added->UserName, QString());
        QCOMPARE(added->Directory, QStringLiteral("incoming"));
        QVERIFY(added->FlatDir);
    }

    // Each row gives the folder, web address and flag the read-only advanced page must show. The
    // "Members" URL already has "kim" in place of %LOGIN%, while "Open Drop" has no placeholder
    // and stays as the preset gives it.
    void advancedOfAPreset_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("flat");
        QTest::newRow("creates directories") << "Members"
                                             << "public_html"
                                             << "http://members.example/~kim/" << false;
        QTest::newRow("no directories") << "Open Drop"
                                        << "incoming"
                                        << "http://drop.example/in/" << true;
    }
    // Opening the advanced page sets advancedVisited. For these presets the whole group is
    // disabled, and what was shown there is exactly what gets saved.
    void advancedOfAPreset()
    {
        QFETCH(QString, provider);
        QFETCH(QString, directory);
        QFETCH(QString, url);
        QFETCH(bool, flat);
        addWith(provider);
        type("txtName", "Kim");
        // The login is typed only where the preset enables it; "Open Drop" keeps its login box
        // disabled.
        if (enabled("txtLogin"))
            type("txtLogin", "kim");
        click("butAdvanced");
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab3);
        QVERIFY(m_wizard->advancedVisited());
        // Seen, not changed.
        for (const char *name : {"grpAdvanced", "txtDirectory", "txtURL"})
            QVERIFY2(!enabled(name), name);
        QCOMPARE(box("txtDirectory")->text(), directory);
        QCOMPARE(box("txtURL")->text(), url);
        QCOMPARE(child<QCheckBox>("chkDir")->isChecked(), flat);
        finishAndSave();
        const tWWWServerType1 *added = find(stored(), "Kim");
        QCOMPARE(added->Directory, directory);
        QCOMPARE(added->URL, url);
        QCOMPARE(added->FlatDir, flat);
    }

    void advancedOfCommonCanBeChanged()
    {
        addWith(LoadStr(629));
        type("txtName", "Own");
        type("txtAddress", "ftp.own.example");
        type("txtLogin", "me");
        click("butAdvanced");
        QVERIFY(enabled("txtDirectory") && enabled("txtURL") && enabled("chkDir"));
        QCOMPARE(box("txtURL")->text(), QStringLiteral("http://ftp.own.example/~me/"));
        QCOMPARE(box("txtDirectory")->text(), QStringLiteral("public_html"));
        type("txtDirectory", "htdocs/site");
        type("txtURL", "http://own.example/");
        // The check box starts unchecked for "Common" (see 302), so one toggle leads to FlatDir
        // true.
        child<QCheckBox>("chkDir")->click();
        finishAndSave();
        const tWWWServerType1 *added = find(stored(), "Own");
        QCOMPARE(added->Directory, QStringLiteral("htdocs/site"));
        // The address typed on the advanced page is kept, not built again.
        QCOMPARE(added->URL, QStringLiteral("http://own.example/"));
        QVERIFY(added->FlatDir);
    }

    // The two rows differ in whether the name is left as the provider filled it or replaced.
    void freeHostDetailsAreCompleted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("described as the provider") << "GeoCities";
        QTest::newRow("described otherwise") << "My Geo Page";
    }
    // The free-host preset relabels the login and password on the details page (623 and 624) and
    // the folder and URL on the advanced page (625 and 626). Those two boxes stay editable and the
    // check box starts checked. What is typed there is saved as ExtendedA and ExtendedB, not as
    // the directory and URL.
    void freeHostDetailsAreCompleted()
    {
        QFETCH(QString, name);
        addWith("GeoCities");
        QCOMPARE(box("txtName")->text(), QStringLiteral("GeoCities"));
        QCOMPARE(child<QLabel>("lblLogin")->text(), LoadStr(623));
        QCOMPARE(child<QLabel>("lblPassword")->text(), LoadStr(624));
        // When the row's name already matches the filled-in name, the box is left alone, so that
        // row saves the name the wizard filled in.
        if (name != box("txtName")->text())
            type("txtName", name);
        type("txtLogin", "member");
        type("txtPassword", "geo pw");
        click("butAdvanced");
        QCOMPARE(child<QLabel>("lblDir")->text(), LoadStr(625));
        QCOMPARE(child<QLabel>("lblURL")->text(), LoadStr(626));
        QVERIFY(enabled("txtDirectory") && enabled("txtURL"));
        QVERIFY(child<QCheckBox>("chkDir")->isChecked());
        type("txtDirectory", "SoHo/Studios");
        type("txtURL", "2564");
        finishAndSave();
        const tWWWServerType1 *added = find(stored(), name);
        QVERIFY(added);
        QCOMPARE(added->ExtendedA, QStringLiteral("SoHo/Studios"));
        QCOMPARE(added->ExtendedB, QStringLiteral("2564"));
        QCOMPARE(added->Directory, QStringLiteral("geo_root"));
        // %login% is not one of this provider's places.
        QCOMPARE(added->URL, QStringLiteral("http://geo.example/SoHo/Studios/2564/%login%"));
        QCOMPARE(added->UserName, QStringLiteral("member"));
        QCOMPARE(added->ISP, QStringLiteral("GeoCities"));
        QVERIFY(added->FlatDir);
    }

    // "Club" is stored with "ftp.club.example", but reopened under "Members" it shows the preset's
    // fixed address. Saving writes that address, with no entry added and the same index to select.
    void modifyWithAPresetReplacesTheAddress()
    {
        // "Club" was made from Members but has an address of its own.
        modifyServer(1);
        QCOMPARE(child<QComboBox>("cmbServerType")->currentText(), QStringLiteral("Members"));
        QCOMPARE(box("txtName")->text(), QStringLiteral("Club"));
        QCOMPARE(box("txtAddress")->text(), QStringLiteral("ftp.members.example"));
        QVERIFY(box("txtAddress")->isReadOnly());
        QCOMPARE(box("txtLogin")->text(), QStringLiteral("bob"));
        finishAndSave();
        const ServerList saved = stored();
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(1).Name, QStringLiteral("Club"));
        QCOMPARE(saved.at(1).Address, QStringLiteral("ftp.members.example"));
        QCOMPARE(m_wizard->serverToSelect(), 1);
    }

    // "Shop" has no provider, so its address is editable. The empty password box keeps the stored
    // password, and the stored "www" directory is not replaced by the "Common" default.
    void modifyChangesTheChosenServerItself()
    {
        modifyServer(2);
        QCOMPARE(box("txtAddress")->text(), QStringLiteral("ftp.shop.example"));
        QVERIFY(!box("txtAddress")->isReadOnly());
        type("txtName", "Corner Shop");
        type("txtLogin", "dee");
        finishAndSave();
        const ServerList saved = stored();
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(2).Name, QStringLiteral("Corner Shop"));
        QCOMPARE(saved.at(2).UserName, QStringLiteral("dee"));
        QCOMPARE(saved.at(2).Password, QStringLiteral("shop pw"));
        QCOMPARE(saved.at(2).Directory, QStringLiteral("www"));
        QCOMPARE(m_wizard->serverToSelect(), 2);
    }

    // Choosing row 0 in modify mode and then switching to Add must give an empty details page. The
    // save appends "Fresh" as the fourth entry and leaves row 0 equal to what it was.
    void modifyThenAddLeavesTheChosenServerAlone()
    {
        click("RadioButton2");
        click("NextButt");
        selectRow(0);
        click("BackButt");
        click("RadioButton1");
        addWith(LoadStr(629));
        QCOMPARE(box("txtName")->text(), QString());
        type("txtName", "Fresh");
        type("txtAddress", "ftp.fresh.example");
        finishAndSave();
        const ServerList saved = stored();
        QCOMPARE(saved.size(), 4);
        QCOMPARE(saved.at(0), m_servers.at(0));
        QCOMPARE(saved.at(0).Address, QStringLiteral("ftp.home.example"));
        QCOMPARE(saved.at(3).Name, QStringLiteral("Fresh"));
    }

    // Next on the list page with no row chosen asks one question, string 9505, and stays on the
    // list page.
    void modifyNeedsAChosenServer()
    {
        click("RadioButton2");
        click("NextButt");
        click("NextButt");
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(9505)});
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab4);
    }

    // Each row leaves one of name, address or login empty, or uses the name of another stored
    // server, and gives the single message expected and the box that should receive focus.
    void checkFieldsBeforeTheAdvancedPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << ""
                                 << "h"
                                 << "l" << LoadStr(620) << "txtName";
        QTest::newRow("no address") << "N"
                                    << ""
                                    << "l" << LoadStr(621) << "txtAddress";
        QTest::newRow("no login") << "N"
                                  << "h"
                                  << "" << LoadStr(622) << "txtLogin";
        QTest::newRow("a name in use") << "Shop"
                                       << "h"
                                       << "l" << LoadStr(9503).arg("Shop") << "txtName";
    }
    // The advanced button must ask exactly that one question, stay on the details page and put
    // focus on the box at fault.
    void checkFieldsBeforeTheAdvancedPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, login);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addWith(LoadStr(629));
        type("txtName", name);
        type("txtAddress", address);
        type("txtLogin", login);
        click("butAdvanced");
        QCOMPARE(m_prompt->questionTexts(), QStringList{message});
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(qPrintable(focus)));
    }

    // Finish checks the name only: empty, or held by another server. In modify mode on row 0
    // ("Home"), "Club" counts as in use because it belongs to row 1.
    void finishRefusesANameThatWouldBeLost_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("add without a name") << false << "" << LoadStr(620);
        QTest::newRow("add with a name in use") << false << "Home" << LoadStr(9503).arg("Home");
        QTest::newRow("modify to no name") << true << "" << LoadStr(620);
        QTest::newRow("modify to a name in use") << true << "Club" << LoadStr(9503).arg("Club");
    }
    // The address is typed and the login left empty, so only the name can cause the refusal. After
    // it the wizard stays open with focus on the name, the working list still has three entries,
    // and the file bytes are unchanged.
    void finishRefusesANameThatWouldBeLost()
    {
        QFETCH(bool, modify);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QByteArray before = settingsBytes();
        if (modify)
            modifyServer(0);
        else
            addWith(LoadStr(629));
        type("txtName", name);
        type("txtAddress", "ftp.x.example");
        click("FinishButt");
        QCOMPARE(m_prompt->questionTexts(), QStringList{message});
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(QApplication::focusWidget(), box("txtName"));
        QCOMPARE(m_wizard->workingList().size(), 3);
        QCOMPARE(settingsBytes(), before);
    }

    // Three ways to reach Finish with nothing to save: the delete page straight away, a server
    // opened for modify and left as it was, and an add that was backed out of after a name was
    // typed.
    void finishWithoutChangesWritesNothingAndAsksNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("delete page at once") << "delete";
        QTest::newRow("modify, looked at only") << "modify";
        QTest::newRow("an add abandoned") << "abandoned add";
    }
    // Finish then asks nothing, closes and reports no save. A name typed on an abandoned add
    // therefore does not count as a change.
    void finishWithoutChangesWritesNothingAndAsksNothing()
    {
        QFETCH(QString, how);
        const QByteArray before = settingsBytes();
        if (how == "modify") {
            modifyServer(0);
        } else {
            if (how == "abandoned add") {
                addWith(LoadStr(629));
                type("txtName", "Never");
                click("BackButt");
                click("BackButt");
            }
            click("RadioButton3");
            click("NextButt");
        }
        click("FinishButt");
        QVERIFY(m_prompt->questions.isEmpty());
        QVERIFY(!m_wizard->isVisible());
        QVERIFY(!m_wizard->saved());
        QCOMPARE(settingsBytes(), before);
    }

    // A Cancel answer keeps the wizard on the details page and leaves the working list at three
    // entries. The later Yes gives exactly four stored servers, so the server is added once and
    // not again.
    void cancelInTheSaveQuestionStaysAndAddsOnce()
    {
        addWith(LoadStr(629));
        type("txtName", "Once");
        type("txtAddress", "ftp.once.example");
        m_prompt->answers.enqueue(PromptAnswer::Cancel);
        click("FinishButt");
        QCOMPARE(m_prompt->questions.size(), 1);
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab2);
        QCOMPARE(m_wizard->workingList().size(), 3);
        finishAndSave();
        const ServerList saved = stored();
        QCOMPARE(saved.size(), 4);
        QCOMPARE(saved.last().Name, QStringLiteral("Once"));
    }

    // A No answer closes the wizard without a save, leaving both the file bytes and the caller's
    // list as they were.
    void noInTheSaveQuestionClosesWithoutSaving()
    {
        const QByteArray before = settingsBytes();
        const ServerList servers = m_servers;
        addWith(LoadStr(629));
        type("txtName", "Not kept");
        m_prompt->answers.enqueue(PromptAnswer::No);
        click("FinishButt");
        QVERIFY(!m_wizard->isVisible());
        QVERIFY(!m_wizard->saved());
        QCOMPARE(settingsBytes(), before);
        QCOMPARE(m_servers, servers);
    }

    // On the delete page, up on the first row and down on the last do nothing, and the list still
    // counts as unchanged. Moving "Shop" up twice gives Shop, Home, Club. After a move alone there
    // is no server to select, hence -1.
    void upAndDownMoveTheChosenServer()
    {
        click("RadioButton3");
        click("NextButt");
        // First up and last down do nothing.
        selectRow(0);
        click("spbUp");
        QCOMPARE(selectedRow(), 0);
        selectRow(2);
        click("spbDown");
        QCOMPARE(selectedRow(), 2);
        QVERIFY(!m_wizard->listChanged());
        QCOMPARE(m_wizard->workingList(), m_servers);

        click("spbUp");
        QCOMPARE(selectedRow(), 1);
        QCOMPARE(list()->item(1)->text(), QStringLiteral("Shop"));
        click("spbUp");
        QCOMPARE(selectedRow(), 0);
        QVERIFY(m_wizard->listChanged());
        finishAndSave();
        const ServerList saved = stored();
        QCOMPARE(saved.at(0).Name, QStringLiteral("Shop"));
        QCOMPARE(saved.at(1).Name, QStringLiteral("Home"));
        QCOMPARE(saved.at(2).Name, QStringLiteral("Club"));
        QCOMPARE(m_servers, saved);
        QCOMPARE(m_wizard->serverToSelect(), -1);
    }

    // Pressing delete with no row chosen removes nothing. Deleting a chosen row leaves nothing
    // selected, resets the detail boxes to an empty name and the "public_html" default, and leaves
    // the current server without a name.
    void deleteRemovesTheChosenServer()
    {
        SetLastServer(SettingsStore::shared(), QStringLiteral("Club"));
        click("RadioButton3");
        click("NextButt");
        // Nothing chosen: nothing happens.
        click("butDelete");
        QCOMPARE(list()->count(), 3);
        selectRow(1);
        click("butDelete");
        QCOMPARE(list()->count(), 2);
        QCOMPARE(selectedRow(), -1);
        QCOMPARE(box("txtName")->text(), QString());
        QCOMPARE(box("txtDirectory")->text(), QStringLiteral("public_html"));
        QVERIFY(m_wizard->currentServer().Name.isEmpty());
        finishAndSave();
        const ServerList saved = stored();
        QCOMPARE(saved.size(), 2);
        QVERIFY(!find(saved, "Club"));
        // The last-server setting still names the deleted "Club"; deleting does not rewrite it.
        QCOMPARE(LastServer(SettingsStore::shared()), QStringLiteral("Club"));
    }

    // The three rows close the wizard by the Cancel button, by the window's close, and by Escape
    // sent to the focused list.
    void cancelLeavesTheListAndTheFileAsTheyWere_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    // Before closing, changes are made in every mode: a modified name and password, a move and a
    // delete. Each way of closing must reject the dialog without asking anything, leaving the
    // caller's list and the file as they were.
    void cancelLeavesTheListAndTheFileAsTheyWere()
    {
        QFETCH(QString, how);
        const QByteArray before = settingsBytes();
        const ServerList servers = m_servers;
        modifyServer(0);
        type("txtName", "Changed");
        type("txtPassword", "typed");
        click("BackButt");
        click("BackButt");
        selectRow(2);
        click("spbUp");
        click("BackButt");
        click("RadioButton3");
        click("NextButt");
        selectRow(0);
        click("butDelete");
        QVERIFY(m_wizard->listChanged());
        if (how == "button")
            click("CancelButt");
        else if (how == "close")
            m_wizard->close();
        else
            QTest::keyClick(list(), Qt::Key_Escape);
        QVERIFY(!m_wizard->isVisible());
        QCOMPARE(m_wizard->result(), int(QDialog::Rejected));
        QVERIFY(m_prompt->questions.isEmpty());
        QVERIFY(!m_wizard->saved());
        QCOMPARE(m_servers, servers);
        QCOMPARE(settingsBytes(), before);
    }

    // A stored password is never put in the box. The box is empty with placeholder 9501, and the
    // unreadable notice stays hidden because the key is present.
    void theStoredPasswordIsNeverShown()
    {
        modifyServer(0);
        QCOMPARE(box("txtPassword")->text(), QString());
        QCOMPARE(box("txtPassword")->placeholderText(), LoadStr(9501));
        QVERIFY(!shown("lblPasswordUnreadable"));
        // A password typed and taken back again keeps the stored one.
        type("txtPassword", "oops");
        type("txtPassword", "");
        type("txtLogin", "anne");
        finishAndSave();
        QCOMPARE(stored().at(0).Password, QStringLiteral("home pw"));
        QCOMPARE(stored().at(0).UserName, QStringLiteral("anne"));
    }

    // A typed password replaces the stored one in the store and in the caller's list, yet does not
    // appear in the file bytes.
    void aTypedPasswordReplacesTheStoredOne()
    {
        modifyServer(2);
        type("txtPassword", "new shop pw");
        finishAndSave();
        QCOMPARE(stored().at(2).Password, QStringLiteral("new shop pw"));
        QCOMPARE(m_servers.at(2).Password, QStringLiteral("new shop pw"));
        QVERIFY(!settingsBytes().contains("new shop pw"));
    }

    // With the key file removed, reading the list marks the first password unreadable and keeps
    // its stored text as read.
    void aPasswordThatCannotBeReadIsAskedForAndKept()
    {
        // The key file is gone (settings from another computer, say).
        m_wizard.reset();
        QVERIFY(QFile::remove(PasswordProtector::keyFileFor(m_home->settingsFile())));
        m_servers = stored();
        QVERIFY(m_servers.at(0).PasswordUnreadable);
        const QString storedText = m_servers.at(0).StoredPassword;
        openWizard();

        modifyServer(0);
        QVERIFY(shown("lblPasswordUnreadable"));
        const QString notice = child<QLabel>("lblPasswordUnreadable")->text();
        // The notice includes the reason the store gave, and focus goes to the password box so the
        // password can be typed again.
        QVERIFY2(notice.contains(m_servers.at(0).PasswordProblem), qPrintable(notice));
        QCOMPARE(QApplication::focusWidget(), box("txtPassword"));
        // Saved without a new password: kept exactly as stored.
        type("txtLogin", "annie");
        finishAndSave();
        // The raw settings value is compared, not the decoded password, to prove the stored text
        // was written back unchanged.
        QCOMPARE(SettingsStore::shared().value({ServersSection, "Home"}, "Password"), storedText);
        QVERIFY(m_servers.at(0).PasswordUnreadable);

        // Typed again: stored anew, readable, and the notice goes.
        m_servers = stored();
        openWizard();
        modifyServer(0);
        type("txtPassword", "home again");
        // Typing a password hides the notice at once, before any save.
        QVERIFY(!shown("lblPasswordUnreadable"));
        finishAndSave();
        QVERIFY(!m_servers.at(0).PasswordUnreadable);
        const tWWWServerType1 reread = stored().at(0);
        QVERIFY(!reread.PasswordUnreadable);
        QCOMPARE(reread.Password, QStringLiteral("home again"));
    }

    // Replacing the settings file with a directory makes the write fail after Yes. The wizard then
    // asks a second question of the error kind, stays open without a save, leaves the caller's
    // list as it was and keeps what was typed.
    void aListThatCannotBeSavedKeepsTheWizardOpen()
    {
        // A folder where the settings file should be: the write fails.
        const ServerList servers = m_servers;
        QVERIFY(QFile::remove(m_home->settingsFile()));
        QVERIFY(QDir().mkpath(m_home->settingsFile()));
        addWith(LoadStr(629));
        type("txtName", "Kept");
        type("txtAddress", "ftp.kept.example");
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        click("FinishButt");
        QCOMPARE(m_prompt->questions.size(), 2);
        const ScriptedPrompt::Question &error = m_prompt->questions.last();
        QCOMPARE(error.kind, PromptKind::Error);
        // The error must start with message 9504 formatted with an empty argument; any detail
        // after that is not checked.
        QVERIFY2(error.text.startsWith(LoadStr(9504).arg(QString())), qPrintable(error.text));
        QVERIFY(m_wizard->isVisible());
        QVERIFY(!m_wizard->saved());
        QCOMPARE(m_servers, servers);
        QCOMPARE(m_wizard->workingList().size(), 3);
        QCOMPARE(box("txtName")->text(), QStringLiteral("Kept"));
    }

    // Choosing a protocol moves nothing on the page (the next click lands
    // where the user aims), keeps the login and password typed, and keeps
    // the host typed, reached by the protocol chosen last.
    void choosingAProtocolMovesNothingAndKeepsWhatWasTyped()
    {
        addWith(LoadStr(629));
        type("txtName", "Jo's Pages");
        // Typing an address that carries a scheme leaves only the host in the box once the
        // protocol box is changed, as 950 expects.
        type("txtAddress", "sftp://files.isp.example");
        type("txtLogin", "jo");
        type("txtPassword", "secret");
        auto *page = child<QWidget>("tab2");
        const QStringList names{"lblServer",   "txtAddress",    "lblLogin", "txtLogin",   "lblPassword",
                                "txtPassword", "lblTestResult", "butTest",  "butAdvanced"};
        const auto places = [&] {
            QList<QRect> rects;
            for (const QString &name : names) {
                auto *widget = m_wizard->findChild<QWidget *>(name);
                rects << QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
            }
            return rects;
        };
        QCoreApplication::processEvents();
        const QList<QRect> before = places();
        auto *combo = child<QComboBox>("cmbProtocol");
        combo->setFocus();
        const QStringList schemes{"", "ftpes://", "sftp://", "file://"};
        for (int index : {1, 2, 3, 0, 1}) {
            QTest::keyClick(combo, Qt::Key_Home);
            for (int i = 0; i < index; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(combo->currentIndex(), index);
            QCoreApplication::processEvents();
            QCOMPARE(places(), before);
            QCOMPARE(box("txtAddress")->text(), QStringLiteral("files.isp.example"));
            QCOMPARE(box("txtLogin")->text(), QStringLiteral("jo"));
            QCOMPARE(box("txtPassword")->text(), QStringLiteral("secret"));
            QCOMPARE(m_wizard->currentServer().Address, schemes.at(index) + "files.isp.example");
        }
        finishAndSave();
        QCOMPARE(stored().last().Address, QStringLiteral("ftpes://files.isp.example"));
        QCOMPARE(stored().last().Password, QStringLiteral("secret"));
    }

    // A preset of a kind of hosting: its protocol is chosen, the user names
    // the server, and the folder and web address come from the preset and
    // the host typed (the advanced page may change them).
    void presetOfAKindOfHosting_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::newRow("finished on the details page") << false;
        QTest::newRow("through the advanced page") << true;
    }
    void presetOfAKindOfHosting()
    {
        QFETCH(bool, advanced);
        addWith("Shared hosting");
        QCOMPARE(box("txtName")->text(), QStringLiteral("Shared hosting"));
        QCOMPARE(child<QComboBox>("cmbProtocol")->currentText(), LoadStr(9634));
        QVERIFY(enabled("cmbProtocol"));
        QCOMPARE(box("txtAddress")->text(), QString());
        type("txtName", "My Site");
        type("txtAddress", "ftp.mine.example:2121");
        type("txtLogin", "me");
        if (advanced) {
            click("butAdvanced");
            QCOMPARE(m_wizard->currentPage(), TfrmServerWizard::Tab3);
            QVERIFY(enabled("txtDirectory") && enabled("txtURL"));
            QCOMPARE(box("txtDirectory")->text(), QStringLiteral("public_html"));
            QCOMPARE(box("txtURL")->text(), QStringLiteral("http://ftp.mine.example/"));
            type("txtURL", "https://mine.example/");
        }
        finishAndSave();
        const tWWWServerType1 saved = stored().last();
        QCOMPARE(saved.Name, QStringLiteral("My Site"));
        QCOMPARE(saved.Address, QStringLiteral("ftpes://ftp.mine.example:2121"));
        QCOMPARE(saved.Directory, QStringLiteral("public_html"));
        QCOMPARE(saved.URL, advanced ? QStringLiteral("https://mine.example/")
                                     : QStringLiteral("http://ftp.mine.example/"));
        QCOMPARE(saved.ISP, QStringLiteral("Shared hosting"));
        QVERIFY(!saved.FlatDir);
    }

    // The web address a new server gets is made from the host alone, not
    // from the scheme or port files are sent with.
    void theWebAddressIsMadeFromTheHost()
    {
        addWith(LoadStr(629));
        type("txtName", "Secure");
        type("txtAddress", "127.0.0.1:2990");
        auto *combo = child<QComboBox>("cmbProtocol");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        QTest::keyClick(combo, Qt::Key_Down);  // FTP with TLS
        type("txtLogin", "u");
        finishAndSave();
        QCOMPARE(stored().last().Address, QStringLiteral("ftpes://127.0.0.1:2990"));
        QCOMPARE(stored().last().URL, QStringLiteral("http://127.0.0.1/~u/"));
    }

    // The details page's test against a real server: it says what it
    // found; the window answers while it runs.
    void testConnectionSaysWhatItFound()
    {
        test::FtpServerFixture ftp;
        QVERIFY2(ftp.start(), qPrintable(ftp.errorString()));
        test::WriteTestFile(ftp.root() + "/public_html/index.html", "<html></html>");
        addWith(LoadStr(629));
        type("txtName", "Loopback");
        type("txtAddress", ftp.address());
        type("txtLogin", ftp.user());
        type("txtPassword", ftp.password());
        QSignalSpy tested(m_wizard.get(), &TfrmServerWizard::connectionTestFinished);
        click("butTest");
        auto *result = child<QLabel>("lblTestResult");
        // Right after the click, the label shows message 10178 with the address and the button is
        // disabled, so a second test cannot start until the first ends.
        QCOMPARE(result->text(), LoadStr(10178).arg(ftp.address()));
        QVERIFY(!enabled("butTest"));
        QTRY_COMPARE_WITH_TIMEOUT(tested.size(), 1, 20000);
        QVERIFY(tested.first().first().toBool());
        // What the folder holds follows when the session can list it.
        const QString found
            = LoadStr(10161).arg(ftp.address(), ftp.user()) + u' ' + LoadStr(10166).arg("public_html");
        // The expected text is 10161 with address and user, then 10166 with the folder. It is
        // compared without its last character, so the label may go on after that point.
        QVERIFY2(result->text().startsWith(found.chopped(1)), qPrintable(result->text()));
        QVERIFY(enabled("butTest"));
        // The finding no longer holds once the details change.
        type("txtPassword", "wrong");
        QCOMPARE(result->text(), QString());
        click("butTest");
        QTRY_COMPARE_WITH_TIMEOUT(tested.size(), 2, 20000);
        QVERIFY(!tested.last().first().toBool());
        QVERIFY2(result->text().startsWith(LoadStr(10160).arg(QString())), qPrintable(result->text()));
        // The fixture counts one login over both runs; the run with the wrong password is not
        // among them.
        QCOMPARE(ftp.loginCount(), 1);
    }

    // The "silent" fixture keeps the test waiting. Meanwhile the name box still takes keys and the
    // button stays disabled. Cancel must close the window while the test is pending, and
    // destroying the wizard ends the test.
    void testConnectionKeepsTheWindowLive()
    {
        test::FtpServerFixture silent("silent");
        QVERIFY2(silent.start(), qPrintable(silent.errorString()));
        addWith(LoadStr(629));
        type("txtAddress", silent.address());
        type("txtLogin", "jo");
        click("butTest");
        QVERIFY(!enabled("butTest"));
        // Typing goes on while the server is waited for.
        type("txtName", "Still typing");
        QCOMPARE(box("txtName")->text(), QStringLiteral("Still typing"));
        QVERIFY(!enabled("butTest"));
        // Closing the wizard ends the test.
        click("CancelButt");
        QVERIFY(!m_wizard->isVisible());
        m_wizard.reset();
    }

    // The help button and F1 each emit helpRequested with topic 79. On the provider page, a
    // right-click on each of the four controls emits whatsThisRequested with that control first
    // and 105 third, and none of this closes the window.
    void helpAndWhatsThisAskForTheirTopics()
    {
        QSignalSpy help(m_wizard.get(), &TfrmServerWizard::helpRequested);
        click("butHelp");
        QTest::keyClick(m_wizard.get(), Qt::Key_F1);
        QCOMPARE(help.size(), 2);
        QCOMPARE(help.at(0).at(0).toInt(), 79);
        QCOMPARE(help.at(1).at(0).toInt(), 79);

        click("NextButt");
        QSignalSpy whatsThis(m_wizard.get(), &TfrmServerWizard::whatsThisRequested);
        for (const char *name : {"Label1", "Label2", "lblISP", "tabISP"}) {
            auto *control = child<QWidget>(name);
            QTest::mouseClick(control, Qt::RightButton, {}, QPoint(4, 4));
            QCOMPARE(whatsThis.last().at(0).value<QWidget *>(), control);
            QCOMPARE(whatsThis.last().at(2).toInt(), 105);
        }
        QCOMPARE(whatsThis.size(), 4);
        QVERIFY(m_wizard->isVisible());
    }
};

// QTEST_MAIN supplies main, creating the application object and running every private slot, each
// inside init and cleanup. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestServerWizard)
#include "tst_serverwizard.moc"
