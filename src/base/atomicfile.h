#pragma once
// Every file the program writes is replaced whole: a failed or interrupted
// write leaves the previous file, never half a file or none.

#include <functional>
#include <QByteArray>
#include <QString>

class QIODevice;

namespace velmora {

// Writes `bytes` to `path` atomically. On failure returns false and, when
// given, fills `error` with a sentence a user can read.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same for a writer that streams into the device; the file is replaced
// only when `write` returns true.
bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         QString *error = nullptr);

}  // namespace velmora
