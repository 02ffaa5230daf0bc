/*
 * Builds and runs the panel from which a page is uploaded to one server or to several. The left
 * column chooses servers and lists the files to send. The right side holds an animated web, a
 * magnifier that cycles through partner logos and the uploaded page, and the flashing page that
 * starts the upload. enterStage() refills servers and files on each entry, and leaveStage() stops
 * any animation. A click on the page runs its checks and starts timUploadTimer, which plays the
 * upload frames and then calls UploadFiles(). The last server, the ticked servers and the
 * several-servers choice are kept in SettingsStore.
 */
#include "publish/ui/sendpanel.h"

#include "base/appfolders.h"
#include "base/artwork.h"
#include "base/picturesettings.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/browseropener.h"
#include "base/ui/controltable.h"
#include "base/ui/imagebox.h"
#include "base/ui/labelname.h"
#include "base/ui/prompt.h"
#include "base/ui/soundplayer.h"
#include "model/pagedocument.h"
#include "publish/multipublish.h"
#include "publish/sendstage.h"
#include "publish/serverstore.h"
#include "publish/servertrust.h"
#include "publish/siteaddress.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/serverwizard.h"
#include "publish/ui/uploadwindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace velmora {

namespace {

enum Text {
    TextNotSaved = 34,
    TextNoServer = 35,
    TextClickToSend = 9403,
    TextTrustNotStored = 9627,
    TextAddServer = 10179,
    TextPageIsAt = 10180,
    TextOpenPage = 10181,
    TextCopyAddress = 10182,
    TextEveryFile = 10508,
    TextSendPageTo = 11408,
    TextSendPage = 11409,
    TextSendToSeveral = 11904,
    TextServersToSendTo = 11906,
};

// The caption under the magnifier stands above the web picture, centred
// on the magnifier: on the picture it would cover the web's threads.
constexpr int CaptionCentre = 404;
constexpr int CaptionTop = 50;

// At the 250 ms interval of timWebAn, one turn takes 5 ticks, about 1.25 seconds.
constexpr int TurnTicks = 5;  // four frames of the turning web, then the web at rest

// An empty QRect leaves the place to be set later, as layOutServerColumn() does for the files
// label.
QLabel *makeLabel(const char *name, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

}  // namespace

SendPanel::SendPanel(PageDocument &page, ServerList &servers, const ISPList &presets, QWidget *parent)
    : QWidget(parent), m_page(page), m_servers(servers), m_presets(presets)
{
    setObjectName(QStringLiteral("pnlSend"));

    // The left column: the server, the files, the logo.
    m_lblUpServer = makeLabel("lblUpServer", this, QRect(8, 4, 176, 16));
    m_cmbServers = new QComboBox(this);
    m_cmbServers->setObjectName(QStringLiteral("cmbServers"));
    m_cmbServers->setGeometry(8, 22, 176, 22);
    // activated fires only on the user's choice, so FillServerBox() setting the index does not
    // store LastServer.
    connect(m_cmbServers, &QComboBox::activated, this, &SendPanel::cmbServersChange);
    // In the box's place while there is no server: how to get one.
    m_butAddServer = new QPushButton(LoadStr(TextAddServer), this);
    m_butAddServer->setObjectName(QStringLiteral("butAddServer"));
    m_butAddServer->setGeometry(8, 21, 176, 24);
    m_butAddServer->hide();
    // This shares the tool button's handler: adding the first server goes through the same wizard.
    connect(m_butAddServer, &QPushButton::clicked, this, &SendPanel::spdEditWWWClick);

    // In the box's place when the page goes to several servers: each one
    // ticked or not, by mouse or by Space.
    m_lstServers = new QListWidget(this);
    m_lstServers->setObjectName(QStringLiteral("lstServers"));
    m_lstServers->setAccessibleName(LoadStr(TextServersToSendTo));
    m_lstServers->hide();
    // itemChanged also fires when the tick changes. FillServerBox() blocks the list's signals
    // while rebuilding it, so filling is not taken as ticking.
    connect(m_lstServers, &QListWidget::itemChanged, this, &SendPanel::lstServersChange);
    m_chkSeveral = new QCheckBox(LoadStr(TextSendToSeveral), this);
    m_chkSeveral->setObjectName(QStringLiteral("chkSeveral"));
    m_chkSeveral->hide();
    // clicked, unlike toggled, fires only on the user's action, so FillServerBox() restoring the
    // saved state stores nothing.
    connect(m_chkSeveral, &QCheckBox::clicked, this, &SendPanel::chkSeveralClick);

    m_spdEditWWW = new QToolButton(this);
    m_spdEditWWW->setObjectName(QStringLiteral("spdEditWWW"));
    m_spdEditWWW->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    m_spdEditWWW->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_spdEditWWW->setAutoRaise(true);
    connect(m_spdEditWWW, &QToolButton::clicked, this, &SendPanel::spdEditWWWClick);

    m_lblUploadFiles = makeLabel("lblUploadFiles", this, QRect());
    m_lstFiles = new QListWidget(this);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    // It only shows what goes: nothing in it can be chosen, but it stays
    // as readable as any list.
    m_lstFiles->setSelectionMode(QAbstractItemView::NoSelection);
    m_lstFiles->setFocusPolicy(Qt::NoFocus);

    m_chkLogo = new QCheckBox(this);
    m_chkLogo->setObjectName(QStringLiteral("chkLogo"));
    m_chkLogo->setGeometry(8, 236, 180, 20);
    // The box shows the page's logo and sets it.
    m_chkLogo->setChecked(page.showsLogo());
    // Two-way link between box and page. The loop ends because setChecked() with the state the box
    // already has emits no toggled.
    connect(m_chkLogo, &QCheckBox::toggled, &page, &PageDocument::setShowsLogo);
    connect(&page, &PageDocument::logoChanged, m_chkLogo, &QCheckBox::setChecked);

    // Unticked, only what the server does not have as it is here goes.
    m_chkEveryFile = new QCheckBox(LoadStr(TextEveryFile), this);
    m_chkEveryFile->setObjectName(QStringLiteral("chkEveryFile"));
    m_chkEveryFile->setGeometry(8, 258, 180, 20);

    // The right side: what to do, and the web.
    m_lblUpDesc = makeLabel("lblUpDesc", this, QRect(192, 2, 420, 46));
    m_lblUpDesc->setWordWrap(true);
    m_lblUpDesc->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // After a successful upload, in place of the instruction: where the
    // page is on the web, to open or to copy.
    m_pnlSent = new QWidget(this);
    m_pnlSent->setObjectName(QStringLiteral("pnlSent"));
    m_pnlSent->setGeometry(192, 2, 420, 46);
    auto *sentTo = makeLabel("lblSentTo", m_pnlSent, QRect(0, 0, 420, 18));
    sentTo->setText(LoadStr(TextPageIsAt));
    m_txtPageAddress = new QLineEdit(m_pnlSent);
    m_txtPageAddress->setObjectName(QStringLiteral("txtPageAddress"));
    m_txtPageAddress->setReadOnly(true);
    m_txtPageAddress->setGeometry(0, 20, 244, 24);
    NameAfterLabel(sentTo, m_txtPageAddress);
    m_butOpenPage = new QPushButton(LoadStr(TextOpenPage), m_pnlSent);
    m_butOpenPage->setObjectName(QStringLiteral("butOpenPage"));
    m_butOpenPage->setGeometry(250, 20, 80, 24);
    m_butCopyAddress = new QPushButton(LoadStr(TextCopyAddress), m_pnlSent);
    m_butCopyAddress->setObjectName(QStringLiteral("butCopyAddress"));
    m_butCopyAddress->setGeometry(334, 20, 86, 24);
    m_pnlSent->hide();
    connect(m_butOpenPage, &QPushButton::clicked, this, &SendPanel::imgYourPageClick);
    connect(m_butCopyAddress, &QPushButton::clicked, this, &SendPanel::copyPageAddress);

    m_imgWebBack = new ImageBox(QStringLiteral("imgWebBack"), this);
    // WebBackOrigin fixes the picture's place in the panel. timUploadTimer() subtracts it to turn
    // frame positions in panel coordinates into positions on the picture.
    m_imgWebBack->setGeometry(WebBackOrigin.x(), WebBackOrigin.y(), 420, 210);

    m_imgUploadLeft = new ImageBox(QStringLiteral("imgUploadLeft"), this, true);
    m_imgUploadLeft->setGeometry(192, 70, 64, 64);
    m_imgUploadRight = new ImageBox(QStringLiteral("imgUploadRight"), this, true);
    m_imgUploadRight->setGeometry(548, 70, 64, 64);
    m_lblUpRotate1 = makeLabel("lblUpRotate1", this, QRect(192, 136, 64, 14));
    m_lblUpRotate2 = makeLabel("lblUpRotate2", this, QRect(548, 136, 64, 14));
    for (QLabel *label : {m_lblUpRotate1, m_lblUpRotate2})
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Only the left button swaps between the pressed and raised arrow pictures. The turn itself
    // starts from ImageBox::clicked.
    const auto arrow = [this](ImageBox *box, const QString &side, void (SendPanel::*click)()) {
        connect(box, &ImageBox::pressed, this, [box, side](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                box->drawResource(QStringLiteral("Web_%1Dn").arg(side));
        });
        connect(box, &ImageBox::released, this, [box, side](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                box->drawResource(QStringLiteral("Web_%1Up").arg(side));
        });
        connect(box, &ImageBox::clicked, this, click);
    };
    arrow(m_imgUploadLeft, QStringLiteral("Left"), &SendPanel::imgUploadLeftClick);
    arrow(m_imgUploadRight, QStringLiteral("Right"), &SendPanel::imgUploadRightClick);

    // The partners' logos and the user's page share the magnifier; one
    // shows at a time.
    for (int index = 0; index < PartnerCount; ++index) {
        auto *logo = new ImageBox(Partners().at(index).image, this, true);
        logo->setGeometry(364, 160, 80, 60);
        logo->hide();
        connect(logo, &ImageBox::clicked, this, [this, index] { partnerClick(index); });
        m_partnerImages << logo;
    }
    m_imgYourPage = new ImageBox(QStringLiteral("imgYourPage"), this, true);
    m_imgYourPage->setGeometry(374, 153, 60, 72);
    m_imgYourPage->hide();
    connect(m_imgYourPage, &ImageBox::clicked, this, &SendPanel::imgYourPageClick);

    // The label starts 206 wide centred on 404, from x 301 to 507. showCaption() widens it around
    // the same centre.
    m_lblMag = makeLabel("lblMag", this, QRect(CaptionCentre - 103, CaptionTop, 206, 16));
    m_lblMag->setAlignment(Qt::AlignCenter);
    m_lblMag->hide();

    m_imgUpload = new ImageBox(QStringLiteral("imgUpload"), this, true);
    m_imgUpload->setGeometry(512, 184, 64, 64);
    m_imgUpload->setToolTip(LoadStr(TextClickToSend));
    connect(m_imgUpload, &ImageBox::clicked, this, &SendPanel::imgUploadClick);
    // The keyboard reaches it too, and it says where the page goes.
    m_imgUpload->setKeyboardButton(LoadStr(TextSendPage));
    // currentIndexChanged also fires when code sets the index, so the accessible name follows
    // FillServerBox() too.
    connect(m_cmbServers, &QComboBox::currentIndexChanged, this, &SendPanel::nameSendButton);

    m_timUpload = new QTimer(this);
    m_timUpload->setObjectName(QStringLiteral("timUpload"));
    // Each upload frame lasts 50 ms; each web-turn frame lasts 250 ms.
    m_timUpload->setInterval(50);
    connect(m_timUpload, &QTimer::timeout, this, &SendPanel::timUploadTimer);
    m_timWebAn = new QTimer(this);
    m_timWebAn->setObjectName(QStringLiteral("timWebAn"));
    m_timWebAn->setInterval(250);
    connect(m_timWebAn, &QTimer::timeout, this, &SendPanel::timWebAnTimer);

    // Texts, pictures and help topics come from the panel's own table.
    ApplyControlTable(*this, controlTable());
    NameAfterLabel(m_lblUpServer, m_cmbServers);
    NameAfterLabel(m_lblUploadFiles, m_lstFiles);
    // The server column is laid out last, after the table has set the texts; this is where the
    // files label gets its place.
    layOutServerColumn();
}

const ControlTable &SendPanel::controlTable()
{
    // The table is built once, on the first call, and shared by every panel. Its keys are object
    // names, which is why each control above gets one.
    static const ControlTable table{
        .texts =
            {
                {5001, "spdEditWWW"},
                {5002, "lblUpServer"},
                {5003, "lblUpRotate1"},
                {5003, "lblUpRotate2"},
                {5004, "lblUpDesc"},
                {5005, "lblUploadFiles"},
                {5006, "chkLogo"},
            },
        .art =
            {
                {"imgUploadLeft", "Web_LeftUp"},
                {"imgUploadRight", "Web_RightUp"},
                {"imgTarvPage", "Web_Tarv"},
                {"imgEvendPage", "Web_Evend"},
                {"imgZDNetPage", "Web_ZDNet"},
                {"imgSunPage", "Web_Sun"},
                {"imgWebBack", "Web_Back"},
                {"imgUpload", "Web_Page"},
                {"imgTechTalkPage", "Web_TechTalk"},
                {"imgTucowsPage", "Web_Tucows"},
                {"imgLookSmartPage", "Web_LookSmart"},
                {"imgYourPage", "Web_Your"},
            },
        .helpNumbers = {{"lstFiles", 41}},
        .topics =
            {
                {"imgUpload", 40, true},
                {"lstFiles", 41, true},
                {"imgWebBack", 75, true},
                {"chkLogo", 104, true},
                {"spdEditWWW", 79, false},
                {"cmbServers", 38, false},
            },
        // The hand shows what opens a page or answers a click.
        .pointers =
            {
                {"imgYourPage", PointerKind::Hand},
                {"imgTarvPage", PointerKind::Hand},
                {"imgEvendPage", PointerKind::Hand},
                {"imgZDNetPage", PointerKind::Hand},
                {"imgSunPage", PointerKind::Hand},
                {"imgTechTalkPage", PointerKind::Hand},
                {"imgTucowsPage", PointerKind::Hand},
                {"imgLookSmartPage", PointerKind::Hand},
                {"imgUpload", PointerKind::Hand},
                {"imgUploadLeft", PointerKind::Hand},
                {"imgUploadRight", PointerKind::Hand},
            },
    };
    return table;
}

// ---- entering and leaving ---------------------------------------------------

void SendPanel::enterStage()
{
    // Each entry starts with an empty magnifier and no caption until the web is turned or an
    // upload ends.
    MagnifierIndex = MagnifierEmpty;
    hideMagnifierImages();
    showCaption(QString());
    // A new upload is ahead: the instruction says how.
    m_pnlSent->hide();
    m_lblUpDesc->show();
    m_imgUpload->show();
    m_imgUpload->raise();
    FillServerBox();
    // Resources are collected before the file list is refilled, because UpdateFileList() shows
    // what m_resources holds.
    CollectResources();
    UpdateFileList();
    // Said once the stage is on screen, not in the middle of the switch.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            warnIfPasswordUnreadable();
    });
}

