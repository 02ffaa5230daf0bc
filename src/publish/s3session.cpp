/*
 * Runs a publishing session against S3-style object storage over libcurl, offering connect, list,
 * send, receive and remove operations. connectToHost must come first: it resolves the region and
 * endpoint, sets up one curl easy handle with SigV4 signing and callbacks, and proves the settings
 * by listing the prefix. Operations on files map a path to a key under m_prefix and go through
 * perform, which runs one request and may retry it once with raw slashes in the query. A
 * per-request Request is what curl's read, write and progress callbacks see. Failures end as a
 * code and a text in m_error and m_errorText.
 */
#include "publish/s3session.h"

#include "base/stringtable.h"
#include "publish/publishmanifest.h"
#include "publish/serveraddress.h"

#include <algorithm>
#include <cerrno>
#include <QFile>
#include <QUrl>

namespace velmora {

namespace {

// String table ids handed to LoadStr for the session's messages.
enum Text {
    TextCancelled = 9300,
    TextBadName = 9309,
    TextHostNotFound = 9302,
    TextRefused = 9303,
    TextUnreachable = 9304,
    TextTimedOut = 9305,
    TextConnectionLost = 9307,
    TextUnreadable = 9310,
    TextNotConnected = 9312,
    TextTooLarge = 10102,
    TextUnknownKey = 11700,
    TextWrongSecret = 11701,
    TextNoBucket = 11702,
    TextDenied = 11703,
    TextOtherRegion = 11704,
    TextNotThisRegion = 11705,
    TextRequestRefused = 11706,
    TextServiceAnswered = 11707,
    TextNoRename = 11708,
    TextNotS3 = 11709,
};

// A folder's listing is read whole; one larger than this is no web folder.
constexpr qint64 ListingLimit = 16 * 1024 * 1024;
// What is read of a refusal's XML.
constexpr qint64 ErrorLimit = 64 * 1024;

// curl_global_init runs once per process, on first construction; a function-local static makes
// that once thread-safe.
void initCurl()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Any C0 control character or DEL in a path piece makes keyOf refuse the whole name.
bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

}  // namespace

// One request and what came back.
struct S3Session::Request {
    // GET unless a caller sets PUT or DELETE; performOnce picks the curl options from this and
    // from body.
    QByteArray method = "GET";
    QString key;
    S3Query query;
    // Owned by the caller and open for reading; readCallback takes the upload from it.
    QFile *body = nullptr;  // the object sent, for a PUT
    // The hex SHA-256 of the body, signed as x-amz-content-sha256; empty means the empty payload's
    // hash is used.
    QByteArray payloadHash;
    QByteArray contentType;
    // The bytes of a 2xx answer that are kept; receiveFile sets this to its own maximum.
    qint64 limit = ListingLimit;  // of the answer's body
    // Set once the answer would pass its limit; answer is then left empty.
    bool tooLarge = false;
    QByteArray answer;
    // The HTTP status of the last attempt, 0 when none came.
    long status = 0;
    // Lets the static curl callbacks reach the session's handle and flags.
    S3Session *session = nullptr;
};

S3Session::S3Session(const FtpOptions &options) : m_options(options)
{
    // Sets up curl globally before any handle is made.
    initCurl();
}

S3Session::~S3Session()
{
    // Frees the curl handle, if one is open.
    disconnect();
}

void S3Session::clearError()
{
    m_error = 0;
    m_errorText.clear();
}

// Returns false so callers can return fail(...) directly.
bool S3Session::fail(int code, const QString &text)
{
    m_error = code;
    m_errorText = text;
    return false;
}

void S3Session::cancel()
{
    m_cancelled = true;
}

bool S3Session::failUnlessConnected()
{
    // Cancellation is checked first and is not reset here, so once cancel() is called, calls that
    // check this fail as cancelled.
    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, LoadStr(TextCancelled));
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    return true;
}

