/*
 * Turns bytes into text by trying strict UTF-8 first and falling back to a per-byte Windows-1252
 * reading, and turns text into ASCII-only bytes for HTML, with numeric references for everything
 * else.
 */
#include "base/textencoding.h"

#include <QList>
#include <QStringDecoder>

namespace velmora {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unused
// codes keep their Latin-1 (control) meaning.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar Windows1252ToChar(unsigned char byte)
{
    // Only bytes 0x80-0x9F use the table (entries 0-31); any other byte already equals its Unicode
    // code point.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(byte);
}

QString DecodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Any invalid sequence anywhere sends the whole input to Windows-1252, so the result is never
    // a mix of the two readings.
    text.clear();
    return DecodeWindows1252(bytes);
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = Windows1252ToChar(static_cast<unsigned char>(byte));
    return text;
}

QByteArray EncodeHtmlAscii(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so U+1F600 becomes the single reference "&#128512;" rather
    // than two.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        if (cp < 0x80)
            out += char(cp);
        else
            out += "&#" + QByteArray::number(cp) + ';';
    }
    return out;
}

}  // namespace velmora
