/*
 * A wizard for adding, changing or deleting upload servers. It edits a private copy of the server
 * list (WorkingList) and writes it back only when Finish is confirmed. The pages run Tab1 (the
 * mode choice), TabISP (the provider preset), Tab2 (the details), Tab3 (the advanced settings) and
 * Tab4 (the list). CurrentServer is the record the boxes edit: either m_newServer for a server
 * being added, or the WorkingList entry picked on the list page. Each box's change handler writes
 * into that record through changeField, unless WizardFilling is set while the program fills the
 * boxes. WriteServerInfo saves the list through SaveServerList and replaces the caller's list,
 * while a ConnectionTest checks the current details on request.
 */
#include "publish/ui/serverwizard.h"

#include "publish/ui/s3detailspage.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/listrows.h"
#include "publish/connectiontest.h"
#include "publish/isppresets.h"
#include "publish/serverstore.h"
#include "publish/serverwizardrules.h"
#include "publish/ui/gitdetailspage.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The window's inner size and the height of its page area, both handed to WizardWindow; pageColumn
// sizes each page's content column from the width and the page height.
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 430;
constexpr int PagesHeight = 387;
// The pages' content stands right of the side picture.
constexpr int ColumnLeft = 140;

// Texts of this window beyond its own numbers.
constexpr int DontCreateDirectoriesText = 9500;
// The password box's placeholder while the record holds a stored password (see showPasswordState).
constexpr int PasswordKeptText = 9501;
// The accessible name of the list of servers on the list page.
constexpr int TextServerList = 11421;
// The protocol box: its label, its choices (in WizardProtocol order), the
// line on which to pick and the note under plain FTP.
constexpr int PlainFtpText = 9633;
constexpr int FtpTlsText = 9634;
constexpr int SftpText = 9635;
constexpr int FolderText = 9636;
// GitPagesText is one of the protocol choices. The other Git texts relabel the folder, address,
// login and password boxes while that protocol is chosen.
constexpr int GitPagesText = 11820;
constexpr int GitFolderText = 11826;
constexpr int GitAddressText = 11827;
constexpr int GitLoginText = 11828;
constexpr int GitSecretText = 11829;
// The protocol choice for object storage, which shows the S3 details in place of the protocol
// notes.
constexpr int StorageText = 11714;
constexpr int ProtocolHintText = 9637;
constexpr int PlainFtpNoteText = 9638;
constexpr int ProtocolText = 9639;
// The unreadable-password warning, which takes the stored problem as its argument; the name clash,
// which takes the name; the failed save, which takes the error; and the request to pick a server
// before Next in modify mode.
constexpr int PasswordUnreadableText = 9502;
constexpr int NameTakenText = 9503;
constexpr int SaveFailedText = 9504;
constexpr int ChooseServerText = 9505;
// The connection test: its button and the line while it runs.
constexpr int TestConnectionText = 10177;
constexpr int TestingText = 10178;

// Filled into the folder box for a cleared or common server. cmbProtocolChange clears it again for
// object storage, and for a new Git server, but only while the folder still holds exactly this
// value.
const QString DefaultDirectory = QStringLiteral("public_html");

// A line edit with an object name, so that it can be found by name like the wizard's other
// controls.
QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void enableAll(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *each : widgets)
        each->setEnabled(enabled);
}

void hideAll(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *each : widgets)
        each->hide();
}

// The content column of a page, right of its side picture.
QVBoxLayout *pageColumn(QWidget *page)
{
    // Example: the column starts at (140, 8) and measures 520 - 140 - 10 = 370 wide by 387 - 12 =
    // 375 high, so it clears the 10-pixel margin of the side picture on every page.
    auto *column = new QWidget(page);
    column->setGeometry(ColumnLeft, 8, ClientWidth - ColumnLeft - 10, PagesHeight - 12);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

}  // namespace

// The pages are added in the order that the Page values count, because showPage and currentPage
// convert between Page values and page indexes directly. Reordering the build calls would show the
// wrong page. FormCreate comes last because it fills the widgets the builders made.
TfrmServerWizard::TfrmServerWizard(ServerList &servers, const ISPList &presets, SettingsStore &store,
                                   QWidget *parent)
    : WizardWindow("frmServerWizard", 699, QSize(ClientWidth, ClientHeight), PagesHeight, HelpTopic, parent)
    , m_servers(servers)
    , m_presets(presets)
    , m_store(store)
{
    // Switched-off labels and boxes stay readable on the grey.
    QPalette grey = palette();
    // Only the Disabled group is changed, so enabled text keeps the style's colours. Switched-off
    // text becomes mid grey (0x80 in each channel).
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        grey.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    setPalette(grey);

    buildStartPage();
    buildProviderPage();
    buildDetailsPage();
    buildAdvancedPage();
    buildListPage();
    addButtonBar();
    FormCreate();
}

// A test still running is cancelled and waited for by its own destructor.
TfrmServerWizard::~TfrmServerWizard() = default;

// ---- building the window --------------------------------------------------

QWidget *TfrmServerWizard::addPageWithPicture(const char *name)
{
    // Each page gets the same side picture at (10, 10), left of the column that pageColumn puts at
    // x = 140.
    QWidget *page = addPage(name);
    auto *picture = new ImageBox(QStringLiteral("imgSide"), page, true);
    picture->drawResource(QStringLiteral("Wizard_Server"));
    picture->move(10, 10);
    return page;
}

void TfrmServerWizard::buildStartPage()
{
    tab1 = addPageWithPicture("tab1");
    QVBoxLayout *layout = pageColumn(tab1);
    layout->setSpacing(7);
    QLabel *lbl1 = wrappedLabel(600, tab1, "lbl1");
    makeHeading(lbl1);
    layout->addWidget(lbl1);
    layout->addWidget(wrappedLabel(601, tab1, "lbl2"));
    layout->addWidget(wrappedLabel(602, tab1, "lbl3"));
    layout->addSpacing(6);
    // The three radio buttons of the mode choice, paired by position with their texts 603 to 605.
    addModeChoice(tab1, layout, {"RadioButton1", "RadioButton2", "RadioButton3"}, {603, 604, 605});
    layout->addStretch(1);
}