bool S3Session::connectToHost(const QString &address, const QString &userName, const QString &password)
{
    disconnect();
    clearError();
    ServerAddress parsed;
    QString problem;
    // The address must parse as an S3 address; bucket and prefix come from it, while region and
    // endpoint come from the options.
    if (!ParseServerAddress(address, parsed, &problem) || parsed.Protocol != ServerProtocol::S3)
        return fail(BadAddress, problem.isEmpty() ? LoadStr(9301).arg(address) : problem);
    m_region = S3RegionOrDefault(m_options.region);
    m_endpoint = S3EndpointOrDefault(m_options.endpoint, m_region);
    const QUrl endpoint(m_endpoint);
    // Only http and https endpoints with a host are accepted, matching the protocols curl is
    // limited to below.
    if (!endpoint.isValid() || endpoint.host().isEmpty()
        || (endpoint.scheme() != QLatin1String("https") && endpoint.scheme() != QLatin1String("http")))
        return fail(BadAddress, LoadStr(11712).arg(m_options.endpoint));
    m_bucket = parsed.Bucket;
    // The prefix is kept empty or with a trailing "/" so keyOf can prepend it directly: prefix
    // "site" makes "a.html" the key "site/a.html".
    m_prefix = parsed.Prefix.isEmpty() ? QString() : parsed.Prefix + u'/';
    // The key id is used only for naming it in error texts here.
    m_keyId = userName;

    m_curl = curl_easy_init();
    if (!m_curl)
        return fail(CURLE_FAILED_INIT, LoadStr(TextRequestRefused).arg(0));
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl uses no signals, which it needs when it runs off the main thread.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // curl writes its detailed error text into m_curlError, which is cleared before each request.
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_options.connectTimeoutSeconds));
    // A request whose data stops moving (or whose answer does not come) for
    // this long is given up.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // At 1 byte per second, a request that moves less than that for the longer of the two timeouts
    // (30 and 60 seconds give 60) fails with CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME,
                     long(std::max(m_options.stallSeconds, m_options.responseTimeoutSeconds)));
    curl_easy_setopt(m_curl, CURLOPT_TCP_KEEPALIVE, 1L);
    // The body follows at once instead of after "100 Continue", which would
    // cost a round trip per object; the listing at the start has shown that
    // the key is taken. (Removing the Expect header instead would not do:
    // curl 7.88 signs the removed header as an empty one.)
    curl_easy_setopt(m_curl, CURLOPT_EXPECT_100_TIMEOUT_MS, 1L);
    // The SigV4 provider, region and service, e.g. "aws:amz:eu-west-1:s3"; curl copies string
    // options, so the temporaries need not outlive these calls.
    const QByteArray signing = "aws:amz:" + m_region.toUtf8() + ":s3";
    curl_easy_setopt(m_curl, CURLOPT_AWS_SIGV4, signing.constData());
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, userName.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.toUtf8().constData());
    // Static member functions serve as callbacks; performOnce passes each request's Request as
    // their user data.
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &S3Session::writeCallback);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &S3Session::readCallback);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &S3Session::progressCallback);
    // Without this the progress callback never runs, and cancellation mid-transfer with it.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);

    // Listing the prefix shows at once whether the key, the bucket, the
    // permission and the region are right.
    m_connected = true;
    QList<RemoteEntry> entries;
    // One page is enough here (wholeListing false); on failure the session stays unconnected and
    // keeps that request's error.
    if (!list(m_prefix, false, entries)) {
        m_connected = false;
        return false;
    }
    return true;
}

void S3Session::disconnect()
{
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    m_connected = false;
}

// Backslashes count as separators, empty and "." pieces are dropped, and ".." or a control
// character rejects the name. With prefix "site/", "/img//./a.png" gives "site/img/a.png"; an
// empty path gives the prefix itself, which the operations on objects refuse.
bool S3Session::keyOf(const QString &path, QString &key) const
{
    QString name = path;
    name.replace(u'\\', u'/');
    QStringList pieces;
    for (const QString &piece : name.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..") || hasControlCharacters(piece))
            return false;
        if (piece != QLatin1String("."))
            pieces << piece;
    }
    key = m_prefix + pieces.join(u'/');
    return true;
}

bool S3Session::makeDirectory(const QString &)
{
    // Keys carry their folders: there is nothing to make.
    return failUnlessConnected();
}

