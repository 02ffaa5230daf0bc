#pragma once
// String helpers shared by the document reader, the generator and the upload.
// Positions are 1-based and lengths count characters, as in the rest of the
// program; a start or count outside a string is clipped, never an error.

#include <cstdint>
#include <QString>

namespace velmora {

inline const QString CRLF = QStringLiteral("\r\n");

QString MidStr(const QString &s, int start, int count);
QString LeftStr(const QString &s, int count);
QString RightStr(const QString &s, int count);

// The text before the first `mark`; the whole of `s` when the mark is
// missing or stands at position 1.
QString TextBefore(const QString &s, const QString &mark);

// `s` without its last `n` characters, or "" when n reaches its length.
QString DropRight(const QString &s, int n);

// Backward search for `sub`, starting at 1-based `start`. A start of 0 means
// "from the end, but not an occurrence ending at the last character" (used
// to skip a folder's trailing separator). Returns 0 when nothing matches.
int FindLast(int start, const QString &s, const QString &sub);

// Every occurrence replaced, left to right, without rescanning inserted text.
QString ReplaceAll(const QString &s, const QString &find, const QString &replacement);
// The same, with ASCII letters matched without regard to case.
QString ReplaceAllNoCase(const QString &s, const QString &find, const QString &replacement);

// Replaces the first span that runs from `startMark` to the first `endMark`
// after it (both included). An empty end mark replaces everything from the
// first start mark on; a missing end mark drops the rest of the text.
QString ReplaceSpan(const QString &s, const QString &startMark, const QString &endMark,
                    const QString &replacement);

// The value of `attribute` in one HTML tag (SRC, HREF ...), unquoted.
QString GetTagAttribute(const QString &tag, const QString &attribute);

// The attribute value that starts at 0-based `first` (just behind its "="):
// a double quote ends it and belongs to it, ">" ends it and does not, and a
// blank, CR or LF ends a value that is not quoted; so does the end of the
// text. Quotes and outer blanks are then stripped.
QString AttributeValueAt(const QString &text, qsizetype first);

// Where that value ends (one past its last character), in text or in bytes
// alike: every mark is ASCII.
template <typename Text> qsizetype AttributeValueEnd(const Text &text, qsizetype first)
{
    const bool quoted = first < text.size() && text.at(first) == u'"';
    for (qsizetype i = first + 1; i < text.size(); ++i) {
        const auto c = text.at(i);
        if (c == u'"')
            return i + 1;
        if (c == u'>' || (!quoted && (c == u' ' || c == u'\r' || c == u'\n')))
            return i;
    }
    return text.size();
}

// Trims blanks and control characters, then removes enclosing double quotes.
QString StripQuotes(const QString &s);

// A colour held as 0x00BBGGRR written as the RRGGBB that HTML expects.
QString ColorToHex(std::uint32_t colour);

}  // namespace velmora