void TfrmServerWizard::buildProviderPage()
{
    tabISP = addPageWithPicture("tabISP");
    QVBoxLayout *layout = pageColumn(tabISP);
    layout->setSpacing(10);
    Label1 = wrappedLabel(627, tabISP, "Label1");
    Label2 = wrappedLabel(628, tabISP, "Label2");
    lblISP = wrappedLabel(610, tabISP, "lblISP");
    // Index 0 is the Common entry and each later index is one preset (FillISPBox), so index - 1 is
    // the preset's index in m_presets.
    cmbServerType = new QComboBox(tabISP);
    cmbServerType->setObjectName(QStringLiteral("cmbServerType"));
    cmbServerType->setEditable(false);
    lblISP->setBuddy(cmbServerType);
    for (QWidget *each : {Label1, Label2, lblISP})
        layout->addWidget(each);
    layout->addWidget(cmbServerType);
    layout->addStretch(1);
    // Only a choice of the user's runs the handler, not one of the program.
    connect(cmbServerType, &QComboBox::activated, this, &TfrmServerWizard::cmbServerTypeChange);
    // A right-click on the page or on one of its three labels becomes a what's-this request in
    // eventFilter; the combo box itself is not watched.
    for (QWidget *each : std::initializer_list<QWidget *>{tabISP, lblISP, Label1, Label2})
        each->installEventFilter(this);
}

void TfrmServerWizard::buildDetailsPage()
{
    tab2 = addPageWithPicture("tab2");
    QVBoxLayout *layout = pageColumn(tab2);
    // Each row refers to the member pointers themselves, so the loop below assigns txtName,
    // lblName and the others.
    const struct {
        QLabel *&label;
        const char *labelName;
        int text;
        QLineEdit *&box;
        const char *boxName;
        void (TfrmServerWizard::*changed)(const QString &);
    } rows[] = {
        {lblName, "lblName", 607, txtName, "txtName", &TfrmServerWizard::txtNameChange},
        {lblServer, "lblServer", 606, txtAddress, "txtAddress", &TfrmServerWizard::txtAddressChange},
        {lblLogin, "lblLogin", 609, txtLogin, "txtLogin", &TfrmServerWizard::txtLoginChange},
        {lblPassword, "lblPassword", 608, txtPassword, "txtPassword", &TfrmServerWizard::txtPasswordChange},
    };
    for (const auto &row : rows) {
        row.label = wrappedLabel(row.text, tab2, row.labelName);
        row.box = edit(row.boxName, tab2);
        row.label->setBuddy(row.box);
        layout->addWidget(row.label);
        layout->addWidget(row.box);
        layout->addSpacing(2);
        // textChanged is also emitted when the program calls setText, which is why every handler
        // first checks WizardFilling.
        connect(row.box, &QLineEdit::textChanged, this, row.changed);
    }
    txtPassword->setEchoMode(QLineEdit::Password);

    // The protocol, between the name and the address it goes with.
    lblProtocol = wrappedLabel(ProtocolText, tab2, "lblProtocol");
    cmbProtocol = new QComboBox(tab2);
    cmbProtocol->setObjectName(QStringLiteral("cmbProtocol"));
    // The items are added in WizardProtocol order, since the current index is cast straight to
    // WizardProtocol elsewhere; a new choice has to be added in the enum's position.
    for (int text : {PlainFtpText, FtpTlsText, SftpText, FolderText, StorageText, GitPagesText})
        cmbProtocol->addItem(LoadStr(text));
    lblProtocol->setBuddy(cmbProtocol);
    lblProtocolHint = wrappedLabel(ProtocolHintText, tab2, "lblProtocolHint");
    lblPlainFtpNote = wrappedLabel(PlainFtpNoteText, tab2, "lblPlainFtpNote");
    QPalette quiet = lblPlainFtpNote->palette();
    quiet.setColor(QPalette::WindowText, Qt::darkGray);
    lblPlainFtpNote->setPalette(quiet);
    // Hidden, the note keeps its room: choosing a protocol moves no box
    // from under the user's next click.
    QSizePolicy keepRoom = lblPlainFtpNote->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblPlainFtpNote->setSizePolicy(keepRoom);
    // Example: with lblName, txtName and a spacing at 0 to 2, lblServer stands at 3. The four
    // protocol rows then take 3 to 6, the spacing takes 7, and lblServer moves to 8.
    int at = layout->indexOf(lblServer);
    const std::initializer_list<QWidget *> protocolRows
        = {lblProtocol, cmbProtocol, lblProtocolHint, lblPlainFtpNote};
    for (QWidget *each : protocolRows)
        layout->insertWidget(at++, each);
    layout->insertSpacing(at, 2);
    // The protocol box was inserted after the boxes around it were created, so the tab order is
    // set explicitly to run from the name to the protocol to the address.
    setTabOrder(txtName, cmbProtocol);
    setTabOrder(cmbProtocol, txtAddress);
    // Unlike the provider box, this handler also runs when the program changes the index
    // (showAddress). It therefore relabels every time but writes nothing while WizardFilling is
    // set.
    connect(cmbProtocol, &QComboBox::currentIndexChanged, this, &TfrmServerWizard::cmbProtocolChange);

    // Object storage's own details, under the bucket's box.
    m_s3Details = new S3DetailsPage(tab2);
    m_s3Details->hide();
    // The S3 details go directly below the address box, which serves as the bucket's box for
    // object storage.
    layout->insertWidget(layout->indexOf(txtAddress) + 1, m_s3Details);
    setTabOrder(txtAddress, m_s3Details->endpointBox());
    setTabOrder(m_s3Details->endpointBox(), m_s3Details->regionBox());
    // The endpoint and region are stored trimmed, and any earlier test result is dropped because
    // it no longer matches the details.
    connect(m_s3Details, &S3DetailsPage::endpointEdited, this, [this](const QString &text) {
        changeField(CurrentServer->server.Endpoint, text.trimmed());
        forgetTestResult();
    });
    connect(m_s3Details, &S3DetailsPage::regionEdited, this, [this](const QString &text) {
        changeField(CurrentServer->server.Region, text.trimmed());
        forgetTestResult();
    });

    // A dark-red warning, hidden until showPasswordState finds an unreadable stored password and
    // no password typed.
    lblPasswordUnreadable = new QLabel(tab2);
    lblPasswordUnreadable->setObjectName(QStringLiteral("lblPasswordUnreadable"));
    lblPasswordUnreadable->setWordWrap(true);
    QPalette warning = lblPasswordUnreadable->palette();
    warning.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lblPasswordUnreadable->setPalette(warning);
    lblPasswordUnreadable->hide();
    layout->addWidget(lblPasswordUnreadable);
    layout->addStretch(1);

    // What the connection test found; its room is kept whether or not it
    // says anything, so that the page does not move under the user.
    lblTestResult = new QLabel(tab2);
    lblTestResult->setObjectName(QStringLiteral("lblTestResult"));
    lblTestResult->setWordWrap(true);
    lblTestResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTestResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for four lines of text plus 4 pixels, whether the label is empty or not.
    lblTestResult->setFixedHeight(4 * lblTestResult->fontMetrics().lineSpacing() + 4);
    layout->addWidget(lblTestResult);

    butTest = new QPushButton(LoadStr(TestConnectionText), tab2);
    butTest->setObjectName(QStringLiteral("butTest"));
    // With auto-default off, pressing Enter in a box does not start a test or open the advanced
    // page.
    butTest->setAutoDefault(false);
    butAdvanced = namedButton(2, "butAdvanced", tab2);
    butAdvanced->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(butTest);
    row->addStretch(1);
    row->addWidget(butAdvanced);
    layout->addLayout(row);
    connect(butTest, &QPushButton::clicked, this, &TfrmServerWizard::butTestClick);
    connect(butAdvanced, &QPushButton::clicked, this, &TfrmServerWizard::butAdvancedClick);
}