bool S3Session::changeDirectory(const QString &path)
{
    if (!failUnlessConnected())
        return false;
    QString key;
    if (!keyOf(path, key))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    // Later paths are resolved under the new prefix, so a change is relative to the current one;
    // the key gets a trailing "/" unless it is empty.
    m_prefix = key.isEmpty() || key.endsWith(u'/') ? key : key + u'/';
    return true;
}

bool S3Session::sendFile(const QString &localFile, const QString &remoteName, bool)
{
    if (!failUnlessConnected())
        return false;
    Request request;
    // A key equal to the prefix names the folder itself, not an object.
    if (!keyOf(remoteName, request.key) || request.key == m_prefix)
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));
    // The signature covers the payload's hash; the object is stored as its
    // bytes are, pages and pictures alike.
    const QByteArray head = file.peek(64 * 1024);
    // Hashed through a handle of its own; neither this nor peek moves the open file's position, so
    // the upload starts at byte 0.
    request.payloadHash = FileSha256(localFile);
    if (request.payloadHash.isEmpty())
        return fail(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));
    request.method = "PUT";
    // file lives in this frame until perform returns, so body stays valid for readCallback.
    request.body = &file;
    // A file of up to 64 KiB is judged on the bytes already peeked; a larger one on its first MiB.
    request.contentType = S3ContentType(remoteName, file.size() <= head.size() ? head : file.peek(1 << 20));
    return perform(request);
}

bool S3Session::renameFile(const QString &, const QString &)
{
    // Never asked for: every object is put whole under its own name.
    return fail(Refused, LoadStr(TextNoRename));
}

bool S3Session::removeFile(const QString &remoteName)
{
    if (!failUnlessConnected())
        return false;
    Request request;
    if (!keyOf(remoteName, request.key) || request.key == m_prefix)
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    // A DELETE goes through CURLOPT_CUSTOMREQUEST; it has no body, so the empty payload's hash is
    // signed.
    request.method = "DELETE";
    return perform(request);
}

bool S3Session::listDirectory(const QString &path, QList<RemoteEntry> &entries)
{
    entries.clear();
    if (!failUnlessConnected())
        return false;
    QString key;
    if (!keyOf(path, key))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    // A listing needs a folder prefix ending in "/"; the root keeps an empty prefix, which leaves
    // the prefix parameter out.
    if (!key.isEmpty() && !key.endsWith(u'/'))
        key += u'/';
    // A whole listing: every page is followed.
    return list(key, true, entries);
}

bool S3Session::list(const QString &prefix, bool wholeListing, QList<RemoteEntry> &entries)
{
    // Pages of the service's own size (1000 keys): a smaller one would be
    // no quicker, and some servers fail to continue after one.
    QString token;
    do {
        Request request;
        // The "/" delimiter turns deeper keys into CommonPrefixes, so a page holds the folder's
        // objects and its subfolders.
        request.query = {{"list-type", "2"}, {"delimiter", "/"}};
        if (!prefix.isEmpty())
            request.query.append({"prefix", prefix});
        if (!token.isEmpty())
            request.query.append({"continuation-token", token});
        // A prefix value ends in "/", so listings are where perform's raw-slash retry can come
        // into play.
        if (!perform(request))
            return false;
        // An answer that is no ListBucketResult is reported with its first 200 bytes.
        const S3Listing listing = ParseS3Listing(request.answer, prefix);
        if (!listing.valid)
            return fail(Refused,
                        LoadStr(TextNotS3).arg(m_endpoint, QString::fromUtf8(request.answer.left(200))));
        entries += listing.entries;
        token = listing.nextToken;
    } while (!token.isEmpty() && wholeListing);
    return true;
}

bool S3Session::receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes)
{
    data.clear();
    if (!failUnlessConnected())
        return false;
    Request request;
    if (!keyOf(remoteName, request.key) || request.key == m_prefix)
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    // An object larger than maxBytes is not kept: writeCallback drops it and sets tooLarge, which
    // is checked after the request succeeds.
    request.limit = maxBytes;
    if (!perform(request))
        return false;
    if (request.tooLarge)
        return fail(BadRemoteName, LoadStr(TextTooLarge).arg(remoteName));
    data = request.answer;
    return true;
}

