#include "html/resourcecollector.h"

#include "shell/pathhelpers.h"
#include "shell/stringhelpers.h"
#include "shell/textencoding.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The first occurrence of `needle` (lower-case ASCII) at or after `from`,
// letters compared without regard to case; -1 when there is none.
qsizetype indexOfNoCase(const QString &text, const QString &needle, qsizetype from)
{
    const char16_t *t = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *n = reinterpret_cast<const char16_t *>(needle.constData());
    const qsizetype m = needle.size();
    const qsizetype last = text.size() - m;
    for (qsizetype i = std::max<qsizetype>(from, 0); i <= last; ++i) {
        if (asciiLower(t[i]) != n[0])
            continue;
        qsizetype k = 1;
        while (k < m && asciiLower(t[i + k]) == n[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

bool isInsideFolder(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix) && path.size() > prefix.size();
}

bool isDigitOf(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    return hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
}

// Cuts the comments out of `text` in place: what is kept is moved towards
// the front, and every position still to be searched lies behind what has
// been written, so the page is never copied.
void stripTagCommentsInPlace(QString &text)
{
    static const QString open = QStringLiteral("!--");
    static const QString close = QStringLiteral("-->");
    QChar *data = nullptr;
    qsizetype written = 0;  // length of the kept text at the front
    qsizetype kept = 0;     // text before this index has been dealt with
    qsizetype search = 0;   // where the next "!--" is looked for
    for (;;) {
        const qsizetype start = text.indexOf(open, search);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(close, start + open.size());
        // No "-->" after this comment start: none after a later one either.
        if (end < 0)
            break;
        const QStringView inner =
            QStringView(text).mid(start + open.size(), end - start - open.size());
        if (!inner.contains(u'<') || !inner.contains(u'>')) {
            // A later "!--" before end - 2 closes at the same "-->" and
            // holds a part of this text, so it holds no tag either.
            search = std::max(start + open.size(), end - 2);
            continue;
        }
        if (!data) {
            data = text.data();
            written = kept;
        }
        // The character before "!--" goes too (normally the "<").
        if (start > kept) {
            const qsizetype length = start - 1 - kept;
            std::memmove(data + written, data + kept, size_t(length) * sizeof(QChar));
            written += length;
        } else if (written > 0) {
            --written;
        }
        kept = end + close.size();
        search = kept;
    }
    if (!data)
        return;  // nothing cut
    const qsizetype rest = text.size() - kept;
    std::memmove(data + written, data + kept, size_t(rest) * sizeof(QChar));
    text.truncate(written + rest);
}

}  // namespace

bool ResourceCollection::add(const ResourceDetail &entry)
{
    const QString key = entry.LocalPath + QChar(0) + entry.PagePath;
    if (m_keys.contains(key))
        return false;
    m_keys.insert(key);
    m_entries.append(entry);
    return true;
}

bool ResourceCollection::firstSight(const QString &link, const QString &pagePath)
{
    const QString key = link + QChar(0) + pagePath;
    if (m_links.contains(key))
        return false;
    m_links.insert(key);
    return true;
}

QString PageFileForDocument(const QString &docFileName, const QString &htmlFolder)
{
    const QString name = StripExtension(QFileInfo(docFileName).fileName());
    return JoinPath(htmlFolder, name + QStringLiteral(".html"));
}

QString StripTagComments(const QString &text)
{
    QString copy = text;
    stripTagCommentsInPlace(copy);
    return copy;
}

void ScanAttribute(const QString &text, const QString &name, const QString &pagePath,
                   const QString &htmlFolder, ResourceCollection &found)
{
    const QString withEquals = name + u'=';
    static const QString http = QStringLiteral("http://");
    // The value belongs to the first "name=" at or after each occurrence of
    // the name; several occurrences may share it, so it is read once.
    qsizetype valueAt = -1;
    QString value;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfNoCase(text, name, from);
        if (at < 0)
            break;
        if (valueAt < at) {
            valueAt = indexOfNoCase(text, withEquals, at);
            if (valueAt < 0)
                break;  // no value follows any later occurrence either
            value = AttributeValueAt(text, valueAt + withEquals.size());
        }
        if (!value.isEmpty() && !value.contains(http) && found.firstSight(value, pagePath))
            AddResource(value, pagePath, htmlFolder, found);
        from = at + name.size() + value.size();
    }
}

void AddResource(const QString &value, const QString &pagePath, const QString &htmlFolder,
                 ResourceCollection &found)
{
    const QString link = DecodeCharacterReferences(value);
    ResourceDetail entry;
    entry.PagePath = pagePath;
    static const QString fileScheme = QStringLiteral("file:///");
    const qsizetype scheme = link.indexOf(fileScheme);
    if (scheme >= 0) {
        // file:///C|/dir/a.gif names C:/dir/a.gif; file:///home/a.gif names
        // /home/a.gif. The text is a URL, so %20 and the like are decoded.
        QString path = QUrl::fromPercentEncoding(link.mid(scheme + fileScheme.size()).toUtf8());
        const qsizetype bar = path.indexOf(u'|');
        if (bar >= 0)
            path.replace(bar, std::min<qsizetype>(2, path.size() - bar), QStringLiteral(":/"));
        path.replace(u'\\', u'/');
        if (!(path.size() > 1 && path.at(1) == u':'))
            path.prepend(u'/');
        entry.LocalPath = path;
        // The upload sends a file by its place relative to the HTML folder;
        // a file outside it has none and is listed but not sent.
        if (isInsideFolder(path, htmlFolder)) {
            entry.Reference = path.mid(JoinPath(htmlFolder, QString()).size());
        } else {
            entry.Reference = path;
            entry.Uploadable = false;
        }
    } else {
        entry.LocalPath = ResolvePath(pagePath, link, NativeSeparator);
        entry.Reference = link;
    }
    found.add(entry);
}

QList<ResourceDetail> CollectResourcesFromText(QString pageText, const QString &pagePath,
                                               const QString &htmlFolder)
{
    stripTagCommentsInPlace(pageText);
    ResourceCollection found;
    ScanAttribute(pageText, QStringLiteral("src"), pagePath, htmlFolder, found);
    ScanAttribute(pageText, QStringLiteral("background"), pagePath, htmlFolder, found);
    return found.entries();
}

QList<ResourceDetail> CollectResources(const QString &pagePath, const QString &htmlFolder)
{
    QString text;
    {
        QFile file(pagePath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        text = DecodeText(file.readAll());
    }
    return CollectResourcesFromText(std::move(text), pagePath, htmlFolder);
}

QString DecodeCharacterReferences(const QString &value)
{
    if (!value.contains(u'&'))
        return value;
    static const struct {
        const char *name;
        char16_t character;
    } kNamed[] = {{"amp", u'&'},   {"lt", u'<'},    {"gt", u'>'},
                  {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'}};
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    while (i < value.size()) {
        const qsizetype amp = value.indexOf(u'&', i);
        if (amp < 0)
            break;
        out += QStringView(value).mid(i, amp - i);
        i = amp + 1;
        const qsizetype semi = value.indexOf(u';', amp + 1);
        // References are short; a far ";" belongs to something else.
        if (semi < 0 || semi - amp > 12) {
            out += u'&';
            continue;
        }
        const QStringView body = QStringView(value).mid(amp + 1, semi - amp - 1);
        bool decoded = false;
        if (body.startsWith(u'#') && body.size() > 1) {
            const bool hex = body.at(1) == u'x' || body.at(1) == u'X';
            const QStringView digits = body.mid(hex ? 2 : 1);
            const bool plainDigits = !digits.isEmpty()
                                     && std::all_of(digits.begin(), digits.end(),
                                                    [hex](QChar c) { return isDigitOf(c, hex); });
            bool ok = false;
            const uint code = plainDigits ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
            if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code)) {
                const char32_t cp = code;
                out += QString::fromUcs4(&cp, 1);
                decoded = true;
            }
        } else {
            for (const auto &named : kNamed) {
                if (body == QLatin1String(named.name)) {
                    out += QChar(named.character);
                    decoded = true;
                    break;
                }
            }
        }
        if (decoded)
            i = semi + 1;
        else
            out += u'&';
    }
    out += QStringView(value).mid(i);
    return out;
}

}  // namespace velmora
