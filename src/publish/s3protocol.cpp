/*
 * Builds the pieces of S3 requests and reads S3 answers, without touching the network. URLs are
 * path style, made from the endpoint, the bucket and a key encoded piece by piece. Query strings
 * are encoded and then sorted for the signature, and the Content-Type comes from the extension,
 * with a page's charset judged from its first bytes. Listings and error answers are read with a
 * streaming XML reader that tracks which element it is inside, and a bucket's website address is
 * derived from its region and endpoint.
 */
#include "publish/s3protocol.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

namespace velmora {

namespace {

// The regions whose website addresses write a dash after "s3-website";
// the later ones write a dot.
const QStringList DashedWebsiteRegions{"us-east-1",      "us-west-1",      "us-west-2",
                                       "ap-southeast-1", "ap-southeast-2", "ap-northeast-1",
                                       "eu-west-1",      "sa-east-1",      "us-gov-west-1"};

// Percent-encodes all but letters, digits and "-._~"; with rawSlashes a "/" is also kept as it is.
QByteArray encoded(const QString &text, bool rawSlashes)
{
    return QUrl::toPercentEncoding(text, rawSlashes ? QByteArray("/") : QByteArray());
}

// True for the public service's bare domain or any subdomain of it; any other endpoint gets the
// path-style site address.
bool isPublicService(const QString &endpoint)
{
    const QString host = QUrl(endpoint).host().toLower();
    return host == QLatin1String("amazonaws.com") || host.endsWith(QLatin1String(".amazonaws.com"));
}

}  // namespace

QString S3RegionOrDefault(const QString &region)
{
    const QString trimmed = region.trimmed();
    return trimmed.isEmpty() ? QString::fromLatin1(DefaultS3Region) : trimmed;
}

QString S3EndpointOrDefault(const QString &endpoint, const QString &region)
{
    QString url = endpoint.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    if (!url.isEmpty())
        return url;
    return QStringLiteral("https://s3.%1.amazonaws.com").arg(S3RegionOrDefault(region));
}

QString S3ObjectUrl(const QString &endpoint, const QString &bucket, const QString &key)
{
    // Encoded piece by piece: the "/" between them is the one character a
    // key keeps as it is in the path it is signed with.
    QStringList pieces;
    for (const QString &piece : key.split(u'/'))
        pieces << QString::fromLatin1(QUrl::toPercentEncoding(piece));
    QString url = endpoint + u'/' + bucket;
    if (!key.isEmpty())
        url += u'/' + pieces.join(u'/');
    return url;
}

QByteArray S3QueryString(S3Query query, bool rawSlashes)
{
    QList<QByteArray> pairs;
    // A name never keeps "/"; only values follow rawSlashes.
    for (const auto &[name, value] : query)
        pairs << encoded(name, false) + '=' + encoded(value, rawSlashes);
    // Sorted as encoded; names are unique, so whole pairs sort as names do
    // but for a name that begins another ("a" before "a-b"), which "=" keeps
    // in order as it sorts before every letter, digit and "-._~%".
    std::sort(pairs.begin(), pairs.end());
    // Example: prefix "a/" and list-type "2" give "list-type=2&prefix=a%2F", or "prefix=a/" with
    // rawSlashes.
    return pairs.join('&');
}

QByteArray S3EmptyPayloadHash()
{
    // The hex SHA-256 of zero bytes, worked out on each call.
    return QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex();
}

QByteArray S3ContentType(const QString &fileName, const QByteArray &head)
{
    // Extensions are matched lower-cased; any extension not listed is served as
    // application/octet-stream.
    static const QHash<QString, QByteArray> types{
        {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"},    {"jpe", "image/jpeg"},
        {"png", "image/png"},   {"gif", "image/gif"},      {"webp", "image/webp"},
        {"bmp", "image/bmp"},   {"svg", "image/svg+xml"},  {"ico", "image/x-icon"},
        {"css", "text/css"},    {"js", "text/javascript"}, {"json", "application/json"},
        {"txt", "text/plain"},  {"avif", "image/avif"},    {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
    };
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("html") || extension == QLatin1String("htm")
        || extension == QLatin1String("shtml"))
        return QByteArray("text/html; charset=") + (head.isValidUtf8() ? "utf-8" : "windows-1252");
    return types.value(extension, "application/octet-stream");
}

S3Listing ParseS3Listing(const QByteArray &xml, const QString &prefix)
{
    S3Listing listing;
    QXmlStreamReader reader(xml);
    RemoteEntry entry;
    QString key;
    // These flags tell whether a Size, ETag or Prefix belongs to an object or to a folder; the
    // listing's own top-level Prefix is not read, as inFolder is false there.
    bool inContents = false;
    bool inFolder = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isStartElement()) {
            if (name == u"ListBucketResult")
                listing.valid = true;
            else if (name == u"Contents")
                inContents = true, entry = RemoteEntry(), key.clear();
            else if (name == u"CommonPrefixes")
                inFolder = true, key.clear();
            else if (name == u"Key" || (name == u"Prefix" && inFolder))
                key = reader.readElementText();
            else if (name == u"Size" && inContents)
                entry.size = reader.readElementText().toLongLong();
            else if (name == u"ETag" && inContents) {
                // An object sent in one piece has its MD5 as ETag; one sent
                // in parts has "-N" after the digest of the digests.
                const QString etag = reader.readElementText().remove(u'"').toLower();
                // Thirty-two hex digits without a dash are an MD5; any other ETag leaves md5
                // empty, so DecideSend skips the content check.
                if (etag.size() == 32 && !etag.contains(u'-'))
                    entry.md5 = etag.toLatin1();
            } else if (name == u"NextContinuationToken")
                listing.nextToken = reader.readElementText();
        } else if (reader.isEndElement()) {
            if ((name == u"Contents" || name == u"CommonPrefixes") && key.startsWith(prefix)) {
                entry.isDirectory = name == u"CommonPrefixes";
                // Names are made relative to prefix: with prefix "site/", key "site/img/a.png"
                // gives "img/a.png", while the folder "site/img/" gives "img".
                entry.name = key.mid(prefix.size());
                if (entry.isDirectory)
                    entry.name.chop(1);  // the delimiter
                // The prefix itself (an empty name) and anything more than one level deep, such as
                // "img/a.png", are skipped.
                if (!entry.name.isEmpty() && !entry.name.contains(u'/'))
                    listing.entries << entry;
                entry = RemoteEntry();
            }
            if (name == u"Contents")
                inContents = false;
            else if (name == u"CommonPrefixes")
                inFolder = false;
        }
    }
    // A reader error, such as truncated XML, voids the listing even after a ListBucketResult was
    // seen.
    listing.valid = listing.valid && !reader.hasError();
    return listing;
}

