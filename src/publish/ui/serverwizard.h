#pragma once
// The server wizard (`TfrmServerWizard`): the user adds a server to the
// server list, changes one, deletes servers and puts them in order. Five
// pages without tabs, each with a side picture: the start page with the
// choice of what to do (tab1), the provider (tabISP), the server's details
// (tab2), the advanced details (tab3) and the list (tab4).
//
// The wizard works on its own deep copy of the server list. Only when the
// user finishes and agrees to save does it store the copy in the settings
// and put it in place of the caller's list; Cancel throws the copy away.
// A stored password is never shown: its box starts empty, and only a
// password typed into it replaces the stored one.

#include "base/ui/dialogrunner.h"
#include "base/ui/prompt.h"
#include "base/ui/wizardwindow.h"
#include "publish/serverrecords.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora {

class ConnectionTest;
class GitDetailsPage;
class S3DetailsPage;
class SettingsStore;
enum class WizardProtocol;

class TfrmServerWizard : public WizardWindow, public DialogRunner<TfrmServerWizard>
{
    Q_OBJECT

public:
    // The pages, in the order the user meets them.
    enum Page { Tab1, TabISP, Tab2, Tab3, Tab4 };

    // The Help button's topic, and the What's-This topic of the provider page.
    static constexpr int HelpTopic = 79;
    static constexpr int ProviderTopic = 105;

    // Works on a copy of `servers`; a save replaces `servers` and stores it
    // in `store`. `presets` is the provider list offered after "Common".
    TfrmServerWizard(ServerList &servers, const ISPList &presets, SettingsStore &store,
                     QWidget *parent = nullptr);
    ~TfrmServerWizard() override;

    // run() shows the window modally, or hands it to the runner a test
    // installed (DialogRunner); with neither, the wizard is passed by as if cancelled.

    // After the wizard closed: whether the list was saved, and the place in
    // the saved list of the server the user added or changed last (-1 when
    // there is none).
    bool saved() const { return m_saved; }
    int serverToSelect() const { return m_serverToSelect; }

    // The working list, in its order (passwords as stored, typed ones not
    // yet put in).
    ServerList workingList() const;
    // The record the detail boxes write into.
    const tWWWServerType1 &currentServer() const { return CurrentServer->server; }
    Mode wizardMode() const { return mode(); }
    bool listChanged() const { return ListChanged; }
    bool advancedVisited() const { return AdvancedVisited; }
    Page currentPage() const;

signals:
    // A right click on the provider page: the What's-This menu for `topic`
    // at `pos` in `control`.
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);
    // The connection test has said what it found; whether it logged in.
    void connectionTestFinished(bool loggedIn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One server of the working list, with the password typed for it in
    // this wizard (empty: keep the stored one).
    struct WorkingServer {
        tWWWServerType1 server;
        QString typedPassword;
    };

    void buildStartPage();
    void buildProviderPage();
    void buildDetailsPage();
    void buildAdvancedPage();
    void buildListPage();
    // A page with the wizard's side picture.
    QWidget *addPageWithPicture(const char *name);

    void FormCreate();
    void LoadWWWList();
    void FillISPBox();

    void nextClicked() override;
    void backClicked() override;
    void finishClicked() override;
    void butAdvancedClick();
    void cmbServerTypeChange();
    PromptAnswer AskForSave();
    bool WriteServerInfo();

    void leaveProviderPage();
    bool CheckFields();
    QString BuildURL() const;
    void ClearServer();
    void ClearFields();
    void showPage(Page page);
    void setProviderLabels(bool geoCities);
    void showPasswordState();
    // CurrentServer becomes a new record, owned by the wizard until Finish
    // adds it to the list.
    void startNewServer();

    // The provider chosen when the user left the provider page: null for
    // "Common".
    const ISPDetails *chosenPreset() const;
    bool geoCitiesChosen() const;
    // Selects the provider of a server (by its ISP name) without running
    // cmbServerTypeChange.
    void selectProviderOf(const tWWWServerType1 &server);
    // Another server of the working list already has `name`.
    bool nameTaken(const QString &name) const;
    // Ticks or clears "Don't create directories." and writes it through,
    // as a box the program sets does.
    void setFlatDirBox(bool flat);

    void txtNameChange(const QString &text);
    void txtAddressChange(const QString &text);
    void cmbProtocolChange();
    // Shows a stored address: its protocol chosen, the rest in the box.
    void showAddress(const QString &address);
    void showAddress(WizardProtocol protocol, const QString &host);
    // The protocol box and the address box written through as one address.
    void writeAddress();
    void txtLoginChange(const QString &text);
    void txtPasswordChange(const QString &text);
    void txtDirectoryChange(const QString &text);
    void txtURLChange(const QString &text);
    void chkDirClick(bool checked);
    void changeField(QString &field, const QString &text);

    // The details page's connection test, run beside the window.
    void butTestClick();
    void connectionTested();
    void forgetTestResult();
    // A new server from a preset gets the preset's folder and its choice
    // about directories unless the user saw the advanced page.
    void applyPresetFolder(tWWWServerType1 &server) const;

    void lstServersClick();
    void lstServersDblClick();
    void ShowMyDetails();
    void moveListEntry(int step) override;
    void deleteListEntry() override;
    void RemoveWWWServer(int row);

    ServerList &m_servers;
    const ISPList m_presets;
    SettingsStore &m_store;
    bool m_saved = false;
    int m_serverToSelect = -1;

    // The working list. Its records keep their place in memory when the
    // list is reordered, so CurrentServer stays on its server.
    std::vector<std::unique_ptr<WorkingServer>> WorkingList;
    // A server being added: not in the list until Finish.
    std::unique_ptr<WorkingServer> m_newServer;
    WorkingServer *CurrentServer = nullptr;
    // The index in the presets of the provider chosen on tabISP, or -1 for
    // "Common"; set when the user leaves that page.
    int CurrentPreset = -1;
    QString CommonText;
    // The program is filling the boxes: their handlers stand still.
    bool WizardFilling = false;
    bool ListChanged = false;
    bool AdvancedVisited = false;
    std::unique_ptr<ConnectionTest> m_test;

    QWidget *tab1;
    QWidget *tabISP;
    QWidget *tab2;
    QWidget *tab3;
    QWidget *tab4;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *lblISP;
    QComboBox *cmbServerType;

    QLabel *lblName;
    QLineEdit *txtName;
    QLabel *lblProtocol;
    QComboBox *cmbProtocol;
    QLabel *lblProtocolHint;
    QLabel *lblPlainFtpNote;
    QLabel *lblServer;
    QLineEdit *txtAddress;
    QLabel *lblLogin;
    QLineEdit *txtLogin;
    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QLabel *lblPasswordUnreadable;
    QLabel *lblTestResult;
    QPushButton *butTest;
    QPushButton *butAdvanced;
    S3DetailsPage *m_s3Details;  // object storage's endpoint and region

    QGroupBox *grpAdvanced;
    QLabel *lblDir;
    QLineEdit *txtDirectory;
    QLabel *lblURL;
    QLineEdit *txtURL;
    QCheckBox *chkDir;
    GitDetailsPage *gitDetails;

    QListWidget *lstServers;
    QLabel *lblModDesc;
    QLabel *lblDelDesc;
    QLabel *lblModify;
    QLabel *lblDelete;
};

}  // namespace velmora
