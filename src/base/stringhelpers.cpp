#include "base/stringhelpers.h"

namespace velmora {

QString MidStr(const QString &s, int start, int count)
{
    if (start < 1) {
        count += start - 1;
        start = 1;
    }
    if (count <= 0 || start > s.size())
        return {};
    return s.mid(start - 1, count);
}

QString LeftStr(const QString &s, int count)
{
    return MidStr(s, 1, count);
}

QString RightStr(const QString &s, int count)
{
    if (count <= 0)
        return {};
    return MidStr(s, std::max<int>(1, int(s.size()) - count + 1), count);
}

QString TextBefore(const QString &s, const QString &mark)
{
    if (mark.isEmpty())
        return s;
    const qsizetype at = s.indexOf(mark);
    return at <= 0 ? s : s.left(at);
}

QString DropRight(const QString &s, int n)
{
    return n < s.size() ? s.left(s.size() - std::max(n, 0)) : QString();
}

int FindLast(int start, const QString &s, const QString &sub)
{
    const int n = int(sub.size());
    if (start == 0)
        start = int(s.size()) - n;
    for (; start > 0; --start) {
        if (MidStr(s, start, n) == sub)
            return start;
    }
    return 0;
}

namespace {

QString asciiLower(const QString &s)
{
    QString lower = s;
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return lower;
}

// One left-to-right pass over `s`, finding `find` in `haystack` (a copy of
// `s` of the same length, possibly case-folded).
QString replaceIn(const QString &s, const QString &haystack, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype from = 0;
    for (qsizetype at = haystack.indexOf(find); at >= 0; at = haystack.indexOf(find, from)) {
        out += QStringView(s).mid(from, at - from);
        out += replacement;
        from = at + find.size();
    }
    out += QStringView(s).mid(from);
    return out;
}

}  // namespace

QString ReplaceAll(const QString &s, const QString &find, const QString &replacement)
{
    return replaceIn(s, s, find, replacement);
}

QString ReplaceAllNoCase(const QString &s, const QString &find, const QString &replacement)
{
    return replaceIn(s, asciiLower(s), asciiLower(find), replacement);
}

QString ReplaceSpan(const QString &s, const QString &startMark, const QString &endMark,
                    const QString &replacement)
{
    if (endMark.isEmpty())
        return TextBefore(s, startMark) + replacement;
    const qsizetype at = s.indexOf(startMark);
    if (at < 0)
        return s;
    const QString before = s.left(at);
    const QStringView rest = QStringView(s).mid(at + startMark.size());
    const qsizetype end = rest.indexOf(endMark);
    const QStringView after = end < 0 ? QStringView() : rest.mid(end + endMark.size());
    return before + replacement + after.toString();
}

QString GetTagAttribute(const QString &tag, const QString &attribute)
{
    // The lower-cased copy and the text the value is taken from are trimmed
    // alike, so that positions found in one stand for the same characters in
    // the other.
    const QString text = tag.trimmed();
    const QString lower = asciiLower(text);
    const qsizetype at = lower.indexOf(asciiLower(attribute) + u'=');
    if (at < 0)
        return {};
    return AttributeValueAt(text, at + attribute.size() + 1);
}

QString AttributeValueAt(const QString &text, qsizetype first)
{
    const qsizetype end = AttributeValueEnd(text, first);
    return StripQuotes(text.mid(first, std::max<qsizetype>(0, end - first)));
}

QString StripQuotes(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) <= u' ')
        ++from;
    while (to > from && s.at(to - 1) <= u' ')
        --to;
    QString value = s.mid(from, to - from);
    // A value whose quotes are unbalanced (cut short, or only closed) loses
    // each quote that stands at one of its ends, and nothing else: "abc and
    // abc" both give abc, and a lone quote gives the empty text.
    if (value.startsWith(u'"'))
        value.remove(0, 1);
    if (value.endsWith(u'"'))
        value.chop(1);
    return value;
}

QString ColorToHex(std::uint32_t colour)
{
    const QString hex = QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
    return MidStr(hex, 7, 2) + MidStr(hex, 5, 2) + MidStr(hex, 3, 2);
}

}  // namespace velmora