S3Error ParseS3Error(const QByteArray &xml)
{
    S3Error error;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        // Names are matched at any depth, and a later element of the same name overwrites an
        // earlier one.
        if (name == u"Code")
            error.code = reader.readElementText();
        else if (name == u"Message")
            error.message = reader.readElementText();
        else if (name == u"Region")
            error.region = reader.readElementText();
        else if (name == u"Endpoint")
            error.endpoint = reader.readElementText();
    }
    return error;
}

QString S3SiteAddress(const QString &bucket, const QString &prefix, const QString &endpoint,
                      const QString &region)
{
    // A prefix "p" becomes "p/", so the address ends in a slash.
    const QString folder = prefix.isEmpty() ? QString() : prefix + u'/';
    const QString ownEndpoint = endpoint.trimmed();
    if (!ownEndpoint.isEmpty() && !isPublicService(ownEndpoint))
        return S3ObjectUrl(S3EndpointOrDefault(ownEndpoint, region), bucket, folder);
    const QString where = S3RegionOrDefault(region);
    const QChar joint = DashedWebsiteRegions.contains(where) ? u'-' : u'.';
    return QStringLiteral("http://%1.s3-website%2%3.amazonaws.com/%4").arg(bucket, joint, where, folder);
}

}  // namespace velmora
