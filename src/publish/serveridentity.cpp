/*
 * Writes a hash of a server's key or certificate as "SHA256:" plus unpadded base64. A fingerprint
 * the user types, in hex or base64, is turned into that same text, so the two can be compared as
 * strings.
 */
#include "publish/serveridentity.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace velmora {

namespace {

const QLatin1String Prefix("SHA256:");
constexpr int HashBytes = 32;

QString fromHash(const QByteArray &hash)
{
    return Prefix + QString::fromLatin1(hash.toBase64(QByteArray::OmitTrailingEquals));
}

}  // namespace

QString Sha256Fingerprint(const QByteArray &bytes)
{
    return fromHash(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

QString NormalizeFingerprint(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.startsWith(Prefix, Qt::CaseInsensitive))
        text = text.mid(Prefix.size());
    // Colons are removed only for the hex test; base64 has no colons, so the base64 test below
    // uses the text as typed.
    QString hex = text;
    hex.remove(u':');
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (hexDigits.match(hex).hasMatch())
        return fromHash(QByteArray::fromHex(hex.toLatin1()));
    // 43 base64 characters hold the 32 hash bytes; the size check below still refuses any other
    // length.
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]{43}=?$"));
    if (!base64.match(text).hasMatch())
        return {};
    const auto decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != HashBytes)
        return {};
    return fromHash(decoded.decoded);
}

}  // namespace velmora