void TfrmServerWizard::buildAdvancedPage()
{
    tab3 = addPageWithPicture("tab3");
    QVBoxLayout *layout = pageColumn(tab3);
    grpAdvanced = new QGroupBox(LoadStr(611), tab3);
    grpAdvanced->setObjectName(QStringLiteral("grpAdvanced"));
    auto *group = new QVBoxLayout(grpAdvanced);
    group->setContentsMargins(8, 6, 8, 8);
    group->setSpacing(4);
    lblDir = wrappedLabel(612, grpAdvanced, "lblDir");
    txtDirectory = edit("txtDirectory", grpAdvanced);
    lblURL = wrappedLabel(613, grpAdvanced, "lblURL");
    txtURL = edit("txtURL", grpAdvanced);
    lblDir->setBuddy(txtDirectory);
    lblURL->setBuddy(txtURL);
    chkDir = new QCheckBox(LoadStr(DontCreateDirectoriesText), grpAdvanced);
    chkDir->setObjectName(QStringLiteral("chkDir"));
    group->addWidget(lblDir);
    group->addWidget(txtDirectory);
    group->addSpacing(6);
    group->addWidget(lblURL);
    group->addWidget(txtURL);
    group->addSpacing(6);
    group->addWidget(chkDir);
    layout->addWidget(grpAdvanced);
    // A Git host's pages: the branch and the key, shown for that kind only.
    gitDetails = new GitDetailsPage(tab3);
    gitDetails->hide();
    layout->addWidget(gitDetails);
    // The branch and key file are stored as given, without trimming, and unlike the address they
    // do not clear the test result.
    connect(gitDetails, &GitDetailsPage::branchChanged, this,
            [this](const QString &text) { changeField(CurrentServer->server.Branch, text); });
    connect(gitDetails, &GitDetailsPage::keyFileChanged, this,
            [this](const QString &text) { changeField(CurrentServer->server.KeyFile, text); });
    layout->addStretch(1);
    connect(txtDirectory, &QLineEdit::textChanged, this, &TfrmServerWizard::txtDirectoryChange);
    connect(txtURL, &QLineEdit::textChanged, this, &TfrmServerWizard::txtURLChange);
    // toggled also fires for setChecked, which setFlatDirBox relies on to write the value through.
    connect(chkDir, &QCheckBox::toggled, this, &TfrmServerWizard::chkDirClick);
}

void TfrmServerWizard::buildListPage()
{
    tab4 = addPageWithPicture("tab4");
    QVBoxLayout *layout = pageColumn(tab4);
    lblModDesc = wrappedLabel(614, tab4, "lblModDesc");
    lblDelDesc = wrappedLabel(615, tab4, "lblDelDesc");
    layout->addWidget(lblModDesc);
    layout->addWidget(lblDelDesc);

    // The rows follow WorkingList's order, so a row number is also an index into WorkingList.
    lstServers = addOrderedList(tab4, layout, "lstServers");
    lstServers->setAccessibleName(LoadStr(TextServerList));
    connect(lstServers, &QListWidget::itemSelectionChanged, this, &TfrmServerWizard::lstServersClick);
    connect(lstServers, &QListWidget::itemDoubleClicked, this, &TfrmServerWizard::lstServersDblClick);

    lblModify = wrappedLabel(617, tab4, "lblModify");
    lblDelete = wrappedLabel(616, tab4, "lblDelete");
    layout->addWidget(lblModify);
    layout->addWidget(lblDelete);
}

void TfrmServerWizard::FormCreate()
{
    // The label of the Common entry at index 0 of the provider box.
    CommonText = LoadStr(629);
    for (const tWWWServerType1 &server : std::as_const(m_servers))
        WorkingList.push_back(std::make_unique<WorkingServer>(WorkingServer{server, QString()}));
    // The boxes need a record to write into before any handler can run.
    startNewServer();

    // Filling the list and the provider box must not count as a change. ListChanged and
    // AdvancedVisited are reset after this anyway.
    WizardFilling = true;
    LoadWWWList();
    FillISPBox();
    cmbServerType->setCurrentIndex(0);
    WizardFilling = false;
    AdvancedVisited = false;
    ListChanged = false;

    BackButt->setEnabled(false);
    showNext();
    hideAll({lblModify, lblDelete, lblModDesc, lblDelDesc});
    showPage(Tab1);
}

