#pragma once
// The style list file "Styles.data": a 4-byte count N, then N styles of
// seven strings each (Name, Background, BgColor, TextColor, LinkColor,
// ActiveColor, VisitedColor), with the string primitive of documents.
//
// Colours are written as colour texts: one of the 42 colour names when the
// value has one (clWhite), otherwise "$" and eight lower-case hex digits
// ($000080ff). A colour text is read back from a name in any letter case, a
// decimal number (optional minus sign) or "$" and hex digits.

#include "styles/stylechunk.h"

#include <optional>
#include <QList>
#include <QString>

class QIODevice;

namespace velmora {

// A style list holds some hundred bytes a style; a file larger than this
// is no style list and is refused before it is read.
inline constexpr qint64 MaxStyleFileSize = 16 * 1024 * 1024;

enum class StyleLoadStop {
    None,        // every stored style was read
    CannotOpen,  // no file, or one that cannot be read: no styles
    TooLarge,    // larger than MaxStyleFileSize (/dev/zero, say): no styles
    Truncated,   // the file ends inside a style (or a text runs past its end)
    BadColour,   // a colour text is neither a name nor a number
};

struct StyleLoadResult {
    QList<TStyleChunk> Styles;  // the styles read before any stop
    StyleLoadStop Stop = StyleLoadStop::None;
    // A sentence for the user when a colour text could not be read (the
    // window shows it); for the other stops a sentence the caller may show
    // or ignore.
    QString Error;
};

// The colour text of a value: its name, or "$" and eight hex digits.
QString ColorToText(quint32 colour);
// The value of a colour text, or nothing when it is neither a colour name
// nor a number that fits in 32 bits.
std::optional<quint32> TextToColor(const QString &text);

StyleLoadResult LoadStyles(QIODevice &in);
StyleLoadResult LoadStyles(const QString &path);

// Writes the count and the styles into an open device.
bool WriteStyles(QIODevice &out, const QList<TStyleChunk> &styles);
// Replaces `path` atomically: when it fails the previous file stays whole.
bool WriteStylesToFile(const QString &path, const QList<TStyleChunk> &styles, QString *error = nullptr);

}  // namespace velmora
