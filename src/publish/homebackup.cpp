/*
 * Collects the home folder's files, the server list, the known-hosts file and, when a passphrase
 * is given, the sealed passwords as a list of archive entries. A manifest is put first, and the
 * archive is written in one atomic step. addHomeFiles() runs first, and an error there stops the
 * backup before anything else is gathered. Each stage that fails returns the result with Written
 * still false and Error set.
 */
#include "publish/homebackup.h"

#include "base/atomicfile.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "publish/backuparchive.h"
#include "publish/passphraseseal.h"
#include "publish/passwordprotection.h"
#include "publish/serverstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <sodium.h>

namespace velmora {

namespace {

// Paths are made absolute so that the left-out set and the prefix checks below compare the same
// spelling of each path.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The home's files, each under "home/", leaving out what is not the
// user's work or must not travel: the preview copy, half-written files, and
// the settings, key and known-hosts files when they sit in the home.
bool addHomeFiles(const BackupPlaces &places, const QString &outPath, QList<BackupEntry> &entries,
                  QStringList &unsafeNames, QString &error)
{
    const QString settings = absolute(places.Settings->filePath());
    const QString keyFile = absolute(PasswordProtector::keyFileFor(settings));
    // outPath is listed so that a backup written inside the home never packs itself, or an older
    // file at the same place.
    const QSet<QString> leftOut{settings, keyFile, absolute(places.KnownHostsFile), absolute(outPath),
                                absolute(JoinPath(places.Home, QStringLiteral("HTMLFiles/~tmpprvw.html")))};
    const QDir home(places.Home);
    // Links are not followed, so no file outside the home is read through one; hidden files are
    // included.
    QDirIterator it(places.Home, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = absolute(it.next());
        // Any file whose name is the settings or key file's name followed by a dot and more is
        // skipped too.
        if (leftOut.contains(path) || path.startsWith(keyFile + u'.') || path.startsWith(settings + u'.')
            || path.endsWith(QLatin1String(".seeding")))
            continue;
        const QString entryPath = BackupEntries::HomePrefix + home.relativeFilePath(path);
        // A name a restore would refuse (one with a backslash) stays out,
        // named, rather than making the whole backup one that cannot be
        // restored.
        if (!BackupArchive::pathProblem(entryPath).isEmpty()) {
            unsafeNames << path;
            continue;
        }
        QFile file(path);
        // One unreadable file stops the whole backup, and the error names that file.
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.fileName() + QStringLiteral(": ") + file.errorString();
            return false;
        }
        // The file's modification time travels with it; a restore compares it with the local
        // file's time.
        entries << BackupEntry{entryPath, file.readAll(), it.fileInfo().lastModified()};
    }
    return true;
}

}  // namespace

HomeBackupResult WriteHomeBackup(const BackupPlaces &places, const QString &outPath,
                                 const QString &passphrase)
{
    HomeBackupResult result;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<BackupEntry> entries;
    if (!addHomeFiles(places, outPath, entries, result.FilesLeftOut, result.Error))
        return result;
    result.Files = int(entries.size());

    const ServerList servers = LoadServerList(*places.Settings);
    result.Servers = int(servers.size());
    // The server list has no file time of its own, so it is stamped with the backup's time.
    entries << BackupEntry{BackupEntries::Servers, ServersToJson(servers, LastServer(*places.Settings)), now};
    if (QFileInfo(places.KnownHostsFile).isFile()) {
        QFile hosts(places.KnownHostsFile);
        // A known-hosts file that cannot be opened is left out without an error.
        if (hosts.open(QIODevice::ReadOnly))
            entries << BackupEntry{BackupEntries::KnownHosts, hosts.readAll(),
                                   QFileInfo(hosts).lastModified()};
    }

    QJsonObject passwords;
    // With a passphrase, each readable non-empty password goes in, and only unreadable ones are
    // named as left out. Without one, every server with a password, or with an unreadable one, is
    // named. A server with no password is never named.
    for (const tWWWServerType1 &server : servers) {
        if (!passphrase.isEmpty() && !server.PasswordUnreadable && !server.Password.isEmpty())
            passwords.insert(server.Name, server.Password);
        else if (!server.Password.isEmpty() || server.PasswordUnreadable)
            result.PasswordsLeftOut << ServerNameForDisplay(server.Name);
    }
    // Passwords count as included whenever a passphrase is given, even when no server has one; the
    // sealed entry is then an empty JSON object.
    result.PasswordsIncluded = !passphrase.isEmpty();
    if (result.PasswordsIncluded) {
        QByteArray plain = QJsonDocument(passwords).toJson(QJsonDocument::Compact);
        const QByteArray sealed = PassphraseSeal::seal(plain, passphrase, &result.Error);
        // The plain JSON is wiped from memory before the sealed bytes are checked. Empty sealed
        // bytes mean sealing failed, and the seal's error text is returned.
        sodium_memzero(plain.data(), size_t(plain.size()));
        if (sealed.isEmpty())
            return result;
        entries << BackupEntry{BackupEntries::Passwords, sealed, now};
    }

    const QJsonObject manifest{
        {QStringLiteral("format"), BackupEntries::Format},
        {QStringLiteral("version"), BackupEntries::Version},
        {QStringLiteral("created"), now.toString(Qt::ISODate)},
        {QStringLiteral("passwords"), result.PasswordsIncluded
                                          ? QStringLiteral("sealed with the backup's passphrase")
                                          : QStringLiteral("left out")},
    };
    // The manifest must be the first entry, because HomeRestore::open() reads it only from there.
    entries.prepend(BackupEntry{BackupEntries::Manifest, QJsonDocument(manifest).toJson(), now});

    result.Written = WriteFileAtomically(
        outPath, [&](QIODevice &out) { return BackupArchive::write(out, entries, &result.Error); },
        &result.Error);
    return result;
}

}  // namespace velmora
