#pragma once
// The JSON the commands read, from the standard input or a named file: a
// page (make, html --json) or a style list (styles --write).

#include <QByteArray>
#include <QString>

class QIODevice;

namespace velmora::cli {

// The most JSON read: as much as the largest document could need.
inline constexpr qint64 MaxJsonInputSize = qint64(1) << 30;

// Reads the JSON text of `in` into `json`. Input whose first character
// cannot start JSON (the zero bytes of /dev/zero, a picture) is not read
// on: what came so far goes to the JSON reader, which refuses it with its
// own message. False, with the reason, for more than MaxJsonInputSize
// bytes (`source` names the input in it); nothing more is read then.
bool ReadJsonInput(QIODevice &in, const QString &source, QByteArray &json, QString &why);

}  // namespace velmora::cli
