#include "base/filecase.h"

#include "base/pathhelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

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
        if (QFileInfo::exists(written))
            continue;
        const QString found = ExistingPathAnyCase(written);
        if (found.isEmpty())
            continue;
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
