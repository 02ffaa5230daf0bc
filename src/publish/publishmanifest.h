#pragma once
// What the program knows it put on a server: a small file beside the page
// that lists each file it sent there with the size and SHA-256 of what was
// sent. Together with the server's own listing it tells which files a new
// upload has to send: those that are new, changed since, missing on the
// server (deleted by hand) or of another size there.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace velmora {

// The manifest's name on the server, in the server's directory.
inline constexpr char ManifestName[] = "velmora-manifest.json";
// The largest manifest that is read; a page's files fit in a fraction of it.
inline constexpr qint64 ManifestLimit = 4 * 1024 * 1024;

struct ManifestEntry {
    qint64 size = -1;        // bytes of the local file that was sent
    QByteArray sha256;       // its digest, in hex
    qint64 remoteSize = -1;  // the size the server listed for it after sending; -1 unknown
};

// Remote name (as on the server, relative to the server's directory) -> entry.
using PublishManifest = QHash<QString, ManifestEntry>;

// An empty manifest for anything that is not one (missing, damaged, foreign).
PublishManifest ParseManifest(const QByteArray &json);
QByteArray ManifestJson(const PublishManifest &manifest);

// The hex SHA-256 (MD5) of a local file; empty when it cannot be read.
QByteArray FileSha256(const QString &localFile);
QByteArray FileMd5(const QString &localFile);

// Why a file is or is not sent.
enum class SendReason {
    New,           // the manifest does not know it
    Changed,       // its content differs from what was sent
    Missing,       // the server does not have it
    OtherSize,     // the server's copy has another size
    OtherContent,  // the server's copy has another MD5
    EveryFile,     // the user asked for every file
    Unchanged,     // on the server as it was sent: not sent
};

struct LocalFile {
    QString remoteName;
    qint64 size = -1;
    QByteArray sha256;
    QByteArray md5;  // hex; only worked out where the server lists its files' MD5
};

// What the server's listing says of a file: -2 not listed, -1 listed
// without a size, else its size; and the hex MD5 it lists (object storage
// lists that of an object sent in one piece), empty where it lists none.
inline constexpr qint64 NotListed = -2;

SendReason DecideSend(const LocalFile &file, const PublishManifest &manifest, qint64 listedSize, bool sendAll,
                      const QByteArray &listedMd5 = QByteArray());
inline bool WillSend(SendReason reason)
{
    return reason != SendReason::Unchanged;
}
// The reason in words for the user.
QString SendReasonText(SendReason reason);

}  // namespace velmora
