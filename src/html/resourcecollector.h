#pragma once
// The local files a saved page refers to: every value of a "src" or
// "background" attribute that names a file on this computer, not a web
// address. These are the files the upload sends after the page.
//
// The scan does not look at tag names, and it does not read attribute
// values that lie in a comment holding a tag. Character references in a
// value (&#233;, &amp; ...) are decoded, since the page files the program
// writes are pure ASCII.
//
// The page is scanned in its bytes, and only the values are decoded, so a
// page is held in memory once. Every step works on indexes into those
// bytes, so the time taken grows in step with the page's size.

#include "base/filecase.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace velmora {

struct ResourceDetail {
    // The file on this computer: the one the link names, or, when that is
    // missing, the file whose name differs from it only in letter case.
    QString LocalPath;
    // The link as the page writes it, relative to the HTML folder with "/"
    // separators (graphics/sun.gif): what the send screen shows and what
    // the upload sends the file as.
    QString Reference;
    QString PagePath;  // the page file that refers to it
    QString FileKind = QStringLiteral("gif/jpg");
    // False for a "file:///" link to a file outside the HTML folder: it has
    // no place relative to the page on the server, so the upload skips it
    // (the send screen still lists it, with its whole path as Reference).
    bool Uploadable = true;
};

// The entries in the order found, with one entry per link and page. Two
// links that lead to one file (waves.jpg and Waves.JPG) each keep their
// entry: each is listed as the page writes it, and the upload sends each
// under the name its link gives.
class ResourceCollection
{
public:
    const QList<ResourceDetail> &entries() const { return m_entries; }
    // Appends the entry unless one with the same Reference and PagePath
    // (compared case-sensitively) is held already.
    bool add(const ResourceDetail &entry);
    // True the first time a link text is met for a page. A link met again
    // gives the same entry, so it need not be worked out again.
    bool firstSight(const QString &link, const QString &pagePath);
    // The folders this collect looks pictures up in, each listed once.
    FolderCaseCache &folders() { return m_folders; }

private:
    FolderCaseCache m_folders;
    QList<ResourceDetail> m_entries;
    QSet<QString> m_keys;
    QSet<QString> m_links;
};

// The page file of a document: the HTML folder joined with the document's
// name without folder and extension, plus ".html".
QString PageFileForDocument(const QString &docFileName, const QString &htmlFolder);

// The referred files of the page file `pagePath`: all "src" links first,
// then all "background" links. A missing page file gives an empty list.
QList<ResourceDetail> CollectResources(const QString &pagePath, const QString &htmlFolder);

// The same on the bytes of a page: UTF-8 when they all are, Windows-1252
// otherwise (older pages). The bytes are worked on in place.
QList<ResourceDetail> CollectResourcesFromBytes(QByteArray page, const QString &pagePath,
                                                const QString &htmlFolder);

// The same on a page text.
QList<ResourceDetail> CollectResourcesFromText(const QString &pageText, const QString &pagePath,
                                               const QString &htmlFolder);

// Cuts out each comment ("!--" to the first "-->" after it) that holds both
// a "<" and a ">", together with the character before its "!--". Comments
// without a tag inside stay.
QString StripTagComments(const QString &text);

// One value of a "src" or "background" attribute, made into an entry of
// `found` when it names a local file: a link that starts with a scheme
// other than "file:" (https:, ftp:, data:, javascript:, mailto: ...,
// letters in any case) is a web address and adds nothing.
void AddResource(const QString &value, const QString &pagePath, const QString &htmlFolder,
                 ResourceCollection &found);

// `value` with its numeric (&#233; &#xE9;) and common named (&amp; &lt;
// &gt; &quot; &apos; &nbsp;) character references decoded; anything else
// is left as it stands.
QString DecodeCharacterReferences(const QString &value);

}  // namespace velmora