bool S3Session::perform(Request &request)
{
    if (performOnce(request))
        return true;
    // A service that checks the signature against the query it decoded
    // refuses "%2F": the same request once more with "/" as it is, and
    // every later one so when that is taken.
    const bool hasSlash = std::any_of(request.query.begin(), request.query.end(),
                                      [](const auto &pair) { return pair.second.contains(u'/'); });
    // A retry happens only when slashes are not yet raw, a value holds "/", and the answer is 403
    // with SignatureDoesNotMatch; a listing of "site/" refused so is sent again with prefix=site/.
    if (m_rawSlashes || !hasSlash || request.status != 403
        || ParseS3Error(request.answer).code != QLatin1String("SignatureDoesNotMatch"))
        return false;
    // m_rawSlashes stays set on success, so later requests skip the encoded first try; the first
    // try's error is cleared.
    m_rawSlashes = true;
    clearError();
    if (performOnce(request))
        return true;
    // If both forms are refused, slashes go back to encoded and the second attempt's error is
    // kept.
    m_rawSlashes = false;
    return false;
}

bool S3Session::performOnce(Request &request)
{
    // Reset on each attempt, so a retry starts from an empty answer and status.
    request.session = this;
    request.answer.clear();
    request.tooLarge = false;
    request.status = 0;
    QString url = S3ObjectUrl(m_endpoint, m_bucket, request.key);
    if (!request.query.isEmpty())
        url += u'?' + QString::fromLatin1(S3QueryString(request.query, m_rawSlashes));
    const QByteArray urlBytes = url.toUtf8();
    m_curlError[0] = 0;
    curl_easy_setopt(m_curl, CURLOPT_URL, urlBytes.constData());
    // One handle serves every request, so each option is set anew: UPLOAD makes curl PUT the body,
    // and CUSTOMREQUEST is set only for DELETE and cleared otherwise.
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, request.body ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST,
                     request.method == "DELETE" ? request.method.constData() : nullptr);
    // The known size lets curl send a Content-Length for the PUT; -1 marks it as unknown.
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.body ? request.body->size() : -1));
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &request);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &request);

    curl_slist *headers = nullptr;
    // curl signs these headers with SigV4; the strings are locals that outlive curl_easy_perform.
    const QByteArray hashHeader
        = "x-amz-content-sha256: "
          + (request.payloadHash.isEmpty() ? S3EmptyPayloadHash() : request.payloadHash);
    headers = curl_slist_append(headers, hashHeader.constData());
    const QByteArray typeHeader = "Content-Type: " + request.contentType;
    if (!request.contentType.isEmpty())
        headers = curl_slist_append(headers, typeHeader.constData());
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode result = curl_easy_perform(m_curl);
    // The list is detached before it is freed, so the handle keeps no pointer into freed memory.
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    // Read even after a transport failure, when it is 0, which perform's 403 check does not match.
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &request.status);

    // Cancellation comes before whatever curl reported, so an aborted request reads as cancelled.
    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, LoadStr(TextCancelled));
    if (result != CURLE_OK)
        return describeTransportFailure(result);
    if (request.status >= 200 && request.status < 300)
        return true;
    // An answer outside 2xx is explained from its XML error body.
    return describeRefusal(request.status, request.answer);
}

bool S3Session::describeTransportFailure(CURLcode code)
{
    // The authority names the host (and port, e.g. "h:9000") in the messages.
    const QString host = QUrl(m_endpoint).authority();
    const QString curlText = QString::fromUtf8(m_curlError[0] ? m_curlError : curl_easy_strerror(code));
    m_connected = false;  // curl's connection is in an unknown state
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return fail(code, LoadStr(TextHostNotFound).arg(host));
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        // The OS error tells an active refusal apart from an unreachable host.
        curl_easy_getinfo(m_curl, CURLINFO_OS_ERRNO, &osError);
        if (osError == ECONNREFUSED)
            return fail(code, LoadStr(TextRefused).arg(host));
        return fail(code, LoadStr(TextUnreachable).arg(host, curlText));
    }
    case CURLE_OPERATION_TIMEDOUT:
        return fail(code, LoadStr(TextTimedOut).arg(host));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return fail(code, LoadStr(TextConnectionLost).arg(host));
    default:
        return fail(code, LoadStr(TextUnreachable).arg(host, curlText));
    }
}

