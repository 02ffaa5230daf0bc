#pragma once
// What object storage that speaks the S3 protocol expects of a request and
// says in its answers, kept apart from the connection: where a bucket's
// objects are reached, how a query is written so that its signature holds,
// the type each file is served with, and the XML of a listing or a refusal.

#include "publish/ftpsession.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace velmora {

// The region used when none is set.
inline constexpr char DefaultS3Region[] = "us-east-1";

// The region as set, else DefaultS3Region.
QString S3RegionOrDefault(const QString &region);
// The endpoint as set (without a trailing "/"), else the public service's
// regional one: https://s3.REGION.amazonaws.com.
QString S3EndpointOrDefault(const QString &endpoint, const QString &region);

// The URL of `key` in `bucket` at `endpoint`, path style (the bucket is the
// first piece of the path), every piece of the key percent-encoded.
QString S3ObjectUrl(const QString &endpoint, const QString &bucket, const QString &key);

// A query as the signature wants it: sorted by name, every name and value
// percent-encoded but for letters, digits and "-._~". With `rawSlashes`
// a "/" in a value stays as it is, for servers that check the signature
// against the query as they decoded it.
using S3Query = QList<QPair<QString, QString>>;
QByteArray S3QueryString(S3Query query, bool rawSlashes = false);

// The hex SHA-256 of nothing: the payload hash of a request without a body.
QByteArray S3EmptyPayloadHash();

// The Content-Type a file is served with, by its extension; a page's
// charset by its bytes (UTF-8 when they are valid UTF-8, else Windows-1252).
QByteArray S3ContentType(const QString &fileName, const QByteArray &head);

// One page of a ListObjectsV2 answer: the objects and the folders under
// `prefix` (named without it), and where the next page starts ("" at the
// last). The entries carry the MD5 of an object sent in one piece (from its
// ETag), empty for others.
struct S3Listing {
    QList<RemoteEntry> entries;
    QString nextToken;
    bool valid = false;  // the answer was a listing at all
};
S3Listing ParseS3Listing(const QByteArray &xml, const QString &prefix);

// What the service said when it refused a request.
struct S3Error {
    QString code;      // "NoSuchBucket", "AccessDenied", ...
    QString message;   // its own words
    QString region;    // the bucket's region, where the answer names it
    QString endpoint;  // the endpoint to use instead, where it names one
};
S3Error ParseS3Error(const QByteArray &xml);

// The address a bucket's website shows its objects at: the public
// service's website address (http://BUCKET.s3-website-REGION.amazonaws.com/
// or, in the regions opened later, s3-website.REGION), or the bucket on its
// own endpoint; the prefix follows, ending in "/".
QString S3SiteAddress(const QString &bucket, const QString &prefix, const QString &endpoint,
                      const QString &region);

}  // namespace velmora
