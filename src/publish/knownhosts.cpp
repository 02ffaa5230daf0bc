/*
 * Keeps trusted SFTP host keys in an OpenSSH-style known-hosts file beside the settings file.
 * KnownHostsName builds the name that a line is keyed by. LookUpHostKey reads the file line by
 * line and classes a shown key as Trusted, Unknown or Changed for that name. TrustHostKey rewrites
 * the whole file without that name's lines, then appends one new line.
 */
#include "publish/knownhosts.h"

#include "base/atomicfile.h"
#include "publish/serveraddress.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {

QString KnownHostsFileFor(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    // For "/a/b/x.y.ini", completeBaseName drops only the last suffix, which gives
    // "/a/b/x.y.known_hosts".
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".known_hosts");
}

QString KnownHostsName(const ServerAddress &address)
{
    QString host = address.Host.toLower();
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    if (address.port() == 22)
        return host;
    // A host "[::1]" on port 2222 gives "[::1]:2222". On port 22 it gives just "::1".
    return QStringLiteral("[%1]:%2").arg(host).arg(address.port());
}

namespace {

// The names a line lists (its first field may name several, separated by
// commas), and its key's kind and bytes.
struct KnownHostLine {
    QList<QByteArray> names;
    QByteArray keyType;
    QByteArray key;
};

KnownHostLine readLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    // Comment lines and lines with fewer than three fields give an entry with no names, so no name
    // ever matches them.
    if (fields.size() < 3 || fields.first().startsWith('#'))
        return {};
    return {fields.at(0).split(','), fields.at(1), QByteArray::fromBase64(fields.at(2))};
}

}  // namespace

HostKeyStanding LookUpHostKey(const QString &file, const QString &name, const QString &keyType,
                              const QByteArray &key)
{
    QFile in(file);
    // A missing file, or a path that is not a plain file, means Unknown.
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return HostKeyStanding::Unknown;
    bool named = false;
    while (!in.atEnd()) {
        const KnownHostLine line = readLine(in.readLine());
        // Names are compared as exact bytes, so only the form KnownHostsName produces matches.
        if (!line.names.contains(name.toUtf8()))
            continue;
        if (line.keyType == keyType.toUtf8() && line.key == key)
            return HostKeyStanding::Trusted;
        named = true;
    }
    // Changed is returned only after the whole file was read and no line of that name held the
    // same type and key.
    return named ? HostKeyStanding::Changed : HostKeyStanding::Unknown;
}

bool TrustHostKey(const QString &file, const QString &name, const QString &keyType, const QByteArray &key,
                  QString *error)
{
    QByteArray kept;
    QFile old(file);
    // An unreadable or missing old file makes the new file hold only the new line.
    if (old.open(QIODevice::ReadOnly)) {
        while (!old.atEnd()) {
            const QByteArray line = old.readLine();
            // The names field may list several names, separated by commas.
            const QList<QByteArray> names = line.trimmed().split(' ').value(0).split(',');
            if (!names.contains(name.toUtf8()))
                kept += line.endsWith('\n') ? line : line + '\n';
        }
    }
    kept += name.toUtf8() + ' ' + keyType.toUtf8() + ' ' + key.toBase64() + '\n';
    if (!WriteFileAtomically(file, kept, error))
        return false;
    // Permissions are narrowed after the atomic write. Their result is not checked.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

}  // namespace velmora