bool S3Session::describeRefusal(long status, const QByteArray &body)
{
    // An empty or non-XML body gives an empty code, which falls through to the status-only text.
    const S3Error error = ParseS3Error(body);
    const QString code = error.code;
    QString cause;
    if (code == QLatin1String("InvalidAccessKeyId"))
        cause = LoadStr(TextUnknownKey).arg(m_keyId);
    else if (code == QLatin1String("SignatureDoesNotMatch"))
        cause = LoadStr(TextWrongSecret).arg(m_keyId);
    else if (code == QLatin1String("NoSuchBucket"))
        cause = LoadStr(TextNoBucket).arg(m_bucket, m_endpoint);
    else if (code == QLatin1String("AccessDenied"))
        cause = LoadStr(TextDenied).arg(m_keyId, m_bucket);
    else if (code == QLatin1String("AuthorizationHeaderMalformed")
             || code == QLatin1String("PermanentRedirect")
             || code == QLatin1String("IllegalLocationConstraintException")) {
        // The service names the bucket's region in the answer or its header.
        QString region = error.region;
        curl_header *found = nullptr;
        // The header is looked up only when the XML names no region.
        if (region.isEmpty()
            && curl_easy_header(m_curl, "x-amz-bucket-region", 0, CURLH_HEADER, -1, &found) == CURLHE_OK)
            region = QString::fromUtf8(found->value);
        // The other-region text is used only when the bucket's region is known and differs; a
        // bucket in eu-west-1 with us-east-1 set gives it.
        cause = region.isEmpty() || region == m_region
                    ? LoadStr(TextNotThisRegion).arg(m_bucket, m_region)
                    : LoadStr(TextOtherRegion).arg(m_bucket, region, m_region);
    } else {
        cause = LoadStr(TextRequestRefused).arg(status);
    }
    // When the service gave a code, its code and message follow on a new line.
    if (!code.isEmpty())
        cause += u'\n' + LoadStr(TextServiceAnswered).arg(code, error.message);
    return fail(Refused, cause);
}

size_t S3Session::readCallback(char *buffer, size_t size, size_t count, void *userData)
{
    auto *request = static_cast<Request *>(userData);
    // With no body, curl is told the data has ended at once.
    if (!request->body)
        return 0;
    const qint64 got = request->body->read(buffer, qint64(size * count));
    // A read error aborts the transfer rather than sending a short object.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

size_t S3Session::writeCallback(char *data, size_t size, size_t count, void *userData)
{
    auto *request = static_cast<Request *>(userData);
    const qsizetype bytes = qsizetype(size * count);
    long status = 0;
    // The status is looked up for each chunk, as the callback is not given it.
    curl_easy_getinfo(request->session->m_curl, CURLINFO_RESPONSE_CODE, &status);
    // A refusal's words are read whatever the limit on the object.
    const qint64 limit = status >= 300 ? ErrorLimit : request->limit;
    // Once over the limit, the flag keeps later chunks out too: a 3 MB object with a 1 MB limit
    // ends with tooLarge set and answer empty.
    if (request->tooLarge || request->answer.size() + bytes > limit) {
        request->tooLarge = true;
        request->answer.clear();
        return size_t(bytes);  // the rest is read and dropped: the connection stays usable
    }
    request->answer.append(data, bytes);
    return size_t(bytes);
}

int S3Session::progressCallback(void *userData, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto *request = static_cast<Request *>(userData);
    S3Session *session = request->session;
    // Checked on each progress call, which is how cancel() stops a running request.
    if (session->m_cancelled)
        return 1;  // curl stops the request
    // Progress is reported only for uploads whose total size is known.
    if (request->body && session->m_progress && ulTotal > 0)
        session->m_progress(qint64(ulNow), qint64(ulTotal));
    return 0;
}

}  // namespace velmora