void SendPanel::leaveStage()
{
    m_imgYourPage->hide();
    // Stopping mid-animation resets both frame counters and redraws the plain web, so the next
    // click or turn starts from its first frame. enterStage() shows the flashing page again.
    if (m_timUpload->isActive() || m_timWebAn->isActive()) {
        m_timUpload->stop();
        m_timWebAn->stop();
        UploadFrame = 0;
        WebFrame = 0;
        drawWebBack();
    }
}

void SendPanel::timFlashPageTimer()
{
    // Each call switches between the flash picture and the plain one; imgUploadClick() sets
    // m_flashOn to true before an upload.
    m_imgUpload->drawResource(m_flashOn ? QStringLiteral("Web_PageFlash") : QStringLiteral("Web_Page"));
    m_flashOn = !m_flashOn;
}

// ---- servers and files ------------------------------------------------------

void SendPanel::FillServerBox()
{
    m_cmbServers->clear();
    QStringList names;
    int widest = 0;
    const QFontMetrics metrics(m_cmbServers->font());
    for (int index = 0; index < m_servers.size(); ++index) {
        const tWWWServerType1 &server = m_servers.at(index);
        // Nameless records get no item. Each item carries its index in m_servers as data, so item
        // rows and server indexes can differ: for servers A, a nameless one and B, the items are
        // A→0 and B→2.
        if (server.Name.isEmpty())
            continue;
        // The item knows its server: the box leaves nameless records out.
        const QString shown = ServerNameForDisplay(server.Name);
        m_cmbServers->addItem(shown, index);
        m_cmbServers->setItemData(m_cmbServers->count() - 1, shown + QStringLiteral("\n") + server.Address,
                                  Qt::ToolTipRole);
        names << server.Name;
        widest = qMax(widest, metrics.horizontalAdvance(shown));
    }
    // A long name is shown whole in the open list.
    m_cmbServers->view()->setMinimumWidth(widest + 32);
    const QString lastServer = LastServer(SettingsStore::shared());
    // names follows the items one for one, so the index ServerBoxSelection returns is also an item
    // row.
    if (!names.isEmpty())
        m_cmbServers->setCurrentIndex(ServerBoxSelection(names, lastServer));

    // The same servers to tick, the last ones ticked (or the box's alone).
    const QSignalBlocker quiet(m_lstServers);
    m_lstServers->clear();
    // ticked holds row numbers. The list is built from the box's items in the same order, so a row
    // in one is the same server in the other.
    const QList<int> ticked
        = TickedServerSelection(names, TickedServers(SettingsStore::shared()), lastServer);
    for (int item = 0; item < m_cmbServers->count(); ++item) {
        auto *entry = new QListWidgetItem(m_cmbServers->itemText(item), m_lstServers);
        entry->setData(Qt::UserRole, m_cmbServers->itemData(item));
        entry->setToolTip(m_cmbServers->itemData(item, Qt::ToolTipRole).toString());
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entry->setCheckState(ticked.contains(item) ? Qt::Checked : Qt::Unchecked);
    }
    if (!ticked.isEmpty())
        m_lstServers->setCurrentRow(ticked.first());
    m_chkSeveral->setChecked(SendsToSeveralServers(SettingsStore::shared()));
    layOutServerColumn();
    nameSendButton();
}

