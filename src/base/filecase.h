#pragma once
// Finding a file whose name differs only in letter case. Pages and styles
// name their pictures in lower case (backgrnd/waves.jpg) while the file on a
// case-sensitive disk may be Waves.JPG; the preview, the collector and the
// upload look the file up with this.

#include <QHash>
#include <QString>

namespace velmora {

// The folders one piece of work (a preview, a collect, a send, an upload)
// looks names up in, each listed once: a page with a thousand pictures in
// another letter case, or missing, reads its picture folder once rather
// than once per picture. A file added after the listing is not seen, so a
// cache lives for one piece of work only; the next makes a new one.
class FolderCaseCache
{
public:
    // The path of the existing file or folder that `path` names when
    // letters are compared without regard to case, folder by folder: `path`
    // itself when it exists as written, otherwise the first match in name
    // order at each level. Empty when there is none.
    QString existingPathAnyCase(const QString &path);

private:
    // existingPathAnyCase for a folder, worked out once.
    QString existingFolderAnyCase(const QString &folder);
    // Each name of `folder` in folded case -> the first name in name order
    // that folds to it.
    const QHash<QString, QString> &namesIn(const QString &folder);

    QHash<QString, QString> m_folderPaths;  // folder as asked -> as found
    QHash<QString, QHash<QString, QString>> m_folders;
};

// The same for one look-up alone (it lists the folders it passes through).
QString ExistingPathAnyCase(const QString &path);

// The text with each relative picture link (SRC and BACKGROUND values) that
// names no file in `folder` as written, but a file there whose name differs
// only in letter case, pointed at that file: the generator writes
// backgrounds in lower case while the disk may hold Waves.JPG. Links that
// name a file, addresses and links that match nothing stay as they are.
QString ReferencesAsOnDisk(const QString &html, const QString &folder);

}  // namespace velmora
