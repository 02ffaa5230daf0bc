#include "shell/filecase.h"

#include "shell/pathhelpers.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

QString ExistingPathAnyCase(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString name = info.fileName();
    if (name.isEmpty())
        return {};  // the root, which does not exist
    // The folder first (it may differ in case too), then the name in it.
    const QString folder = ExistingPathAnyCase(info.path());
    if (folder.isEmpty())
        return {};
    const QString exact = JoinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return JoinPath(folder, entry);
    }
    return {};
}

}  // namespace velmora