void SendPanel::layOutServerColumn()
{
    // The column's layout depends on the number of servers and the several-servers mode.
    const int servers = m_cmbServers->count();
    const bool several = sendsToSeveral();
    m_butAddServer->setVisible(servers == 0);
    m_cmbServers->setVisible(servers > 0 && !several);
    m_lstServers->setVisible(several);
    // One server leaves nothing to choose among.
    m_chkSeveral->setVisible(servers > 1);
    // When the several-servers box shows, the list fills 22 to 92 and the box sits at 96. The
    // wizard button is then at 118, the files label at 152, and the files list at 170 with height
    // 60. In single mode the box moves to 48 and the files list gets 108.
    int top = 22;
    if (several) {
        m_lstServers->setGeometry(8, top, 176, 70);
        top += 74;
    } else {
        top += 26;
    }
    if (m_chkSeveral->isVisible()) {
        m_chkSeveral->setGeometry(8, top, 176, 20);
        top += 22;
    }
    m_spdEditWWW->setGeometry(8, top, 176, 26);
    top += 34;
    m_lblUploadFiles->setGeometry(8, top, 176, 16);
    top += 18;
    m_lstFiles->setGeometry(8, top, 176, 230 - top);
}

bool SendPanel::sendsToSeveral() const
{
    // With one server or none, a saved several-servers setting is ignored and the single box
    // decides.
    return m_cmbServers->count() > 1 && m_chkSeveral->isChecked();
}

