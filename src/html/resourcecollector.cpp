#include "html/resourcecollector.h"

#include "base/filecase.h"
#include "base/pathhelpers.h"
#include "base/stringhelpers.h"
#include "base/textencoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// The first occurrence of `needle` (lower-case ASCII) at or after `from`,
// letters compared without regard to case; -1 when there is none. Bytes
// outside ASCII never match, so this works on UTF-8 and Windows-1252 alike.
qsizetype indexOfNoCase(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    const char *t = text.data();
    const char *n = needle.data();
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

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the character that ends just before `end` begins: one byte back,
// and further over the rest of a UTF-8 sequence.
qsizetype characterStartBefore(const char *data, qsizetype end, qsizetype floor, bool utf8)
{
    qsizetype at = end - 1;
    while (utf8 && at > floor && isUtf8Continuation(data[at]))
        --at;
    return at;
}

// The position `units` UTF-16 code units of text after `from`: a position
// in the text the page decodes to, found in its bytes.
qsizetype advanceByUnits(QByteArrayView bytes, qsizetype from, qsizetype units, bool utf8)
{
    if (!utf8)
        return from + units;
    qsizetype at = from;
    while (units > 0 && at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes.at(at));
        const qsizetype width = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units -= width == 4 ? 2 : 1;  // beyond the 16-bit range: a surrogate pair
        at += width;
    }
    return std::min(at, bytes.size());
}

// Bytes of the page as text. A byte-order mark inside the page is a
// character like any other, so it is kept.
QString decodeFromPage(QByteArrayView bytes, bool utf8)
{
    if (!utf8)
        return DecodeWindows1252(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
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

// Whether a link is a web address: it starts with a URL scheme other than
// "file" (https:, ftp:, data:, javascript:, mailto: ..., letters in any
// case), that is a letter, then letters, digits, "+", "-" or ".", up to a
// ":". A single letter before the colon is a drive (c:\pics\a.gif).
bool isWebAddress(const QString &link)
{
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (link.isEmpty() || !isLetter(link.at(0)))
        return false;
    for (qsizetype i = 1; i < link.size(); ++i) {
        const QChar c = link.at(i);
        if (c == u':')
            return i > 1 && QStringView(link).left(i).compare(u"file", Qt::CaseInsensitive) != 0;
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return false;
}

// Cuts the comments out of `text` in place: what is kept is moved towards
// the front, and every position still to be searched lies behind what has
// been written, so the page is never copied. The character before a
// comment goes with it, all of its bytes when the page is UTF-8.
void stripTagCommentsInPlace(QByteArray &text, bool utf8)
{
    static constexpr QByteArrayView open("!--");
    static constexpr QByteArrayView close("-->");
    char *data = nullptr;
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
        const QByteArrayView inner
            = QByteArrayView(text).sliced(start + open.size(), end - start - open.size());
        if (!inner.contains('<') || !inner.contains('>')) {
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
            const qsizetype length = characterStartBefore(data, start, kept, utf8) - kept;
            std::memmove(data + written, data + kept, size_t(length));
            written += length;
        } else if (written > 0) {
            written = characterStartBefore(data, written, 0, utf8);
        }
        kept = end + close.size();
        search = kept;
    }
    if (!data)
        return;  // nothing cut
    const qsizetype rest = text.size() - kept;
    std::memmove(data + written, data + kept, size_t(rest));
    text.truncate(written + rest);
}

// Adds the value of every occurrence of `name` (lower case) in the page,
// found without regard to case, that is followed by "=" and does not
// contain "http://" (compared case-sensitively). Only the values are
// decoded; the page stays in its bytes.
void scanAttribute(QByteArrayView page, bool utf8, QByteArrayView name, const QString &pagePath,
                   const QString &htmlFolder, ResourceCollection &found)
{
    const QByteArray withEquals = name.toByteArray() + '=';
    static const QString http = QStringLiteral("http://");
    // The value belongs to the first "name=" at or after each occurrence of
    // the name; several occurrences may share it, so it is read once.
    qsizetype valueAt = -1;
    QString value;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfNoCase(page, name, from);
        if (at < 0)
            break;
        if (valueAt < at) {
            valueAt = indexOfNoCase(page, withEquals, at);
            if (valueAt < 0)
                break;  // no value follows any later occurrence either
            const qsizetype first = valueAt + withEquals.size();
            const QByteArrayView raw = page.sliced(first, AttributeValueEnd(page, first) - first);
            value = StripQuotes(decodeFromPage(raw, utf8));
        }
        if (!value.isEmpty() && !value.contains(http) && found.firstSight(value, pagePath))
            AddResource(value, pagePath, htmlFolder, found);
        // The next search starts behind the name and as many characters as
        // the value has, counted in the page's text.
        from = advanceByUnits(page, at, name.size() + value.size(), utf8);
    }
}

}  // namespace

bool ResourceCollection::add(const ResourceDetail &entry)
{
    const QString key = entry.Reference + QChar(0) + entry.PagePath;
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
    QByteArray bytes = text.toUtf8();
    stripTagCommentsInPlace(bytes, true);
    return decodeFromPage(bytes, true);
}

void AddResource(const QString &value, const QString &pagePath, const QString &htmlFolder,
                 ResourceCollection &found)
{
    const QString link = DecodeCharacterReferences(value);
    if (isWebAddress(link))
        return;  // no file on this computer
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
    // Pages write their pictures' names in lower case (backgrnd/waves.jpg)
    // while the file on this disk may be Waves.JPG: list the file that is
    // there. A drive path (C:/dir/a.gif) names nothing here and is left.
    if (QDir::isAbsolutePath(entry.LocalPath) && !QFileInfo::exists(entry.LocalPath)) {
        const QFileInfo onDisk(found.folders().existingPathAnyCase(entry.LocalPath));
        if (onDisk.isFile())
            entry.LocalPath = onDisk.filePath();
    }
    found.add(entry);
}

QList<ResourceDetail> CollectResourcesFromBytes(QByteArray page, const QString &pagePath,
                                                const QString &htmlFolder)
{
    // Read as the text of the page reads: UTF-8 when all of it is, without
    // its byte-order mark, Windows-1252 otherwise.
    const bool utf8 = page.isValidUtf8();
    static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    if (utf8 && page.startsWith(byteOrderMark))
        page.remove(0, byteOrderMark.size());
    stripTagCommentsInPlace(page, utf8);
    ResourceCollection found;
    scanAttribute(page, utf8, "src", pagePath, htmlFolder, found);
    scanAttribute(page, utf8, "background", pagePath, htmlFolder, found);
    return found.entries();
}

QList<ResourceDetail> CollectResourcesFromText(const QString &pageText, const QString &pagePath,
                                               const QString &htmlFolder)
{
    return CollectResourcesFromBytes(pageText.toUtf8(), pagePath, htmlFolder);
}

QList<ResourceDetail> CollectResources(const QString &pagePath, const QString &htmlFolder)
{
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The bytes only: the page is never held as text as well.
    return CollectResourcesFromBytes(file.readAll(), pagePath, htmlFolder);
}

QString DecodeCharacterReferences(const QString &value)
{
    if (!value.contains(u'&'))
        return value;
    static const struct {
        const char *name;
        char16_t character;
    } kNamed[]
        = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'}};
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
            const bool plainDigits
                = !digits.isEmpty()
                  && std::all_of(digits.begin(), digits.end(), [hex](QChar c) { return isDigitOf(c, hex); });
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
