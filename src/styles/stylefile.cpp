/*
 * Reads and writes the style file: a count, then seven strings per style, namely the name, the
 * background and five colours. Colours are stored as text. ColorToText prefers a standard name and
 * otherwise writes $ and eight hex digits; TextToColor accepts those forms and also signed
 * decimal. Loading first reads the whole file into memory under a size cap, then parses that
 * buffer. Parsing stops at the first unreadable string or bad colour, keeps the styles already
 * read and describes where it stopped.
 */
#include "styles/stylefile.h"

#include "base/atomicfile.h"
#include "base/stringtable.h"
#include "documents/fileprimitives.h"

#include <array>
#include <limits>
#include <QBuffer>
#include <QFile>
#include <QIODevice>

namespace velmora {

namespace {

struct NamedColour {
    const char *name;
    quint32 value;
};

// The standard colour names, as older style files spell them: 16 fixed
// colours, 25 system colours and clNone.
constexpr quint32 SystemColour = 0x80000000u;
// ColorToText writes the first entry whose value matches, so 0 is written as clBlack. TextToColor
// matches these names without regard to case.
constexpr std::array<NamedColour, 42> kNamedColours = {{
    {"clBlack", 0},
    {"clMaroon", 128},
    {"clGreen", 32768},
    {"clOlive", 32896},
    {"clNavy", 8388608},
    {"clPurple", 8388736},
    {"clTeal", 8421376},
    {"clGray", 8421504},
    {"clSilver", 12632256},
    {"clRed", 255},
    {"clLime", 65280},
    {"clYellow", 65535},
    {"clBlue", 16711680},
    {"clFuchsia", 16711935},
    {"clAqua", 16776960},
    {"clWhite", 16777215},
    {"clScrollBar", SystemColour + 0},
    {"clBackground", SystemColour + 1},
    {"clActiveCaption", SystemColour + 2},
    {"clInactiveCaption", SystemColour + 3},
    {"clMenu", SystemColour + 4},
    {"clWindow", SystemColour + 5},
    {"clWindowFrame", SystemColour + 6},
    {"clMenuText", SystemColour + 7},
    {"clWindowText", SystemColour + 8},
    {"clCaptionText", SystemColour + 9},
    {"clActiveBorder", SystemColour + 10},
    {"clInactiveBorder", SystemColour + 11},
    {"clAppWorkSpace", SystemColour + 12},
    {"clHighlight", SystemColour + 13},
    {"clHighlightText", SystemColour + 14},
    {"clBtnFace", SystemColour + 15},
    {"clBtnShadow", SystemColour + 16},
    {"clGrayText", SystemColour + 17},
    {"clBtnText", SystemColour + 18},
    {"clInactiveCaptionText", SystemColour + 19},
    {"clBtnHighlight", SystemColour + 20},
    {"cl3DDkShadow", SystemColour + 21},
    {"cl3DLight", SystemColour + 22},
    {"clInfoText", SystemColour + 23},
    {"clInfoBk", SystemColour + 24},
    {"clNone", 0x1FFFFFFFu},
}};

// The seven strings of one style, in file order.
constexpr int StyleStrings = 7;

// The sentences of the three stops.
constexpr int EndsEarlyText = 9150;
constexpr int BadColourText = 9151;
constexpr int CannotReadText = 9152;
constexpr int TooLargeText = 11301;

}  // namespace

QString ColorToText(quint32 colour)
{
    for (const NamedColour &named : kNamedColours) {
        if (named.value == colour)
            return QLatin1String(named.name);
    }
    // A value with no name, such as 0x00123456, becomes "$00123456": eight lowercase digits,
    // zero-padded.
    return u'$' + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0'));
}

std::optional<quint32> TextToColor(const QString &text)
{
    for (const NamedColour &named : kNamedColours) {
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    bool ok = false;
    if (text.startsWith(u'$')) {
        const QStringView digits = QStringView(text).mid(1);
        // toUInt would also take a sign or blanks; only hex digits are a number here.
        for (const QChar c : digits) {
            const char16_t u = c.unicode();
            // An empty digit run passes this loop. toULongLong then fails on it, so a lone "$" is
            // refused as well.
            if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
                return std::nullopt;
        }
        const qulonglong value = digits.toULongLong(&ok, 16);
        // Refuses values beyond 32 bits, such as "$100000000".
        if (!ok || value > 0xFFFFFFFFull)
            return std::nullopt;
        return quint32(value);
    }
    // One leading minus is allowed, and a bare "-" leaves no digits and is refused.
    const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qlonglong value = text.toLongLong(&ok, 10);
    // Negative values are the two's complement of a 32-bit colour.
    if (!ok || value < -0x80000000ll || value > 0xFFFFFFFFll)
        return std::nullopt;
    // The cast wraps negative values: "-1" gives 0xFFFFFFFF, and "-2147483643" gives 0x80000005,
    // the value of clWindow.
    return quint32(value);
}

StyleLoadResult LoadStyles(QIODevice &in)
{
    StyleLoadResult result;
    std::int32_t count = 0;
    // An unreadable or non-positive count returns the default result with no styles, the same as
    // an empty file.
    if (ReadInteger(in, count) != ReadStatus::Ok || count <= 0)
        return result;
    for (std::int32_t i = 0; i < count; ++i) {
        QString strings[StyleStrings];
        for (QString &text : strings) {
            if (ReadString(in, text) != ReadStatus::Ok) {
                result.Stop = StyleLoadStop::Truncated;
                // Names how many styles were complete and how many the file announced, for example
                // 3 of 5.
                result.Error = LoadStr(EndsEarlyText).arg(result.Styles.size()).arg(count);
                return result;
            }
        }
        TStyleChunk style;
        style.Name = strings[0];
        style.Background = strings[1];
        quint32 *colours[]
            = {&style.BgColor, &style.TextColor, &style.LinkColor, &style.ActiveColor, &style.VisitedColor};
        // Colours are checked in file order. The first bad one ends the load, and its style is not
        // added.
        for (int c = 0; c < 5; ++c) {
            const std::optional<quint32> value = TextToColor(strings[2 + c]);
            if (!value) {
                result.Stop = StyleLoadStop::BadColour;
                result.Error = LoadStr(BadColourText).arg(style.Name, strings[2 + c]);
                return result;
            }
            *colours[c] = *value;
        }
        result.Styles.append(style);
    }
    return result;
}

StyleLoadResult LoadStyles(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        StyleLoadResult result;
        result.Stop = StyleLoadStop::CannotOpen;
        result.Error = LoadStr(CannotReadText).arg(path, file.errorString());
        return result;
    }
    QByteArray bytes;
    // Any status from AppendRest other than Ok is reported as TooLarge.
    if (AppendRest(file, MaxStyleFileSize, bytes) != ReadStatus::Ok) {
        StyleLoadResult result;
        result.Stop = StyleLoadStop::TooLarge;
        // The message states the cap in whole MiB.
        result.Error = LoadStr(TooLargeText).arg(MaxStyleFileSize / (1024 * 1024));
        return result;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadStyles(buffer);
}

bool WriteStyles(QIODevice &out, const QList<TStyleChunk> &styles)
{
    // The count is written as a 32-bit integer, so a longer list is refused before anything is
    // written.
    if (styles.size() > std::numeric_limits<std::int32_t>::max())
        return false;
    bool ok = WriteInteger(out, std::int32_t(styles.size()));
    for (const TStyleChunk &style : styles) {
        // After the first failed write, ok stays false and && skips every later write, so the
        // output ends where the failure happened.
        ok = ok && WriteString(out, style.Name) && WriteString(out, style.Background)
             && WriteString(out, ColorToText(style.BgColor)) && WriteString(out, ColorToText(style.TextColor))
             && WriteString(out, ColorToText(style.LinkColor))
             && WriteString(out, ColorToText(style.ActiveColor))
             && WriteString(out, ColorToText(style.VisitedColor));
    }
    return ok;
}

bool WriteStylesToFile(const QString &path, const QList<TStyleChunk> &styles, QString *error)
{
    return WriteFileAtomically(
        path, [&styles](QIODevice &out) { return WriteStyles(out, styles); }, error);
}

}  // namespace velmora
