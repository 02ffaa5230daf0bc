#pragma once
// The archive a backup is kept in: a zip file (libarchive; Qt 6.4 has no
// public zip reader or writer), so that any archive tool can look inside.
//
// Reading takes the whole archive and checks it before anyone acts on it:
// it is refused when it cannot be read to its end (damaged, cut short, not
// a zip file), when an entry is anything but a plain file or a folder (a
// link of any kind), when an entry's path could lead out of the folder it
// is restored into (absolute, "..", a backslash, an empty or "." part), or
// when a path comes twice.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

namespace velmora {

struct BackupEntry {
    QString Path;  // relative, "/"-separated
    QByteArray Bytes;
    QDateTime Modified;
};

class BackupArchive
{
public:
    // Writes `entries` into `out` as a zip archive; false, with the reason
    // in `error`, when it cannot.
    static bool write(QIODevice &out, const QList<BackupEntry> &entries, QString *error);
    // Reads and checks the archive at `path`; false, with the reason for
    // the user in `error`, when it is refused. Folders are not listed.
    static bool read(const QString &path, QList<BackupEntry> &entries, QString *error);
    // Why `path` cannot name an entry; empty when it can.
    static QString pathProblem(const QString &path);
};

}  // namespace velmora