QList<int> SendPanel::serversToSendTo() const
{
    QList<int> chosen;
    if (!sendsToSeveral()) {
        // selectedServer() points into m_servers, so subtracting the start of its data gives the
        // server's index.
        if (const tWWWServerType1 *server = selectedServer())
            chosen << int(server - m_servers.constData());
        return chosen;
    }
    // Only checked rows whose stored index is still inside m_servers count, in list order.
    for (int row = 0; row < m_lstServers->count(); ++row) {
        const QListWidgetItem *entry = m_lstServers->item(row);
        bool ok = false;
        const int index = entry->data(Qt::UserRole).toInt(&ok);
        if (entry->checkState() == Qt::Checked && ok && index >= 0 && index < m_servers.size())
            chosen << index;
    }
    return chosen;
}

void SendPanel::nameSendButton()
{
    // The flashing page says where it goes: "Send the page to A and B".
    QStringList names;
    // The names come in the order serversToSendTo() returns them; with no server chosen the plain
    // send text is used.
    for (const int index : serversToSendTo())
        names << ServerNameForDisplay(m_servers.at(index).Name);
    m_imgUpload->setAccessibleName(names.isEmpty() ? LoadStr(TextSendPage)
                                                   : LoadStr(TextSendPageTo).arg(JoinedServerNames(names)));
}

