/*
 * Escapes typed text for the page in one pass, copying runs of ordinary characters whole. At each
 * special character, a typed reference, or in the body a typed inline tag, that matches exactly
 * there is kept as typed; any other special character becomes its reference. The four public
 * functions all go through appendTyped and differ only in Place. For example, body text "x&amp;<y"
 * gives "x&amp;&lt;y": "&amp;" is kept as a match of five characters, while "<y" is no tag.
 */
#include "html/typedtext.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// An inline tag typed by hand, opening or closing, with its attributes
// (quoted, unquoted or bare). Nothing after the name but attributes, so
// "<bold>" or "<a-b>" is not one.
const QRegularExpression &typedTag()
{
    // Built once on first use and shared afterwards. Case-insensitive, so "<B>" and "</STRONG>"
    // count too; a quoted value may not hold "<", so no tag runs across one.
    static const QRegularExpression tag(
        QStringLiteral(R"(</?(?:b|i|u|em|strong|br|a|font|big|small|sub|sup|span|code))"
                       R"((?:\s+[A-Za-z_:][-A-Za-z0-9_:.]*(?:\s*=\s*(?:"[^"<]*"|'[^'<]*'|[^\s"'<>=`]+))?)*)"
                       R"(\s*/?>)"),
        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

// A character reference: named, decimal or hexadecimal.
const QRegularExpression &typedReference()
{
    static const QRegularExpression reference(
        QStringLiteral("&(?:[A-Za-z][A-Za-z0-9]{1,31}|#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
    return reference;
}

// The length of the match of `pattern` that starts exactly at `at`, or 0.
qsizetype matchAt(const QRegularExpression &pattern, QStringView text, qsizetype at)
{
    // The anchor makes the match begin at `at` or not at all: in "a < b <b>" the first "<" gives 0
    // rather than the later "<b>".
    const QRegularExpressionMatch match = pattern.match(text, at, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() ? match.capturedLength() : 0;
}

enum class Place { Body, Attribute };

void appendTyped(QString &out, QStringView text, Place place)
{
    // A double quote is plain text in the body; only inside an attribute value would it end the
    // value.
    const auto special = [place](QChar c) {
        return c == u'<' || c == u'>' || c == u'&' || (place == Place::Attribute && c == u'"');
    };
    qsizetype plainFrom = 0;
    for (qsizetype at = 0; at < text.size();) {
        const QChar c = text.at(at);
        if (!special(c)) {
            ++at;
            continue;
        }
        // The run of ordinary characters before this one goes out unchanged before the special
        // character is dealt with.
        out += text.sliced(plainFrom, at - plainFrom);
        qsizetype kept = 0;
        if (c == u'&')
            kept = matchAt(typedReference(), text, at);
        else if (c == u'<' && place == Place::Body)
            kept = matchAt(typedTag(), text, at);
        if (kept > 0) {
            out += text.sliced(at, kept);
            at += kept;
        } else {
            switch (c.unicode()) {
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            case u'&':
                out += QLatin1String("&amp;");
                break;
            // Only '"' reaches here, since special() admits no other character and only in
            // Attribute mode.
            default:
                out += QLatin1String("&quot;");
                break;
            }
            ++at;
        }
        // The next plain run starts behind what was just written, whether a kept match or a single
        // replaced character.
        plainFrom = at;
    }
    out += text.sliced(plainFrom);
}

}  // namespace

void AppendTypedText(QString &out, QStringView text)
{
    appendTyped(out, text, Place::Body);
}

void AppendTypedAttribute(QString &out, QStringView text)
{
    appendTyped(out, text, Place::Attribute);
}

QString TypedTextHTML(QStringView text)
{
    QString out;
    // The output is at least as long as the input, so this saves most regrowth.
    out.reserve(text.size());
    AppendTypedText(out, text);
    return out;
}

QString TypedAttributeHTML(QStringView text)
{
    QString out;
    out.reserve(text.size());
    AppendTypedAttribute(out, text);
    return out;
}

}  // namespace velmora
