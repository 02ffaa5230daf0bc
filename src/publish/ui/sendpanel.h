#pragma once
// The send stage (`pnlSend`): the server box (or, with "Send to several
// servers" ticked, a list of servers to tick), the files to upload, the logo
// check box (the page's logo, kept in the page document), and the web
// picture with the flashing page that starts the upload. A click on the
// page flies it into the web and opens the upload window; after a
// successful upload the fireworks window congratulates the user, the
// user's page appears under the magnifier, from where a click opens it in
// the browser, and its web address takes the instruction's place with a
// button to open it and one to copy it. With no server, a button in the
// server box's place opens the server wizard. The arrows turn the web,
// bringing one partner's logo after another under the magnifier.
//
// The server list and the presets belong to the main window; the panel
// shows them, and the server wizard it opens changes the list in place.

#include "html/resourcecollector.h"
#include "publish/serverrecords.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QToolButton;

namespace velmora {

struct ControlTable;

class ImageBox;
class PageDocument;

class SendPanel : public QWidget
{
    Q_OBJECT

public:
    SendPanel(PageDocument &page, ServerList &servers, const ISPList &presets, QWidget *parent = nullptr);
    // The panel's texts, pictures and help topics, by control.
    static const ControlTable &controlTable();

    // The send stage was entered: the magnifier is empty, the flashing page
    // is shown, and the server box and the list of files are filled afresh.
    void enterStage();
    // Every stage change: the user's page leaves the magnifier and the
    // page's flight or a turn of the web stops where it is.
    void leaveStage();
    // One tick of the flashing page (timFlashPage, every 500 ms).
    void timFlashPageTimer();

    void FillServerBox();
    // The user chose a server: it is remembered as "LastServer".
    void cmbServersChange();
    // The user ticked or unticked "Send to several servers", or a server
    // in the list: both are remembered, and a server to send to whose
    // password cannot be read is told at once.
    void chkSeveralClick();
    void lstServersChange(QListWidgetItem *item);
    void CollectResources();
    void UpdateFileList();
    // Opens the server wizard; afterwards the box is filled again and a
    // server the wizard added or changed is selected.
    void spdEditWWWClick();

    // The upload: the click, the page's flight (timUpload, every 50 ms) and
    // the upload window; UploadFiles returns whether the page reached a
    // server (lastUploadReachedAll() says whether it reached every one).
    void imgUploadClick();
    void timUploadTimer();
    bool UploadFiles();

    // The web: a click on an arrow turns it (timWebAn, every 250 ms).
    void imgUploadLeftClick();
    void imgUploadRightClick();
    void timWebAnTimer();
    void MoveWebRight();
    void MoveWebLeft();
    void DisplayMagnifier();
    // A click on a partner's logo (0 the maker ... 6 LookSmart) opens its
    // home page; one on the user's page opens the uploaded page.
    void partnerClick(int index);
    void imgYourPageClick();
    // After a successful upload: the uploaded page's web address, shown
    // with a button that opens it and one that copies it.
    QString pageAddress() const;
    void copyPageAddress();

    // What the magnifier shows (-1 nothing, 0-6 a partner, 7 the user's
    // page), set to -1 each time the stage is entered.
    int MagnifierIndex = -1;
    // A page was uploaded in this run; never cleared.
    bool PageUploaded = false;
    int UploadFrame = 0;
    int WebFrame = 0;
    bool RotateLeft = false;

    const QList<ResourceDetail> &ResourceList() const { return m_resources; }
    // The last upload's outcome in one line, and why.
    QString lastUploadOutcome() const { return m_lastOutcome; }
    // The server the box shows, or null for an empty box.
    const tWWWServerType1 *selectedServer() const;
    // Where a click on the page sends it: the ticked servers when it goes
    // to several, else the box's server; indexes in the server list.
    QList<int> serversToSendTo() const;
    bool sendsToSeveral() const;
    bool lastUploadReachedAll() const { return m_reachedAll; }

    QCheckBox *chkLogo() const { return m_chkLogo; }
    QCheckBox *chkEveryFile() const { return m_chkEveryFile; }
    QComboBox *cmbServers() const { return m_cmbServers; }
    QCheckBox *chkSeveral() const { return m_chkSeveral; }
    QListWidget *lstServers() const { return m_lstServers; }
    QListWidget *lstFiles() const { return m_lstFiles; }
    ImageBox *imgUpload() const { return m_imgUpload; }
    ImageBox *imgWebBack() const { return m_imgWebBack; }
    ImageBox *imgYourPage() const { return m_imgYourPage; }
    ImageBox *imgUploadLeft() const { return m_imgUploadLeft; }
    ImageBox *imgUploadRight() const { return m_imgUploadRight; }
    QLabel *lblMag() const { return m_lblMag; }
    QTimer *timUpload() const { return m_timUpload; }
    QTimer *timWebAn() const { return m_timWebAn; }

signals:
    // The upload worked: the main window moves on to stage 4 (sent).
    void pageSent();
    // A click on the page has run its course: the upload window has closed
    // and, after a success, the fireworks too.
    void uploadEnded(bool succeeded);

private:
    // The left column: the server box or the list of servers, and below
    // them what follows, moved down for the taller list.
    void layOutServerColumn();
    void nameSendButton();
    // The server whose web address is shown after an upload: the first that
    // got the page when it went to several, else the box's server.
    const tWWWServerType1 *addressServer() const;
    void turnWeb(bool left);
    void hideMagnifierImages();
    void showCaption(const QString &caption);
    void warnIfPasswordUnreadable();
    void showPageAddress();
    void drawWebBack(const QString &frame = QString(), QPoint at = QPoint());

    PageDocument &m_page;
    ServerList &m_servers;
    const ISPList &m_presets;
    QList<ResourceDetail> m_resources;
    QString m_lastOutcome;
    bool m_reachedAll = false;
    QString m_addressServer;  // by name, when the page went to several servers
    bool m_flashOn = false;   // the next flash shows the lit page

    QLabel *m_lblUpServer;
    QComboBox *m_cmbServers;
    QPushButton *m_butAddServer;  // in the box's place while there is no server
    QListWidget *m_lstServers;    // in the box's place while several are ticked
    QCheckBox *m_chkSeveral;      // shown from two servers on
    QToolButton *m_spdEditWWW;
    QLabel *m_lblUploadFiles;
    QListWidget *m_lstFiles;
    QCheckBox *m_chkLogo;
    QCheckBox *m_chkEveryFile;
    QLabel *m_lblUpDesc;
    QWidget *m_pnlSent;  // in the instruction's place after an upload
    QLineEdit *m_txtPageAddress;
    QPushButton *m_butOpenPage;
    QPushButton *m_butCopyAddress;
    ImageBox *m_imgWebBack;
    ImageBox *m_imgUploadLeft;
    ImageBox *m_imgUploadRight;
    QLabel *m_lblUpRotate1;
    QLabel *m_lblUpRotate2;
    ImageBox *m_imgUpload;
    QList<ImageBox *> m_partnerImages;  // by magnifier index
    ImageBox *m_imgYourPage;
    QLabel *m_lblMag;
    QTimer *m_timUpload;
    QTimer *m_timWebAn;
};

}  // namespace velmora