void SendPanel::chkSeveralClick()
{
    SetSendsToSeveralServers(SettingsStore::shared(), m_chkSeveral->isChecked());
    layOutServerColumn();
    nameSendButton();
    warnIfPasswordUnreadable();
    // The address depends on the mode: addressServer() uses the server the upload reached only in
    // several mode.
    if (m_pnlSent->isVisible())
        m_txtPageAddress->setText(pageAddress());
}

void SendPanel::lstServersChange(QListWidgetItem *item)
{
    // All ticked names are saved, not just the changed item's, so the stored set always matches
    // the list.
    QStringList ticked;
    for (const int index : serversToSendTo())
        ticked << m_servers.at(index).Name;
    SetTickedServers(SettingsStore::shared(), ticked);
    nameSendButton();
    // A server just ticked whose password cannot be read is told at once.
    bool ok = false;
    // A null item gives -1 and no warning. Only a tick that was just set warns, so unticking an
    // unreadable server stays quiet.
    const int index = item ? item->data(Qt::UserRole).toInt(&ok) : -1;
    if (ok && index >= 0 && index < m_servers.size() && item->checkState() == Qt::Checked
        && m_servers.at(index).PasswordUnreadable)
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok,
                              UnreadablePasswordsMessage({m_servers.at(index)}));
}