// The names in WorkingList order, including empty ones, so row i and WorkingList[i] stay the same
// server.
void TfrmServerWizard::LoadWWWList()
{
    QStringList names;
    for (const auto &entry : WorkingList)
        names << entry->server.Name;
    FillRows(lstServers, names);
}

void TfrmServerWizard::FillISPBox()
{
    cmbServerType->clear();
    cmbServerType->addItem(CommonText);
    for (const ISPDetails &preset : m_presets)
        cmbServerType->addItem(preset.Name);
}

// ---- running ------------------------------------------------------------------

ServerList TfrmServerWizard::workingList() const
{
    // Only WorkingList: a server still being added sits in m_newServer and is not included until
    // Finish moves it into the list.
    ServerList servers;
    for (const auto &entry : WorkingList)
        servers.append(entry->server);
    return servers;
}

TfrmServerWizard::Page TfrmServerWizard::currentPage() const
{
    return Page(currentPageIndex());
}

bool TfrmServerWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Only a right-button release is consumed; every other event, and a left click, goes on to the
    // base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            emit whatsThisRequested(static_cast<QWidget *>(watched), mouse->position().toPoint(),
                                    ProviderTopic);
            return true;
        }
    }
    return WizardWindow::eventFilter(watched, event);
}

// ---- pages and buttons --------------------------------------------------------

void TfrmServerWizard::showPage(Page page)
{
    PageControl1->setCurrentIndex(page);
    // There is nothing before the first page, whichever way it was reached.
    if (page == Tab1)
        BackButt->setEnabled(false);
    // The keyboard goes where the hand goes next.
    switch (page) {
    case Tab1:
        focusModeChoice();
        break;
    case TabISP:
        cmbServerType->setFocus();
        break;
    case Tab2:
        // A password that could not be read is what the page asks for.
        (lblPasswordUnreadable->isVisibleTo(tab2) && txtPassword->isEnabled() ? txtPassword : txtName)
            ->setFocus();
        break;
    case Tab3:
        if (txtDirectory->isEnabled())
            txtDirectory->setFocus();
        else
            FinishButt->setFocus();
        break;
    case Tab4:
        lstServers->setFocus();
        break;
    }
}

void TfrmServerWizard::nextClicked()
{
    const Page page = currentPage();
    // Details typed for no server would be lost: modify needs a server.
    if (page == Tab4 && mode() == Mode::Modify && SelectedRow(lstServers) < 0) {
        Prompt::current().ask(this, PromptKind::Plain, PromptButtons::Ok, LoadStr(ChooseServerText));
        lstServers->setFocus();
        return;
    }
    // Back is enabled and the list-page labels are reset on every step. The case below then shows
    // what its page needs.
    BackButt->setEnabled(true);
    showNext();
    butDelete->show();
    lblModify->hide();
    lblDelete->hide();

    switch (page) {
    case Tab1:
        switch (mode()) {
        case Mode::Add:
            // A new record, never an entry the list page showed last.
            startNewServer();
            ClearServer();
            showPage(TabISP);
            break;
        case Mode::Modify:
            // lblModDesc says it all: lblModify (the same words) stays hidden.
            butDelete->hide();
            lblDelDesc->hide();
            lblModDesc->show();
            showPage(Tab4);
            break;
        case Mode::Delete:
            lblModDesc->hide();
            lblDelDesc->show();
            lblDelete->show();
            showFinish();
            showPage(Tab4);
            break;
        }
        break;
    case Tab4:
        // The provider box is set to the listed server's preset (or Common) before its page is
        // shown.
        selectProviderOf(CurrentServer->server);
        showPage(TabISP);
        break;
    case TabISP:
        // The details page is set up from the provider choice as the user leaves that page.
        leaveProviderPage();
        showFinish();
        showPage(Tab2);
        break;
    case Tab2:
    case Tab3:
        break;
    }
}

void TfrmServerWizard::leaveProviderPage()
{
    // Undo the locks of a preset chosen on an earlier pass, then apply the current choice.
    txtAddress->setReadOnly(false);
    cmbProtocol->setEnabled(true);
    enableAll({lblLogin, txtLogin, lblPassword, txtPassword}, true);
    setProviderLabels(geoCitiesChosen());

    tWWWServerType1 &server = CurrentServer->server;
    // Index 0 (Common) gives -1, for which chosenPreset returns null.
    CurrentPreset = cmbServerType->currentIndex() - 1;
    const ISPDetails *preset = chosenPreset();
    // A server made with "Common" names no preset, even when one was
    // chosen before the user went back.
    changeField(server.ISP, preset ? preset->Name : QString());
    if (preset) {
        // A new server takes the preset's name; a server being modified keeps its own.
        txtName->setText(mode() == Mode::Add ? preset->Name : server.Name);
        // The provider's own server: the address is fixed, and neither it nor the protocol can be
        // changed.
        if (PresetNamesServer(*preset)) {
            changeField(server.Address, preset->Address);
            showAddress(preset->Address);
            txtAddress->setReadOnly(true);
            cmbProtocol->setEnabled(false);
        } else if (mode() == Mode::Add) {
            // A kind of hosting: the server the user names (or has typed
            // already), reached by the preset's protocol.
            QString typed;
            // Only the host part of what is already stored is kept in typed. The protocol comes
            // from the preset's address, and writeAddress then joins the two back into the record.
            ProtocolOfAddress(server.Address, &typed);
            QString none;
            showAddress(ProtocolOfAddress(preset->Address.trimmed(), &none), typed);
            writeAddress();
        } else {
            showAddress(server.Address);
        }
        // A preset without a login switches off both login boxes; CheckFields then does not ask
        // for a login.
        if (!preset->Login)
            enableAll({lblLogin, txtLogin, lblPassword, txtPassword}, false);
    } else {
        // Copies first: each box writes itself through as it is set.
        const tWWWServerType1 shown = server;
        txtName->setText(shown.Name);
        showAddress(shown.Address);
        txtDirectory->setText(shown.Directory);
        txtURL->setText(shown.URL);
    }
    // The warning and the placeholder follow whichever record the boxes now show.
    showPasswordState();
}

