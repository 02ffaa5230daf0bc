/*
 * Writes files through QSaveFile, which writes to a temporary file and puts it in place only on
 * commit. The byte overload wraps its data in a writer that counts what the device accepted. Each
 * of the three failure points fills `error` with the same formatted text.
 */
#include "base/atomicfile.h"

#include "base/stringtable.h"

#include <QSaveFile>

namespace velmora {

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return WriteFileAtomically(
        path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, error);
}

bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = LoadStr(9001).arg(path, file.errorString());
        return false;
    }
    if (!write(file)) {
        if (error)
            *error = LoadStr(9001).arg(path, file.errorString());
        // Discards the temporary file, so the destination is left as it was.
        file.cancelWriting();
        return false;
    }
    // Commit can still fail, for example when the rename fails; the previous file then stays.
    if (!file.commit()) {
        if (error)
            *error = LoadStr(9001).arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace velmora
