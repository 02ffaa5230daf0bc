/*
 * Helpers for joining, relating and resolving paths with a chosen separator, and for reading text
 * files with every line break made CR LF.
 */
#include "base/pathhelpers.h"

#include "base/stringhelpers.h"
#include "base/textencoding.h"

#include <QDir>
#include <QFile>

namespace velmora {

QString JoinPath(const QString &folder, const QString &name, QChar sep)
{
    // Only one leading separator of `name` is dropped: JoinPath("a/", "/b") gives "a/b".
    const QString tail = name.startsWith(sep) ? name.mid(1) : name;
    if (folder.endsWith(sep))
        return folder + tail;
    return folder + sep + tail;
}

QString JoinURL(const QString &base, const QString &name)
{
    if (base.endsWith(u'/'))
        return base + name;
    return base + u'/' + name;
}

QString StripExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString MakeRelativePath(const QString &base, const QString &target, QChar sep)
{
    if (target.isEmpty())
        return {};
    // Another drive (or, with "/", another top folder): nothing to relate.
    if (base.size() < 2 || target.size() < 2 || base.left(2) != target.left(2))
        return target;

    QString b = base;
    QString t = target;
    // Drop the folders both paths share, one level at a time.
    for (qsizetype i = 0; i < b.size() && i < t.size();) {
        if (b.at(i) != t.at(i))
            break;
        if (b.at(i) == sep) {
            b.remove(0, i + 1);
            t.remove(0, i + 1);
            i = 0;
            continue;
        }
        ++i;
    }
    // Climb once for every folder left in the base.
    for (qsizetype at = b.indexOf(sep); at >= 0; at = b.indexOf(sep)) {
        t.prepend(QStringLiteral("..") + sep);
        b.remove(0, at + 1);
    }
    return t;
}

QString ResolvePath(const QString &base, const QString &reference, QChar sep)
{
    const QChar other = sep == u'/' ? u'\\' : u'/';
    QString ref = reference;
    ref.replace(other, sep);
    ref = StripQuotes(ref);

    // Drive paths such as "C:\x" come back as they are, after separators are unified and quotes
    // stripped.
    if (ref.size() > 1 && ref.at(1) == u':')  // carries a drive
        return ref;
    if (sep == u'/' && ref.startsWith(u'/'))  // already absolute here
        return ref;

    QString folder = base.left(base.lastIndexOf(sep) + 1);
    QString refFolder = ref.left(ref.lastIndexOf(sep) + 1);
    const QString refName = ref.mid(ref.lastIndexOf(sep) + 1);

    // Each leading ".." plus its separator removes one folder from the base's folder.
    while (refFolder.startsWith(QStringLiteral(".."))) {
        refFolder.remove(0, 3);
        // The first cut skips the folder's own trailing separator.
        folder = folder.left(FindLast(0, folder, QString(sep)) - 1);
    }
    const QString pair = QString(sep) + sep;
    // refFolder already ends with a separator, so the join doubles it; "img\" + "\" + "a.gif"
    // collapses to "img\a.gif".
    return ReplaceAll(folder + sep + refFolder + sep + refName, pair, QString(sep));
}

bool ReadFileText(const QString &path, QString &text)
{
    QFile file(path);
    // On failure `text` keeps its previous value.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString content = DecodeText(file.readAll());
    QString out;
    // Reserves about one extra character in sixteen for the CRs that conversion adds.
    out.reserve(content.size() + content.size() / 16);
    qsizetype from = 0;
    while (from < content.size()) {
        qsizetype end = from;
        // CR LF, a lone LF and a lone CR each end a line. "a\rb\n" becomes "a" CR LF "b" CR LF.
        while (end < content.size() && content.at(end) != u'\n' && content.at(end) != u'\r')
            ++end;
        out += QStringView(content).mid(from, end - from);
        // The last line gets a CR LF even when the file did not end with one. An empty file gives
        // empty text and true.
        out += CRLF;
        if (end < content.size() && content.at(end) == u'\r')
            ++end;
        if (end < content.size() && content.at(end) == u'\n')
            ++end;
        from = end;
    }
    text = out;
    return true;
}

QString GetTempFolder()
{
    // Joining with an empty name leaves the temp folder with a trailing separator.
    return JoinPath(QDir::tempPath(), QString());
}

QString PreviewLinkFile()
{
    // The name is fixed, so each preview replaces the previous one's link file.
    return JoinPath(GetTempFolder(), QStringLiteral("~qmvpreview.html"));
}

}  // namespace velmora