void TfrmServerWizard::setProviderLabels(bool geoCities)
{
    // The free host asks for other things in the same four boxes, so each label switches between
    // two texts.
    lblLogin->setText(LoadStr(geoCities ? 623 : 609));
    lblPassword->setText(LoadStr(geoCities ? 624 : 608));
    lblDir->setText(LoadStr(geoCities ? 625 : 612));
    lblURL->setText(LoadStr(geoCities ? 626 : 613));
}

void TfrmServerWizard::backClicked()
{
    const Page page = currentPage();
    showNext();
    hideAll({butDelete, lblModify, lblDelete, lblDelDesc, lblModDesc});
    switch (page) {
    case TabISP:
        // In Add mode the way back leads to the start page, and in Modify mode to the list. In
        // Delete mode no page is shown here and only lblDelDesc is made visible.
        if (mode() == Mode::Add) {
            showPage(Tab1);
        } else if (mode() == Mode::Modify) {
            lblModDesc->show();
            showPage(Tab4);
        } else {
            lblDelDesc->show();
        }
        break;
    case Tab2:
        showPage(TabISP);
        break;
    case Tab3:
        // showFinish is called again on leaving the advanced page for the details page.
        showFinish();
        showPage(Tab2);
        txtName->setFocus();
        break;
    case Tab4:
        // In Add mode Back from the list goes to the details; otherwise it goes to the start page.
        if (mode() == Mode::Add) {
            showPage(Tab2);
            txtName->setFocus();
        } else {
            showPage(Tab1);
        }
        break;
    case Tab1:
        break;
    }
}

void TfrmServerWizard::cmbServerTypeChange()
{
    // This runs only for a choice made by the user (activated).
    const bool common = cmbServerType->currentIndex() <= 0;
    const int chosen = cmbServerType->currentIndex() - 1;
    // Only a provider's own server has details the user cannot change.
    grpAdvanced->setEnabled(common
                            || (chosen < m_presets.size() && !PresetNamesServer(m_presets.at(chosen))));
    if (common) {
        const QString directory = CurrentServer->server.Directory;
        // This is not under WizardFilling, so the folder shown is also written into the record
        // through txtDirectoryChange.
        txtDirectory->setText(directory.isEmpty() ? DefaultDirectory : directory);
    }
}

void TfrmServerWizard::butAdvancedClick()
{
    // The advanced page opens only once the name, the address and, where needed, the login are set
    // and the name is free.
    if (!CheckFields())
        return;
    // Everything is enabled first; only the branch for the provider's own server switches it off
    // again.
    enableAll({grpAdvanced, lblDir, lblURL, txtDirectory, txtURL}, true);
    const tWWWServerType1 &server = CurrentServer->server;
    const ISPDetails *preset = chosenPreset();
    if (!preset) {
        if (txtURL->text().isEmpty() && mode() == Mode::Add)
            txtURL->setText(BuildURL());
        const WizardProtocol protocol = WizardProtocol(cmbProtocol->currentIndex());
        // Object storage has its folder in the address; a branch's pages
        // usually stand at its top.
        const bool keepOwn
            = !server.Directory.isEmpty() || mode() != Mode::Add || protocol == WizardProtocol::S3;
        const bool git = protocol == WizardProtocol::GitPages;
        txtDirectory->setText(keepOwn ? server.Directory : git ? QString() : DefaultDirectory);
        setFlatDirBox(server.FlatDir);
    } else if (IsGeoCities(preset->Name)) {
        // Copies first: each box writes itself through as it is set.
        const QString neighbourhood = server.ExtendedA;
        const QString number = server.ExtendedB;
        txtDirectory->setText(neighbourhood);
        txtURL->setText(number);
        setFlatDirBox(!preset->CreateDir);
    } else if (!PresetNamesServer(*preset)) {
        // A kind of hosting: the preset's folder and web address are a
        // start that the user's own server may need changed.
        const bool firstLook = mode() == Mode::Add && !AdvancedVisited;
        if (firstLook) {
            txtDirectory->setText(preset->Directory);
            setFlatDirBox(!preset->CreateDir);
        }
        if (txtURL->text().isEmpty() && mode() == Mode::Add)
            txtURL->setText(BuildURL());
    } else {
        // The provider's settings: seen, not changed.
        enableAll({grpAdvanced, lblDir, lblURL, txtDirectory, txtURL}, false);
        txtDirectory->setText(preset->Directory);
        txtURL->setText(BuildURL());
        setFlatDirBox(!preset->CreateDir);
    }
    const bool git = WizardProtocol(cmbProtocol->currentIndex()) == WizardProtocol::GitPages;
    gitDetails->setVisible(git);
    chkDir->setVisible(!git);  // a branch always holds folders
    // The folder label follows the protocol first and then the provider kind, since
    // setProviderLabels knows nothing of Git.
    lblDir->setText(LoadStr(git ? GitFolderText : geoCitiesChosen() ? 625 : 612));
    gitDetails->showServer(server);
    showPage(Tab3);
    // From now on Finish and the connection test keep the folder shown here rather than applying
    // the preset's folder.
    AdvancedVisited = true;
}

QString TfrmServerWizard::BuildURL() const
{
    const ISPDetails *preset = chosenPreset();
    const tWWWServerType1 &server = CurrentServer->server;
    // With a preset the login comes from the box, otherwise from the record. Both the stored and
    // the typed folder and address are passed on for the URL builder to choose from.
    return velmora::BuildURL(preset, server.Address, server.Directory,
                             preset ? txtLogin->text() : server.UserName, txtDirectory->text(),
                             txtURL->text());
}

