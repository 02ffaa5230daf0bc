/*
 * Turns the send stage's choices into plain values and settings: which servers to start on or send
 * to, the names an upload uses, the address of the uploaded page, and the tables behind the
 * flying-page and magnifier animations. The SendTo section holds a Yes/No flag and numbered server
 * names, which the getters and setters below read and rewrite. Nothing here touches a widget;
 * callers pass lists and settings and draw what comes back.
 */
#include "publish/sendstage.h"

#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "documents/documentformat.h"
#include "html/pagegenerator.h"

#include <algorithm>
#include <QFileInfo>
#include <QUrl>

namespace velmora {

namespace {

enum Text {
    TextNotPublished = 10154,
    TextVisitPartner = 5077,
    TextViewYourPage = 5078,
};

const QString SendToSection = QStringLiteral("SendTo");
const QString SeveralValue = QStringLiteral("Several");
const QString ServerValue = QStringLiteral("Server%1");

}  // namespace

int ServerBoxSelection(const QStringList &names, const QString &lastServer)
{
    if (names.isEmpty())
        return -1;
    // An empty last server skips the lookup; otherwise only an item with exactly the same text
    // counts, so with names {"a","b"} and lastServer "b" the result is 1, and with "c" or "" it is
    // 0.
    const qsizetype last = lastServer.isEmpty() ? -1 : names.indexOf(lastServer);
    return last >= 0 ? int(last) : 0;
}

QList<int> TickedServerSelection(const QStringList &names, const QStringList &ticked,
                                 const QString &lastServer)
{
    QList<int> chosen;
    // Walks `names` rather than `ticked`, so the result follows list order and a ticked name no
    // longer in the list is dropped: names {"a","b","c"} with ticked {"c","x","a"} give {0, 2}.
    for (int index = 0; index < names.size(); ++index) {
        if (ticked.contains(names.at(index)))
            chosen << index;
    }
    // When no ticked name survives, this falls back to the one server the box would select, so a
    // non-empty list never yields an empty choice.
    if (chosen.isEmpty() && !names.isEmpty())
        chosen << ServerBoxSelection(names, lastServer);
    return chosen;
}

bool SendsToSeveralServers(const SettingsStore &store)
{
    // Only the exact text "Yes" means several servers; any other stored value counts as one.
    return store.value(QStringList{SendToSection}, SeveralValue) == QLatin1String("Yes");
}

void SetSendsToSeveralServers(SettingsStore &store, bool several)
{
    store.setValue(QStringList{SendToSection}, SeveralValue,
                   several ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QStringList TickedServers(const SettingsStore &store)
{
    // Server1, Server2, ...: a name may hold any character, so each has a
    // value of its own.
    QStringList names;
    // Reading stops at the first missing number, so values after a gap are not returned;
    // SetTickedServers writes them without gaps.
    for (int number = 1; store.hasValue({SendToSection}, ServerValue.arg(number)); ++number)
        names << store.value(QStringList{SendToSection}, ServerValue.arg(number));
    return names;
}

void SetTickedServers(SettingsStore &store, const QStringList &names)
{
    // The flag is read before the section is removed, because removing the section wipes the flag
    // too; it is written back right after.
    const bool several = SendsToSeveralServers(store);
    store.beginBatch();
    // Clearing the whole section first drops any numbered value that a longer earlier list left
    // behind.
    store.removeSection({SendToSection});
    store.setValue(QStringList{SendToSection}, SeveralValue,
                   several ? QStringLiteral("Yes") : QStringLiteral("No"));
    for (int index = 0; index < names.size(); ++index)
        store.setValue(QStringList{SendToSection}, ServerValue.arg(index + 1), names.at(index));
    store.commitBatch();
}

QString PageNameForDocument(const QString &docFileName)
{
    return StripExtension(QFileInfo(docFileName).fileName()) + QStringLiteral(".html");
}

QStringList FilesToUpload(const QList<ResourceDetail> &resources, const QString &docFileName)
{
    QStringList files;
    for (const ResourceDetail &resource : resources)
        files << resource.Reference;
    // A document without a name adds no page entry, so the list then holds only the referred
    // files.
    if (!docFileName.isEmpty())
        files << PageNameForDocument(docFileName);
    return files;
}

QString DocumentPublishProblem(const QString &docFileName)
{
    PageState page;
    return DocumentPublishProblem(docFileName, ReadDocument(docFileName, page));
}

QString DocumentPublishProblem(const QString &docFileName, const DocumentReadResult &read)
{
    if (read.isComplete())
        return {};
    // The message gets the file name without its folder, then the read's own message.
    return LoadStr(TextNotPublished).arg(QFileInfo(docFileName).fileName(), read.Message);
}

UploadJob PageUploadJob(const tWWWServerType1 &server, const ISPList &presets, const QString &docFileName,
                        const QString &htmlFolder, const QList<ResourceDetail> &resources)
{
    UploadJob job;
    job.Server = server;
    job.Preset = PresetForServer(presets, server);
    job.HTMLFolder = htmlFolder;
    job.PageFile = PageFileForDocument(docFileName, htmlFolder);
    for (const ResourceDetail &resource : resources)
        job.Resources << UploadFile{resource.Reference, resource.LocalPath};
    return job;
}

QString UploadedPageAddress(const QString &siteAddress, const QString &docFileName)
{
    if (siteAddress.trimmed().isEmpty())
        return {};
    // The document's file name, without folder, is joined onto the site address before its
    // extension is replaced by ".html"; every blank is then removed, in the site part as well.
    QString address
        = StripExtension(JoinURL(siteAddress, QFileInfo(docFileName).fileName())) + QStringLiteral(".html");
    address.remove(u' ');
    // Site addresses are often typed as "www.example.com/~me"; the browser
    // is only ever handed full addresses.
    if (!address.isEmpty() && QUrl(address).scheme().isEmpty())
        address.prepend(QStringLiteral("http://"));
    return address;
}

const QList<UploadFrame> &UploadFrames()
{
    static const QList<UploadFrame> frames = {
        {QStringLiteral("Web_Upload1"), QPoint(489, 102)}, {QStringLiteral("Web_Upload2"), QPoint(504, 151)},
        {QStringLiteral("Web_Upload3"), QPoint(501, 151)}, {QStringLiteral("Web_Upload4"), QPoint(500, 150)},
        {QStringLiteral("Web_Upload5"), QPoint(482, 150)}, {QStringLiteral("Web_Upload6"), QPoint(466, 149)},
        {QStringLiteral("Web_Upload7"), QPoint(463, 149)}, {QStringLiteral("Web_Upload8"), QPoint(442, 150)},
        {QStringLiteral("Web_Upload9"), QPoint(401, 142)},
    };
    return frames;
}

const QList<Partner> &Partners()
{
    // An entry's position is its magnifier index, so the order here is the cycle order.
    static const QList<Partner> partners = {
        {QStringLiteral("imgTarvPage"), 9410, QStringLiteral("HomePageAddress"),
         QString::fromLatin1(DefaultHomePageAddress)},
        {QStringLiteral("imgEvendPage"), 9411, QStringLiteral("EvendAddress"),
         QStringLiteral("http://www.evend.example/")},
        {QStringLiteral("imgTucowsPage"), 9412, QStringLiteral("TucowsAddress"),
         QStringLiteral("http://www.tucows.example/")},
        {QStringLiteral("imgZDNetPage"), 9413, QStringLiteral("ZDNetAddress"),
         QStringLiteral("http://www.zdnet.example/")},
        {QStringLiteral("imgSunPage"), 9414, QStringLiteral("SunAddress"),
         QStringLiteral("http://www.sun.example/")},
        {QStringLiteral("imgTechTalkPage"), 9415, QStringLiteral("TechTalkAddress"),
         QStringLiteral("http://www.techtalk.example/")},
        {QStringLiteral("imgLookSmartPage"), 9416, QStringLiteral("LookSmartAddress"),
         QStringLiteral("http://www.looksmart.example/")},
    };
    return partners;
}

QString PartnerAddress(int index)
{
    if (index < 0 || index >= PartnerCount)
        return {};
    // Index 0 skips the settings and asks HomePageAddress() instead.
    if (index == 0)
        return HomePageAddress();
    const Partner &partner = Partners().at(index);
    const QString address = ReadSetting(QStringLiteral("General"), partner.addressSetting);
    // A stored value of exactly "ERROR" is treated like a missing one and falls back to the
    // built-in address.
    if (address.isEmpty() || address == QLatin1String("ERROR"))
        return partner.defaultAddress;
    return address;
}

int MagnifierInCycle(int index, bool pageUploaded)
{
    // Stepping back from the first entry: -1 becomes 7, the user's page, after an upload, and 6,
    // the last partner, before one.
    if (index < 0)
        return pageUploaded ? YourPageIndex : PartnerCount - 1;
    // Stepping forward: 8, or 7 while nothing was uploaded, wraps to 0; any other index comes back
    // unchanged.
    if (index > YourPageIndex || (index == YourPageIndex && !pageUploaded))
        return 0;
    return index;
}

QString MagnifierCaption(int index)
{
    // The user's page is checked before the range test, since its index equals PartnerCount and
    // would otherwise get an empty caption.
    if (index == YourPageIndex)
        return LoadStr(TextViewYourPage);
    if (index < 0 || index >= PartnerCount)
        return {};
    return LoadStr(TextVisitPartner) + LoadStr(Partners().at(index).nameId);
}

QStringList WebTurnFrames(bool turnLeft)
{
    QStringList frames{QStringLiteral("Web_Rotate1"), QStringLiteral("Web_Rotate2"),
                       QStringLiteral("Web_Rotate3"), QStringLiteral("Web_Rotate4")};
    // A left turn plays the same four frames from last to first.
    if (turnLeft)
        std::reverse(frames.begin(), frames.end());
    return frames;
}

}  // namespace velmora
