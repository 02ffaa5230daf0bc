#pragma once
// The pages the choose stage lists: every template ("template/*.qmt") and
// every saved document ("save/*.qmp"), templates first. Also the file side
// of renaming and deleting a listed page, which always takes its thumbnail
// (the page's full file name with ".bmp" appended) along.

#include <QList>
#include <QString>

namespace velmora {

// The picture a list entry shows; the numbers are its image index.
enum class PageKind { Template = 0, Document = 1 };

struct PageListEntry {
    QString Caption;  // the file name without folder and extension
    QString Path;     // the full path
    PageKind Kind = PageKind::Document;

    bool operator==(const PageListEntry &) const = default;
};

inline const QString TemplateExtension = QStringLiteral("qmt");
inline const QString DocumentExtension = QStringLiteral("qmp");

// The templates of `templateFolder`, then the documents of `documentFolder`,
// each folder's files in name order (letter case ignored). A missing folder
// gives no entries.
QList<PageListEntry> GetTemplates(const QString &templateFolder, const QString &documentFolder);

// Renames the page file at `path` to `newCaption` plus its old extension in
// the same folder, then its thumbnail when it has one. The thumbnail moves
// only when the page did, so a page never takes another's picture. Returns
// the new path, or "" when the page was not renamed (missing, or the name
// is taken).
QString RenamePageFile(const QString &path, const QString &newCaption);

// Deletes the page file and its thumbnail, whichever exist. False when a
// file that exists stays.
bool DeletePageFile(const QString &path);

}  // namespace velmora