const tWWWServerType1 *SendPanel::selectedServer() const
{
    bool ok = false;
    const int index = m_cmbServers->currentData().toInt(&ok);
    // An empty box has no current data, so the conversion fails and null is returned.
    if (!ok || index < 0 || index >= m_servers.size())
        return nullptr;
    return &m_servers.at(index);
}

void SendPanel::cmbServersChange()
{
    const tWWWServerType1 *server = selectedServer();
    if (!server)
        return;
    SetLastServer(SettingsStore::shared(), server->Name);
    // The address shown is the one Open page opens: the chosen server's.
    if (m_pnlSent->isVisible())
        m_txtPageAddress->setText(pageAddress());
    warnIfPasswordUnreadable();
}

void SendPanel::warnIfPasswordUnreadable()
{
    // Every server the page would go to whose password cannot be read.
    ServerList unreadable;
    // The warning lists every unreadable server the page would go to in a single prompt, not one
    // prompt each.
    for (const int index : serversToSendTo()) {
        if (m_servers.at(index).PasswordUnreadable)
            unreadable << m_servers.at(index);
    }
    if (!unreadable.isEmpty())
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok,
                              UnreadablePasswordsMessage(unreadable));
}

void SendPanel::CollectResources()
{
    // A page without a name has no file yet: the list stays as it was.
    const QString document = m_page.fileName();
    if (document.isEmpty())
        return;
    // The namespace qualifier calls the free function of the same name, not this member.
    m_resources = velmora::CollectResources(PageFileForDocument(document, HTMLFolder()), HTMLFolder());
}

void SendPanel::UpdateFileList()
{
    m_lstFiles->clear();
    // The list shows whatever m_resources holds, so an unnamed page keeps the last collection.
    m_lstFiles->addItems(FilesToUpload(m_resources, m_page.fileName()));
}

void SendPanel::spdEditWWWClick()
{
    // The server box is refilled after the wizard whether or not it saved.
    TfrmServerWizard wizard(m_servers, m_presets, SettingsStore::shared(), window());
    wizard.run();
    FillServerBox();
    // The wizard's choice is a server index. findData maps it back to a box item, and gives -1
    // when nothing was saved or the server has no name.
    const int chosen = wizard.saved() ? wizard.serverToSelect() : -1;
    const int item = m_cmbServers->findData(chosen);
    if (chosen < 0 || item < 0)
        return;
    // As if the user had chosen it: it becomes "LastServer".
    m_cmbServers->setCurrentIndex(item);
    cmbServersChange();
}

// ---- the upload -------------------------------------------------------------

void SendPanel::imgUploadClick()
{
    // A click during the animation is ignored. The checks run in order (servers, saved file,
    // publish problem), and the first one that fails shows its message and stops.
    if (m_timUpload->isActive())
        return;
    if (serversToSendTo().isEmpty()) {
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok, LoadStr(TextNoServer));
        return;
    }
    if (m_page.fileName().isEmpty()) {
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok, LoadStr(TextNotSaved));
        return;
    }
    if (const QString problem = DocumentPublishProblem(m_page.fileName()); !problem.isEmpty()) {
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok, problem);
        return;
    }
    m_flashOn = true;
    UploadFrame = 0;
    // Nothing is sent yet: timUploadTimer() plays the frames and calls UploadFiles() after the
    // last one.
    m_timUpload->start();
}

