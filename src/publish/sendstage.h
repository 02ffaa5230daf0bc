#pragma once
// The send stage's rules, free of widgets: which server the box starts on,
// what the file list shows, the upload a click starts, the frames of the
// flying page, the partners under the magnifier and their cycle, and the
// address of the uploaded page.

#include "html/resourcecollector.h"
#include "publish/serverrecords.h"
#include "publish/uploadengine.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace velmora {

struct DocumentReadResult;
class SettingsStore;

// The server box: the index of the entry to select among `names` (the box's
// items, in list order) when the last server chosen was `lastServer`: the
// item with exactly that text, else the first; -1 for an empty box.
int ServerBoxSelection(const QStringList &names, const QString &lastServer);

// The list of servers to send to at once: the indexes in `names` of the
// servers `ticked` names that are still there, in list order; when none
// is, the server box's choice alone (ServerBoxSelection).
QList<int> TickedServerSelection(const QStringList &names, const QStringList &ticked,
                                 const QString &lastServer);

// Whether the page goes to several servers at once, and to which: kept in
// the settings beside the last server chosen (a section of its own, which
// saving the server list leaves alone).
bool SendsToSeveralServers(const SettingsStore &store);
void SetSendsToSeveralServers(SettingsStore &store, bool several);
QStringList TickedServers(const SettingsStore &store);
void SetTickedServers(SettingsStore &store, const QStringList &names);

// The page's name on this computer: the document's file name without folder
// and extension, followed by ".html" ("My Page.html" for .../My Page.qmp).
QString PageNameForDocument(const QString &docFileName);

// What the file list shows: each referred file as the page writes it, then
// the page itself when the document has a name.
QStringList FilesToUpload(const QList<ResourceDetail> &resources, const QString &docFileName);

// Why the saved document `docFileName` is not published, for the user, or
// empty when it reads whole. Part of a page (a document cut short or
// damaged, or one of another version) would replace the whole page on the
// server. The second form takes the result of a read already made.
QString DocumentPublishProblem(const QString &docFileName);
QString DocumentPublishProblem(const QString &docFileName, const DocumentReadResult &read);

// The upload of a saved page to `server`: its HTML file in `htmlFolder` and
// the files it refers to, with the server's preset from `presets`.
UploadJob PageUploadJob(const tWWWServerType1 &server, const ISPList &presets, const QString &docFileName,
                        const QString &htmlFolder, const QList<ResourceDetail> &resources);

// Where the uploaded page can be seen: the site's web address (SiteAddress)
// joined with the page name, every blank removed (MyPage.html for
// My Page.qmp, as the upload names it on the server). An address typed
// without a scheme ("www.example.com/~me") is taken as an http address.
// "" when the site has no address.
QString UploadedPageAddress(const QString &siteAddress, const QString &docFileName);

// ---- the flying page --------------------------------------------------------

// The web picture's place on the send panel: frames given in panel
// positions are drawn into it at their position minus this.
inline constexpr QPoint WebBackOrigin(192, 70);

struct UploadFrame {
    QString bitmap;
    QPoint panelPos;
};

// The frames of the page flying into the web, in order; the tick after the
// last one ends the animation and starts the upload.
const QList<UploadFrame> &UploadFrames();

// ---- the web and its magnifier ----------------------------------------------

// What the magnifier can show, in cycle order: the seven partners, then the
// user's own page (shown only once a page was uploaded).
inline constexpr int MagnifierEmpty = -1;
inline constexpr int PartnerCount = 7;
inline constexpr int YourPageIndex = 7;

struct Partner {
    QString image;           // the image control under the magnifier
    int nameId;              // its name in the string table, with a leading blank
    QString addressSetting;  // section General: the partner's home page address
    QString defaultAddress;  // used when the setting is missing or empty
};

// The seven partners by magnifier index (0 the maker ... 6 LookSmart).
const QList<Partner> &Partners();

// A partner's home page address (the maker's is HomePageAddress()).
QString PartnerAddress(int index);

// `index` brought into the cycle: below 0 it is the last entry (the user's
// page once one was uploaded, else the last partner); the user's page
// without an upload, and anything past it, wraps to the first partner.
int MagnifierInCycle(int index, bool pageUploaded);

// The caption under the magnifier for the entry `index` (in the cycle).
QString MagnifierCaption(int index);

// Frames of one turn of the web, drawn at (72, 0) of the web picture in
// this order for a turn to the right, the other way round for a turn left.
QStringList WebTurnFrames(bool turnLeft);
inline constexpr QPoint WebTurnOrigin(72, 0);

}  // namespace velmora