bool TfrmServerWizard::CheckFields()
{
    // Only the first failing check is reported. A name clash leaves problem at 0 and is told with
    // NameTakenText and the name.
    int problem = 0;
    QLineEdit *box = nullptr;
    if (txtName->text().isEmpty()) {
        problem = 620;
        box = txtName;
    } else if (txtAddress->text().isEmpty()) {
        problem = 621;
        box = txtAddress;
    } else if (txtLogin->isEnabled() && txtLogin->text().isEmpty()
               && WizardProtocol(cmbProtocol->currentIndex()) != WizardProtocol::Folder
               && WizardProtocol(cmbProtocol->currentIndex()) != WizardProtocol::GitPages) {
        // A provider that takes no login has its login box switched off; a
        // folder needs none, nor a Git host (the address may name the user).
        problem = 622;
        box = txtLogin;
    } else if (nameTaken(txtName->text())) {
        box = txtName;
    }
    if (!box)
        return true;
    const QString text = problem ? LoadStr(problem) : LoadStr(NameTakenText).arg(txtName->text());
    Prompt::current().ask(this, PromptKind::Plain, PromptButtons::Ok, text);
    box->setFocus();
    return false;
}

void TfrmServerWizard::finishClicked()
{
    const Page page = currentPage();
    // A server without a description would be dropped from the list without
    // a word, and a second one of the same description would replace the
    // first when the list is next read.
    if (page == Tab2 || page == Tab3) {
        // The record is checked rather than the box, because it is the record that gets saved.
        const QString name = CurrentServer->server.Name;
        if (name.isEmpty() || nameTaken(name)) {
            const QString text = name.isEmpty() ? LoadStr(620) : LoadStr(NameTakenText).arg(name);
            Prompt::current().ask(this, PromptKind::Plain, PromptButtons::Ok, text);
            showPage(Tab2);
            showFinish();
            txtName->setFocus();
            return;
        }
    }
    bool added = false;
    if (mode() == Mode::Add && m_newServer) {
        tWWWServerType1 &server = m_newServer->server;
        const ISPDetails *preset = chosenPreset();
        // Without a visit to the advanced page, the URL is built now and the preset's folder and
        // directory choice are applied.
        if (!AdvancedVisited) {
            server.URL = BuildURL();
            applyPresetFolder(server);
        }
        if (preset && IsGeoCities(preset->Name))
            CompleteGeoCities(server, *preset, txtDirectory->text(), txtURL->text());
        // Moving the pointer keeps the same object, so CurrentServer still points at the new
        // record.
        WorkingList.push_back(std::move(m_newServer));
        ListChanged = true;
        added = true;
    }
    // Yes saves and closes only if the save works. No closes without saving. Cancel, or a failed
    // save, falls through and leaves the wizard open.
    switch (AskForSave()) {
    case PromptAnswer::Yes:
        if (WriteServerInfo()) {
            accept();
            return;
        }
        break;
    case PromptAnswer::No:
        reject();
        return;
    default:
        break;
    }
    // The wizard stays as it was before Finish, so that the next Finish
    // adds the new server once, not twice.
    if (added) {
        // The new record goes back into m_newServer, so WorkingList again holds only the stored
        // servers.
        m_newServer = std::move(WorkingList.back());
        WorkingList.pop_back();
    }
}

PromptAnswer TfrmServerWizard::AskForSave()
{
    // With nothing changed there is no question, and finishClicked closes the wizard with reject.
    // An added server always sets ListChanged, so adding always asks.
    if (!ListChanged)
        return PromptAnswer::No;
    return Prompt::current().ask(this, PromptKind::Confirmation, PromptButtons::YesNoCancel, LoadStr(618),
                                 LoadStr(619));
}

bool TfrmServerWizard::WriteServerInfo()
{
    ServerList servers;
    int toSelect = -1;
    // Entries without a name are left out. toSelect counts the kept entries, so it indexes the
    // saved list rather than WorkingList.
    for (const auto &entry : WorkingList) {
        if (entry->server.Name.isEmpty())
            continue;
        // After a delete the current record is a fresh one, and nothing is marked for selection.
        if (entry.get() == CurrentServer && mode() != Mode::Delete)
            toSelect = int(servers.size());
        tWWWServerType1 server = entry->server;
        // A typed password is merged into the copy only, and the record keeps its stored one.
        SetTypedPassword(server, entry->typedPassword);
        servers.append(server);
    }
    const ServerListSaveResult result = SaveServerList(m_store, servers);
    // Notices from the save are shown whether or not it succeeded.
    if (!result.Notices.isEmpty())
        Prompt::current().ask(this, PromptKind::Information, PromptButtons::Ok, result.Notices.join(u'\n'));
    if (!result.Saved) {
        // Nothing was lost: the stored list stands and the wizard stays open.
        Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok,
                              LoadStr(SaveFailedText).arg(result.Error));
        return false;
    }
    // The caller's list is replaced only after a successful save. m_serverToSelect stays -1 when
    // the current record was not among the saved ones.
    m_servers = servers;
    m_saved = true;
    m_serverToSelect = toSelect;
    ListChanged = false;
    return true;
}

// ---- the details ----------------------------------------------------------------

void TfrmServerWizard::startNewServer()
{
    // A previous unfinished new record is freed here, and CurrentServer then points into the new
    // one.
    m_newServer = std::make_unique<WorkingServer>();
    CurrentServer = m_newServer.get();
}

const ISPDetails *TfrmServerWizard::chosenPreset() const
{
    // Any index outside the presets, including -1 for Common, gives null.
    return CurrentPreset >= 0 && CurrentPreset < m_presets.size() ? &m_presets.at(CurrentPreset) : nullptr;
}

bool TfrmServerWizard::geoCitiesChosen() const
{
    return IsGeoCities(cmbServerType->currentText());
}

void TfrmServerWizard::selectProviderOf(const tWWWServerType1 &server)
{
    // The +1 skips the Common entry at index 0. setCurrentIndex does not emit activated, so
    // cmbServerTypeChange does not run.
    cmbServerType->setCurrentIndex(FindISP(m_presets, server.ISP) + 1);
}