void SendPanel::drawWebBack(const QString &frame, QPoint at)
{
    // Each picture is made whole and then shown: no half-drawn frame.
    QImage picture = ResourceBitmap(QStringLiteral("Web_Back"));
    // An empty frame name gives the plain web; `at` is in the background picture's coordinates.
    if (!frame.isEmpty()) {
        QPainter painter(&picture);
        DrawResourceBitmap(painter, frame, at.x(), at.y());
    }
    m_imgWebBack->setPicture(picture);
}

void SendPanel::timUploadTimer()
{
    const QList<velmora::UploadFrame> &frames = UploadFrames();
    if (UploadFrame < frames.size()) {
        // The first tick hides the flashing page and plays the sound; each tick then advances by
        // one frame.
        if (UploadFrame == 0) {
            m_imgUpload->hide();
            PlayWave(QStringLiteral("wavUpload"));
        }
        const velmora::UploadFrame &frame = frames.at(UploadFrame);
        drawWebBack(frame.bitmap, frame.panelPos - WebBackOrigin);
        ++UploadFrame;
        return;
    }

    // The page has landed in the web: now it is sent.
    drawWebBack();
    UploadFrame = 0;
    // The timer is stopped before the upload, so no tick arrives while it runs.
    m_timUpload->stop();
    // This is true when at least one server received the page. m_reachedAll, set by UploadFiles(),
    // tells whether every server did.
    const bool succeeded = UploadFiles();
    if (succeeded) {
        emit pageSent();
        // Shown at once, so that the window behind the fireworks says it.
        showPageAddress();
        // The fireworks only when the page went everywhere it was sent: a
        // server that failed was shown in the upload window.
        if (m_reachedAll && TfrmJoy::wanted()) {
            TfrmJoy joy(window());
            joy.run();
        }
        // From now on the magnifier's cycle can include the user's page, and the magnifier moves
        // to it.
        PageUploaded = true;
        MagnifierIndex = YourPageIndex;
        DisplayMagnifier();
        // The hand goes to the page next.
        m_butOpenPage->setFocus();
        if (!m_reachedAll) {
            // The page is back: the user may try again (what a server has
            // already is not sent twice).
            m_imgUpload->show();
            m_imgUpload->raise();
        }
    } else {
        // The page is back, flashing: the user may try again.
        m_imgUpload->show();
        m_imgUpload->raise();
    }
    emit uploadEnded(succeeded);
}

bool SendPanel::UploadFiles()
{
    // There is one job per chosen server, in the same order, so job j belongs to servers.at(j).
    // The trust loop below relies on that.
    const QList<int> servers = serversToSendTo();
    if (servers.isEmpty())
        return false;
    QList<UploadJob> jobs;
    for (const int index : servers) {
        UploadJob job
            = PageUploadJob(m_servers.at(index), m_presets, m_page.fileName(), HTMLFolder(), m_resources);
        job.SendEveryFile = m_chkEveryFile->isChecked();
        job.RemovePersonalData = ReadPictureSettings(SettingsStore::shared()).RemovePersonalData;
        jobs << job;
    }
    TfrmUpload upload(jobs, window());
    upload.run();
    m_lastOutcome = upload.outcomeText();
    m_reachedAll = upload.UploadSucceeded();
    m_addressServer.clear();
    // The address shown later comes from the first job, in order, that reached its server.
    for (int job = 0; job < jobs.size(); ++job) {
        if (m_addressServer.isEmpty() && upload.SentTo(job))
            m_addressServer = jobs.at(job).Server.Name;
    }
    QStringList problems;
    // Identities the upload window marks for trust are stored now. Their notices and any save
    // error are gathered into one error prompt.
    for (int job = 0; job < jobs.size(); ++job) {
        if (upload.identityToTrust(job).isEmpty())
            continue;
        // Stored now; the next click on the page uploads with it.
        const ServerListSaveResult stored = TrustServerIdentity(SettingsStore::shared(), m_servers,
                                                                servers.at(job), upload.identityToTrust(job));
        problems << stored.Notices;
        if (!stored.Saved)
            problems << LoadStr(TextTrustNotStored).arg(stored.Error);
    }
    if (!problems.isEmpty())
        Prompt::current().ask(window(), PromptKind::Error, PromptButtons::Ok,
                              problems.join(QStringLiteral("\n\n")));
    // This is true when any job reached its server, even if others failed.
    return upload.SentToAny();
}

