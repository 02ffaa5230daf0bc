/*
 * Builds the choose-stage list by scanning two folders, and moves or removes a page file together
 * with its thumbnail. addFolder lists one folder's files with the given extension in
 * case-insensitive name order; GetTemplates calls it for templates, then documents. RenamePageFile
 * and DeletePageFile act on the given path and on ThumbnailPath of it.
 */
#include "documents/pagelist.h"

#include "base/pathhelpers.h"
#include "documents/documentformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

void addFolder(QList<PageListEntry> &entries, const QString &folder, const QString &extension, PageKind kind)
{
    // Files of any attributes, as the mask "*.ext" finds them whatever the
    // letter case of the extension.
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.") + extension});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList files = dir.entryInfoList();
    for (const QFileInfo &file : files) {
        // Only files whose last suffix equals the extension, in any letter case, are listed.
        if (file.suffix().compare(extension, Qt::CaseInsensitive) != 0)
            continue;
        entries.append({StripExtension(file.fileName()), file.absoluteFilePath(), kind});
    }
}

}  // namespace

QList<PageListEntry> GetTemplates(const QString &templateFolder, const QString &documentFolder)
{
    QList<PageListEntry> entries;
    addFolder(entries, templateFolder, TemplateExtension, PageKind::Template);
    addFolder(entries, documentFolder, DocumentExtension, PageKind::Document);
    return entries;
}

QString RenamePageFile(const QString &path, const QString &newCaption)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const QString newPath = JoinPath(info.absolutePath(), newCaption + u'.' + info.suffix());
    // An existing file at the new name is never overwritten; the page stays put and an empty path
    // is returned.
    if (QFileInfo::exists(newPath) || !QFile::rename(path, newPath))
        return {};
    const QString oldThumbnail = ThumbnailPath(path);
    if (QFileInfo::exists(oldThumbnail)) {
        const QString newThumbnail = ThumbnailPath(newPath);
        // A stale picture of a page that is gone must not stop the move.
        QFile::remove(newThumbnail);
        QFile::rename(oldThumbnail, newThumbnail);
    }
    return newPath;
}

bool DeletePageFile(const QString &path)
{
    bool removed = true;
    // Both files are tried even when the first cannot be removed.
    for (const QString &file : {path, ThumbnailPath(path)}) {
        if (QFileInfo::exists(file) && !QFile::remove(file))
            removed = false;
    }
    return removed;
}

}  // namespace velmora