bool TfrmServerWizard::nameTaken(const QString &name) const
{
    return std::any_of(WorkingList.begin(), WorkingList.end(), [&](const auto &entry) {
        // The current record is excluded, so a server can keep its own name when modified.
        return entry.get() != CurrentServer && entry->server.Name == name;
    });
}

void TfrmServerWizard::ClearServer()
{
    // These clears run without WizardFilling, so the empty values are written into the current
    // record.
    for (QLineEdit *box : {txtName, txtAddress, txtLogin, txtPassword})
        box->clear();
    showAddress(QString());
    // This is the program's change, so the provider handler does not run.
    cmbServerType->setCurrentIndex(0);
    txtDirectory->setText(DefaultDirectory);
    txtURL->setText(QString());
    showPasswordState();
}

void TfrmServerWizard::ClearFields()
{
    // Nothing is written here: the record stays as it is, and after a delete the current record is
    // a fresh one.
    WizardFilling = true;
    for (QLineEdit *box : {txtName, txtAddress, txtLogin, txtPassword, txtURL})
        box->clear();
    showAddress(QString());
    txtDirectory->setText(DefaultDirectory);
    WizardFilling = false;
    showPasswordState();
}

void TfrmServerWizard::ShowMyDetails()
{
    const tWWWServerType1 &server = CurrentServer->server;
    // Showing a listed server must neither write into it nor mark the list as changed.
    WizardFilling = true;
    txtName->setText(server.Name);
    showAddress(server.Address);
    txtDirectory->setText(server.Directory);
    txtLogin->setText(server.UserName);
    // Never the stored password: only one typed in this wizard.
    txtPassword->setText(CurrentServer->typedPassword);
    selectProviderOf(server);
    WizardFilling = false;
    showPasswordState();
}

void TfrmServerWizard::showPasswordState()
{
    const tWWWServerType1 &server = CurrentServer->server;
    const bool typed = !CurrentServer->typedPassword.isEmpty();
    // A stored password is shown only as the placeholder text, never as the box's content.
    txtPassword->setPlaceholderText(!server.Password.isEmpty() ? LoadStr(PasswordKeptText) : QString());
    lblPasswordUnreadable->setText(LoadStr(PasswordUnreadableText).arg(server.PasswordProblem));
    // Once a password is typed, the warning disappears, because the typed one will replace the
    // stored one.
    lblPasswordUnreadable->setVisible(server.PasswordUnreadable && !typed);
}

void TfrmServerWizard::setFlatDirBox(bool flat)
{
    // When the box already shows the wanted state, toggled would not fire. The handler is then
    // called directly so that the record receives the value either way.
    if (chkDir->isChecked() != flat)
        chkDir->setChecked(flat);  // chkDirClick writes it through
    else
        chkDirClick(flat);
}

void TfrmServerWizard::changeField(QString &field, const QString &text)
{
    // Setting the same value is not a change, so showing or refilling unchanged details leaves
    // ListChanged alone.
    if (field == text)
        return;
    field = text;
    // A server being added changes the list only when Finish adds it.
    if (CurrentServer != m_newServer.get())
        ListChanged = true;
}

void TfrmServerWizard::txtNameChange(const QString &text)
{
    if (!WizardFilling)
        changeField(CurrentServer->server.Name, text);
}

// The text itself is not used; writeAddress reads the box together with the chosen protocol.
void TfrmServerWizard::txtAddressChange(const QString &)
{
    if (!WizardFilling)
        writeAddress();
}

void TfrmServerWizard::cmbProtocolChange()
{
    // The protocol notes and the S3 details change visibility with every index change, including
    // the program's own.
    lblPlainFtpNote->setVisible(WizardProtocol(cmbProtocol->currentIndex()) == WizardProtocol::Ftp);
    const bool storage = WizardProtocol(cmbProtocol->currentIndex()) == WizardProtocol::S3;
    m_s3Details->setVisible(storage);
    // Its boxes take the room of the notes on choosing an FTP protocol.
    lblProtocolHint->setVisible(!storage);
    QSizePolicy noteRoom = lblPlainFtpNote->sizePolicy();
    // With object storage the hidden note gives up its room to the S3 boxes; with any other
    // protocol it keeps its room.
    noteRoom.setRetainSizeWhenHidden(!storage);
    lblPlainFtpNote->setSizePolicy(noteRoom);
    m_s3Details->relabel(storage, lblServer, lblLogin, lblPassword);
    m_s3Details->showValues(CurrentServer->server.Endpoint, CurrentServer->server.Region);
    // A Git host's pages are reached by a repository's address, with a
    // token or a key's passphrase.
    const bool git = WizardProtocol(cmbProtocol->currentIndex()) == WizardProtocol::GitPages;
    if (!storage) {
        // The labels are restored for a non-storage protocol, and the Git texts then override the
        // address, login and password labels.
        setProviderLabels(geoCitiesChosen());
        lblServer->setText(LoadStr(git ? GitAddressText : 606));
        if (git) {
            lblLogin->setText(LoadStr(GitLoginText));
            lblPassword->setText(LoadStr(GitSecretText));
        }
    }
    // When the index was set by the program, only the labels change and the record is left alone.
    if (WizardFilling)
        return;
    // Object storage has its folder in the address, not the FTP one, and a
    // branch's pages usually stand at its top.
    if ((storage || (git && CurrentServer == m_newServer.get()))
        && CurrentServer->server.Directory == DefaultDirectory)
        txtDirectory->clear();
    // The host typed stays; a scheme typed in front of it gives way to the
    // protocol just chosen.
    QString host;
    // Only the host part is kept in the box. The box is rewritten under WizardFilling, so that
    // writeAddress stores the address exactly once.
    ProtocolOfAddress(txtAddress->text(), &host);
    if (host != txtAddress->text()) {
        WizardFilling = true;
        txtAddress->setText(host);
        WizardFilling = false;
    }
    writeAddress();
}