// ---- the web ----------------------------------------------------------------

void SendPanel::imgUploadLeftClick()
{
    // The direction is read on each tick by timWebAnTimer(); the turn itself is done in turnWeb().
    RotateLeft = true;
    m_timWebAn->start();
    PlayWave(QStringLiteral("wavWebTurn"));
}

void SendPanel::imgUploadRightClick()
{
    RotateLeft = false;
    m_timWebAn->start();
    PlayWave(QStringLiteral("wavWebTurn"));
}

void SendPanel::timWebAnTimer()
{
    if (RotateLeft)
        MoveWebLeft();
    else
        MoveWebRight();
}

void SendPanel::MoveWebRight()
{
    turnWeb(false);
}

void SendPanel::MoveWebLeft()
{
    turnWeb(true);
}

void SendPanel::turnWeb(bool left)
{
    // Ticks 1 to 4 draw frames 0 to 3 of the turn, and the first tick hides the magnifier. Tick 5
    // draws the plain web, stops the timer and moves the magnifier one step.
    ++WebFrame;
    if (WebFrame == 1)
        hideMagnifierImages();
    if (WebFrame < TurnTicks) {
        drawWebBack(WebTurnFrames(left).at(WebFrame - 1), WebTurnOrigin);
        return;
    }
    drawWebBack();
    WebFrame = 0;
    m_timWebAn->stop();
    // The index may step outside the partners here. DisplayMagnifier() passes it through
    // MagnifierInCycle() before using it.
    MagnifierIndex += left ? -1 : 1;
    DisplayMagnifier();
}

void SendPanel::hideMagnifierImages()
{
    for (ImageBox *logo : std::as_const(m_partnerImages))
        logo->hide();
    m_imgYourPage->hide();
}

void SendPanel::DisplayMagnifier()
{
    MagnifierIndex = MagnifierInCycle(MagnifierIndex, PageUploaded);
    hideMagnifierImages();
    // After the cycle, the index is either YourPageIndex or an index into m_partnerImages.
    ImageBox *shown = MagnifierIndex == YourPageIndex ? m_imgYourPage : m_partnerImages.at(MagnifierIndex);
    shown->show();
    shown->raise();
    showCaption(MagnifierCaption(MagnifierIndex));
}

void SendPanel::showCaption(const QString &caption)
{
    // Centred where it stands, and as wide as a long partner's name needs.
    m_lblMag->setText(caption);
    // The label is at least 206 wide. A caption 250 pixels wide gives width 262 and x = 404 − 131
    // = 273. An empty caption hides the label.
    const int width = qMax(206, m_lblMag->fontMetrics().horizontalAdvance(caption) + 12);
    m_lblMag->setGeometry(CaptionCentre - width / 2, CaptionTop, width, 16);
    m_lblMag->setVisible(!caption.isEmpty());
}

const tWWWServerType1 *SendPanel::addressServer() const
{
    // In several mode the page's address comes from the first server the upload reached. If that
    // name is missing from m_servers, the box's server is used instead.
    if (sendsToSeveral() && !m_addressServer.isEmpty()) {
        for (const tWWWServerType1 &server : std::as_const(m_servers)) {
            if (server.Name == m_addressServer)
                return &server;
        }
    }
    return selectedServer();
}

QString SendPanel::pageAddress() const
{
    const tWWWServerType1 *server = addressServer();
    // With no server the address is empty; imgYourPageClick() then opens nothing.
    return server ? UploadedPageAddress(SiteAddress(*server), m_page.fileName()) : QString();
}

void SendPanel::showPageAddress()
{
    // The instruction to click the flashing page has done its work.
    m_lblUpDesc->hide();
    m_txtPageAddress->setText(pageAddress());
    // The cursor goes to the start, so a long address shows its beginning.
    m_txtPageAddress->setCursorPosition(0);
    m_pnlSent->show();
    m_pnlSent->raise();
}

void SendPanel::copyPageAddress()
{
    QGuiApplication::clipboard()->setText(m_txtPageAddress->text());
}

void SendPanel::partnerClick(int index)
{
    OpenAddress(PartnerAddress(index), window());
}

void SendPanel::imgYourPageClick()
{
    const QString address = pageAddress();
    // The page opens only after a successful upload, and only while an address can be built.
    if (!PageUploaded || address.isEmpty())
        return;
    OpenAddress(address, window());
}

}  // namespace velmora
