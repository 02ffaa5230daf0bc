/*
 * Reads and writes the JSON manifest of what an upload sent, hashes local files, and decides for
 * each file whether a new upload sends it. ParseManifest and ManifestJson are inverses for version
 * 1: entries are keyed by remote name and hold the size, the hex SHA-256 and, where known, the
 * size the server listed. DecideSend compares a file with its manifest entry and with the server's
 * listing in a fixed order, so the first difference found names the reason. SendReasonText turns
 * that reason into text through LoadStr.
 */
#include "publish/publishmanifest.h"

#include "base/stringtable.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// String table ids handed to LoadStr, one per SendReason.
enum Text {
    TextNew = 10501,
    TextChanged = 10502,
    TextMissing = 10503,
    TextOtherSize = 10504,
    TextEveryFile = 10505,
    TextUnchanged = 10506,
    TextOtherContent = 11713,
};

// Written into every manifest and required on reading: a manifest with another version parses as
// empty, so all of its files count as new.
constexpr int ManifestVersion = 1;

}  // namespace

PublishManifest ParseManifest(const QByteArray &json)
{
    PublishManifest manifest;
    // Damaged JSON or a root that is not an object gives an empty object, whose missing version
    // reads as 0 and fails the check below.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.value(QStringLiteral("version")).toInt() != ManifestVersion)
        return manifest;
    const QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject file = it.value().toObject();
        ManifestEntry entry;
        // Sizes are JSON numbers (doubles); a missing or non-numeric size reads as -1, which the
        // check below drops.
        entry.size = qint64(file.value(QStringLiteral("size")).toDouble(-1));
        entry.sha256 = file.value(QStringLiteral("sha256")).toString().toLatin1();
        // A missing remoteSize stays -1, the unknown value that DecideSend falls back from.
        entry.remoteSize = qint64(file.value(QStringLiteral("remoteSize")).toDouble(-1));
        // Only entries with a size and a 64-digit hex digest are kept, so a damaged entry makes
        // its file count as new rather than unchanged.
        if (entry.size >= 0 && entry.sha256.size() == 64)
            manifest.insert(it.key(), entry);
    }
    return manifest;
}

QByteArray ManifestJson(const PublishManifest &manifest)
{
    QJsonObject files;
    for (auto it = manifest.cbegin(); it != manifest.cend(); ++it) {
        QJsonObject file{{QStringLiteral("size"), double(it->size)},
                         {QStringLiteral("sha256"), QString::fromLatin1(it->sha256)}};
        // An unknown remote size is left out rather than written as -1; ParseManifest reads its
        // absence back as -1.
        if (it->remoteSize >= 0)
            file.insert(QStringLiteral("remoteSize"), double(it->remoteSize));
        files.insert(it.key(), file);
    }
    const QJsonObject root{{QStringLiteral("version"), ManifestVersion}, {QStringLiteral("files"), files}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray FileMd5(const QString &localFile)
{
    QFile file(localFile);
    QCryptographicHash hash(QCryptographicHash::Md5);
    // An unopenable file and a read error during addData both give an empty result, which callers
    // take as unreadable.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

QByteArray FileSha256(const QString &localFile)
{
    QFile file(localFile);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

SendReason DecideSend(const LocalFile &file, const PublishManifest &manifest, qint64 listedSize, bool sendAll,
                      const QByteArray &listedMd5)
{
    // The order matters: a file edited locally and also deleted on the server reports Changed, not
    // Missing.
    if (sendAll)
        return SendReason::EveryFile;
    const auto known = manifest.constFind(file.remoteName);
    if (known == manifest.cend())
        return SendReason::New;
    if (known->sha256 != file.sha256 || known->size != file.size)
        return SendReason::Changed;
    if (listedSize == NotListed)
        return SendReason::Missing;
    // A text file may be stored with other line ends than it was sent with:
    // the size the server listed after sending is the one to compare.
    const qint64 expected = known->remoteSize >= 0 ? known->remoteSize : known->size;
    // A size of -1 (listed without one) skips this check.
    if (listedSize >= 0 && listedSize != expected)
        return SendReason::OtherSize;
    // Replaced on the server by a file of the same size.
    if (!listedMd5.isEmpty() && !file.md5.isEmpty() && listedMd5 != file.md5)
        return SendReason::OtherContent;
    return SendReason::Unchanged;
}

QString SendReasonText(SendReason reason)
{
    switch (reason) {
    case SendReason::New:
        return LoadStr(TextNew);
    case SendReason::Changed:
        return LoadStr(TextChanged);
    case SendReason::Missing:
        return LoadStr(TextMissing);
    case SendReason::OtherSize:
        return LoadStr(TextOtherSize);
    case SendReason::OtherContent:
        return LoadStr(TextOtherContent);
    case SendReason::EveryFile:
        return LoadStr(TextEveryFile);
    case SendReason::Unchanged:
        return LoadStr(TextUnchanged);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

}  // namespace velmora