void TfrmServerWizard::showAddress(const QString &address)
{
    QString shown;
    const WizardProtocol protocol = ProtocolOfAddress(address, &shown);
    showAddress(protocol, shown);
}

void TfrmServerWizard::showAddress(WizardProtocol protocol, const QString &host)
{
    // The rollback restores the earlier value of WizardFilling, so a call inside a filling block
    // leaves it set. The protocol box's handler then relabels but writes nothing.
    const QScopedValueRollback filling(WizardFilling, true);
    cmbProtocol->setCurrentIndex(int(protocol));
    txtAddress->setText(host);
}

void TfrmServerWizard::writeAddress()
{
    // The record's address is the chosen protocol joined to the host typed; any change also clears
    // the test result.
    changeField(CurrentServer->server.Address,
                AddressWithProtocol(WizardProtocol(cmbProtocol->currentIndex()), txtAddress->text()));
    forgetTestResult();
}

void TfrmServerWizard::txtLoginChange(const QString &text)
{
    if (WizardFilling)
        return;
    changeField(CurrentServer->server.UserName, text);
    forgetTestResult();
}

void TfrmServerWizard::txtPasswordChange(const QString &text)
{
    if (WizardFilling)
        return;
    // The password goes into typedPassword, not into the record, and is merged into a copy only on
    // saving or testing.
    changeField(CurrentServer->typedPassword, text);
    showPasswordState();
    forgetTestResult();
}

void TfrmServerWizard::txtDirectoryChange(const QString &text)
{
    if (WizardFilling)
        return;
    // For the free host the box asks for the neighbourhood.
    tWWWServerType1 &server = CurrentServer->server;
    // With the free host chosen, the folder box feeds ExtendedA instead of Directory.
    changeField(geoCitiesChosen() ? server.ExtendedA : server.Directory, text);
}

void TfrmServerWizard::txtURLChange(const QString &text)
{
    if (WizardFilling)
        return;
    // For the free host the box asks for the member number.
    tWWWServerType1 &server = CurrentServer->server;
    // With the free host chosen, the address box feeds ExtendedB instead of URL.
    changeField(geoCitiesChosen() ? server.ExtendedB : server.URL, text);
}

void TfrmServerWizard::chkDirClick(bool checked)
{
    if (WizardFilling)
        return;
    bool &flat = CurrentServer->server.FlatDir;
    // As changeField does for text: an unchanged value is no change, and a server being added
    // counts only on Finish.
    if (flat == checked)
        return;
    flat = checked;
    if (CurrentServer != m_newServer.get())
        ListChanged = true;
}

// ---- the connection test ----------------------------------------------------------

void TfrmServerWizard::applyPresetFolder(tWWWServerType1 &server) const
{
    // The provider's folder and its choice about directories hold whether
    // or not the user looked at them on the advanced page.
    if (const ISPDetails *preset = chosenPreset()) {
        // With Common chosen there is no preset, and the record keeps its own folder and choice.
        server.Directory = preset->Directory;
        server.FlatDir = !preset->CreateDir;
    }
}

void TfrmServerWizard::butTestClick()
{
    // Only one test at a time; a second click while it runs does nothing.
    if (m_test && m_test->isRunning())
        return;
    // The test uses a copy holding the typed password and, before the advanced page is visited,
    // the preset's folder, just as Finish would save it.
    tWWWServerType1 server = CurrentServer->server;
    SetTypedPassword(server, CurrentServer->typedPassword);
    if (mode() == Mode::Add && !AdvancedVisited)
        applyPresetFolder(server);
    // An empty address is reported in the result line instead of starting a test.
    if (txtAddress->text().trimmed().isEmpty()) {
        lblTestResult->setText(LoadStr(621));
        txtAddress->setFocus();
        return;
    }
    // Replacing m_test destroys the previous, finished test. The finished signal is connected
    // before start so that no result can be missed.
    m_test = std::make_unique<ConnectionTest>(server, ConnectionTestOptions(server, m_store.filePath()));
    connect(m_test.get(), &ConnectionTest::finished, this, &TfrmServerWizard::connectionTested);
    butTest->setEnabled(false);
    lblTestResult->setText(LoadStr(TestingText).arg(txtAddress->text().trimmed()));
    m_test->start();
}

void TfrmServerWizard::connectionTested()
{
    // The button is enabled again, and the outcome goes both to the result line and to whoever
    // listens to connectionTestFinished.
    lblTestResult->setText(m_test->result().Text);
    butTest->setEnabled(true);
    emit connectionTestFinished(m_test->result().LoggedIn);
}

void TfrmServerWizard::forgetTestResult()
{
    // What was found no longer describes the details as they are now.
    if (!(m_test && m_test->isRunning()))
        lblTestResult->clear();
}

// ---- the list -------------------------------------------------------------------

void TfrmServerWizard::lstServersClick()
{
    // A cleared selection leaves CurrentServer as it is.
    const int row = SelectedRow(lstServers);
    if (row < 0)
        return;
    // Edits on the details pages then change this entry itself.
    CurrentServer = WorkingList[size_t(row)].get();
    ShowMyDetails();
}

void TfrmServerWizard::lstServersDblClick()
{
    // As the Next button, where there is one: the list page of the delete
    // mode has none, and leads nowhere else.
    if (NextButt->isVisible())
        nextClicked();
}

void TfrmServerWizard::moveListEntry(int step)
{
    // MoveSelectedRow is given both the rows and WorkingList; ListChanged is set only when it
    // reports a move.
    if (MoveSelectedRow(lstServers, WorkingList, step))
        ListChanged = true;
}

void TfrmServerWizard::deleteListEntry()
{
    const int row = SelectedRow(lstServers);
    if (row < 0)
        return;
    RemoveWWWServer(row);
    // The boxes are emptied without writing, and the new current record stays blank.
    ClearFields();
    ListChanged = true;
}

void TfrmServerWizard::RemoveWWWServer(int row)
{
    RemoveRow(lstServers, row);
    // The boxes then write into a new record, never into a remaining server.
    startNewServer();
    WorkingList.erase(WorkingList.begin() + row);
}

}  // namespace velmora
