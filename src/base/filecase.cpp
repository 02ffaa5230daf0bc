#include "base/filecase.h"

#include "base/pathhelpers.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora {

QString FolderCaseCache::existingPathAnyCase(const QString &path)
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
    const QString folder = existingFolderAnyCase(info.path());
    if (folder.isEmpty())
        return {};
    const QString exact = JoinPath(folder, name);
    if (exact != path && QFileInfo::exists(exact))
        return exact;
    const QString found = namesIn(folder).value(name.toCaseFolded());
    return found.isEmpty() ? QString() : JoinPath(folder, found);
}

QString FolderCaseCache::existingFolderAnyCase(const QString &folder)
{
    const auto known = m_folderPaths.constFind(folder);
    if (known != m_folderPaths.cend())
        return *known;
    const QString found = existingPathAnyCase(folder);
    m_folderPaths.insert(folder, found);
    return found;
}

const QHash<QString, QString> &FolderCaseCache::namesIn(const QString &folder)
{
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.cend())
        return *known;
    QHash<QString, QString> names;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        const QString folded = entry.toCaseFolded();
        if (!names.contains(folded))  // the first in name order stays
            names.insert(folded, entry);
    }
    return *m_folders.insert(folder, std::move(names));
}

QString ExistingPathAnyCase(const QString &path)
{
    FolderCaseCache folders;
    return folders.existingPathAnyCase(path);
}

namespace {

// A link the disk can answer for: relative, with no address, query,
// fragment or character reference in it.
bool isPlainRelativeLink(const QString &link)
{
    static const QString notPlain = QStringLiteral(":?#&%");
    if (link.isEmpty() || link.startsWith(u'/') || link.startsWith(u'\\'))
        return false;
    return std::none_of(link.begin(), link.end(), [](QChar c) { return notPlain.contains(c); });
}

// A file name as the value of a double-quoted attribute that a browser
// reads back as the same name.
QString asLinkValue(QString relative)
{
    relative.replace(u'%', QStringLiteral("%25"));
    relative.replace(u'#', QStringLiteral("%23"));
    relative.replace(u'?', QStringLiteral("%3F"));
    relative.replace(u'"', QStringLiteral("%22"));
    return relative;
}

}  // namespace

QString ReferencesAsOnDisk(const QString &html, const QString &folder)
{
    // name = "value", name = 'value' or name = value
    static const QRegularExpression link(
        QStringLiteral("\\b(?:src|background)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir base(folder);
    FolderCaseCache folders;
    QString out;
    qsizetype copied = 0;  // the text before this index is in `out`
    bool changed = false;
    QRegularExpressionMatchIterator it = link.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int group = 1;
        while (group < 3 && match.capturedStart(group) < 0)
            ++group;
        const QString value = match.captured(group);
        if (!isPlainRelativeLink(value))
            continue;
        const QString written = base.filePath(QString(value).replace(u'\\', u'/'));
        const QString found = folders.existingPathAnyCase(written);
        if (found.isEmpty() || found == written)
            continue;  // nothing there, or the file as written
        // The whole value, quotes included, becomes the file's own name.
        const qsizetype start = group == 3 ? match.capturedStart(group) : match.capturedStart(group) - 1;
        const qsizetype end = group == 3 ? match.capturedEnd(group) : match.capturedEnd(group) + 1;
        out += QStringView(html).mid(copied, start - copied);
        out += u'"' + asLinkValue(base.relativeFilePath(found)) + u'"';
        copied = end;
        changed = true;
    }
    if (!changed)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

}  // namespace velmora
