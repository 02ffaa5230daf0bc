#include "publish/curlftpsession.h"

#include "base/stringtable.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

// String table numbers of the session's error texts.
enum Text {
    TextCancelled = 9300,
    TextBadAddress = 9301,
    TextHostNotFound = 9302,
    TextRefused = 9303,
    TextUnreachable = 9304,
    TextTimedOut = 9305,
    TextLoginRefused = 9306,
    TextConnectionLost = 9307,
    TextRequestRefused = 9308,
    TextBadName = 9309,
    TextUnreadable = 9310,
    TextTransferFailed = 9311,
    TextNotConnected = 9312,
};

// A server stored without a login name is logged in to as anonymous, with
// the customary stand-in for an e-mail address when no password was typed.
const char AnonymousUser[] = "anonymous";
const char AnonymousPassword[] = "anonymous@";

// The longest one wait of the session lasts before it looks at cancel()
// again; what curl waits for on a socket ends the wait sooner.
constexpr int LongestWaitMs = 100;

// The server answered the request with a plain "no": the control
// connection is still in step. After anything else (a time-out, a lost or
// garbled connection, a cancel) its state is unknown.
bool isRefusal(CURLcode code)
{
    switch (code) {
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_COULDNT_SET_TYPE:
        return true;
    default:
        return false;
    }
}

int portOf(const curl_sockaddr *address)
{
    if (address->family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(&address->addr)->sin_port);
    if (address->family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(&address->addr)->sin6_port);
    return -1;
}

// curl_global_init once, before the first handle of the process.
void initCurl()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// "host", "host:port", "[v6]:port" or a bare v6 address, perhaps typed with
// "ftp://" in front. Empty when the text cannot be a host: it becomes part
// of a URL, so nothing but host characters may pass.
QString hostPart(QString address)
{
    address = address.trimmed();
    if (address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        address = address.mid(6);
    while (address.endsWith(u'/'))
        address.chop(1);
    if (address.isEmpty())
        return {};
    for (const QChar c : address) {
        const bool allowed = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'.' || c == u'-'
                             || c == u'_' || c == u':' || c == u'[' || c == u']';
        if (!allowed)
            return {};
    }
    const qsizetype colons = address.count(u':');
    if (colons > 1 && !address.startsWith(u'['))
        return u'[' + address + u']';
    const qsizetype portAt = address.lastIndexOf(u':');
    if (portAt >= 0 && (colons == 1 || address.at(portAt - 1) == u']')) {
        bool ok = false;
        const int port = address.mid(portAt + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return {};
    }
    return address;
}

// A remote name piece may not carry anything that would end the command.
bool safePiece(const QString &piece)
{
    for (const QChar c : piece)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

// Text transfers carry lines ended by CR LF on the wire and the server
// stores them its own way. libcurl turns every LF into CR LF as it sends
// text, so lines already ended by CR LF are first brought to LF alone.
QByteArray toSingleLineEnds(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    return bytes;
}

}  // namespace

struct CurlFtpSession::Transfer {
    QFile *file = nullptr;
    QByteArray data;
    qsizetype offset = 0;
};

CurlFtpSession::CurlFtpSession(const FtpOptions &options) : m_options(options)
{
    initCurl();
}

CurlFtpSession::~CurlFtpSession()
{
    disconnect();
}

void CurlFtpSession::clearError()
{
    m_error = 0;
    m_errorText.clear();
}

bool CurlFtpSession::fail(int code, const QString &text)
{
    m_error = code;
    m_errorText = text;
    return false;
}

void CurlFtpSession::cancel()
{
    {
        QMutexLocker lock(&m_socketsLock);
        m_cancelled = true;
    }
    // Every wait on the connection, inside curl too, ends at once.
    shutDownSockets();
}

void CurlFtpSession::shutDownSockets()
{
    QMutexLocker lock(&m_socketsLock);
    for (const curl_socket_t socket : std::as_const(m_sockets))
        ::shutdown(socket, SHUT_RDWR);
}

int CurlFtpSession::progressCallback(void *self, qint64, qint64, qint64 ulTotal, qint64 ulNow)
{
    auto *session = static_cast<CurlFtpSession *>(self);
    if (session->m_cancelled)
        return 1;  // curl aborts the running operation
    if (session->m_progress && ulTotal > 0)
        session->m_progress(ulNow, ulTotal);
    return 0;
}

size_t CurlFtpSession::readCallback(char *buffer, size_t size, size_t count, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    const qint64 room = qint64(size * count);
    if (transfer->file) {
        const qint64 got = transfer->file->read(buffer, room);
        return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
    }
    const qint64 left = transfer->data.size() - transfer->offset;
    const qint64 n = qMin(room, left);
    memcpy(buffer, transfer->data.constData() + transfer->offset, size_t(n));
    transfer->offset += n;
    return size_t(n);
}

void CurlFtpSession::resetRequest()
{
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
}

curl_socket_t CurlFtpSession::openSocketCallback(void *self, curlsocktype,
                                                curl_sockaddr *address)
{
    auto *session = static_cast<CurlFtpSession *>(self);
    QMutexLocker lock(&session->m_socketsLock);
    if (session->m_cancelled)
        return CURL_SOCKET_BAD;
    // After the login only data connections are opened; curl opening one to
    // the control port again means the control connection was lost and it
    // would log in afresh. That is refused: the session stays disconnected.
    const bool control = portOf(address) == session->m_controlPort;
    if (control && !session->m_loggingIn) {
        session->m_reconnected = true;
        return CURL_SOCKET_BAD;
    }
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD) {
        session->m_sockets << socket;
        if (control)
            session->m_controlSockets << socket;
    }
    return socket;
}

int CurlFtpSession::closeSocketCallback(void *self, curl_socket_t socket)
{
    // Closed under the lock: cancel() never reaches a number that has been
    // handed out again.
    auto *session = static_cast<CurlFtpSession *>(self);
    QMutexLocker lock(&session->m_socketsLock);
    session->m_sockets.removeOne(socket);
    session->m_controlSockets.removeOne(socket);
    return ::close(socket);
}

bool CurlFtpSession::perform(const QString &url, bool countsAsLogin)
{
    m_curlError[0] = 0;
    m_loggingIn = countsAsLogin;
    m_reconnected = false;
    curl_easy_setopt(m_curl, CURLOPT_URL, url.toUtf8().constData());
    const CURLcode result = run();
    {
        QMutexLocker lock(&m_socketsLock);
        m_connected = !m_controlSockets.isEmpty() && !m_reconnected && !m_cancelled;
    }

    if (m_cancelled) {
        m_broken = true;
        return fail(CURLE_ABORTED_BY_CALLBACK, LoadStr(TextCancelled));
    }
    if (m_reconnected) {
        m_broken = true;
        return fail(NotConnected, LoadStr(TextConnectionLost).arg(m_host));
    }
    if (result != CURLE_OK) {
        if (!isRefusal(result))
            m_broken = true;
        return fail(int(result), describe(result));
    }
    return true;
}

CURLcode CurlFtpSession::run()
{
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    bool done = false;
    while (!done && !m_cancelled) {
        // Two turns of curl before each wait. Curl 7.88 can end a turn right
        // after reading the reply to EPSV (or PASV) without having started
        // the data connection; it then has no socket to wait on, and a wait
        // lasts its whole length (a second each time inside
        // curl_easy_perform). The second turn starts the connection.
        for (int turn = 0; turn < 2 && !done; ++turn) {
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                done = true;
            }
            int queued = 0;
            while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                    done = true;
                }
            }
        }
        if (!done && !m_cancelled)
            curl_multi_poll(m_multi, nullptr, 0, LongestWaitMs, nullptr);
    }
    curl_multi_remove_handle(m_multi, m_curl);
    return result;
}

QString CurlFtpSession::describe(CURLcode code) const
{
    // curl's own words, the most specific it has, for the cases that have
    // no text of ours.
    const QString curlText = QString::fromUtf8(m_curlError[0] ? m_curlError : curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return LoadStr(TextHostNotFound).arg(m_host);
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(m_curl, CURLINFO_OS_ERRNO, &osError);
        if (osError == ECONNREFUSED)
            return LoadStr(TextRefused).arg(m_host);
        return LoadStr(TextUnreachable).arg(m_host, osError ? qt_error_string(int(osError)) : curlText);
    }
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return LoadStr(TextTimedOut).arg(m_host);
    case CURLE_LOGIN_DENIED:
        return LoadStr(TextLoginRefused);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return LoadStr(TextConnectionLost).arg(m_host);
    default:
        return LoadStr(isRefusal(code) ? TextRequestRefused : TextTransferFailed).arg(curlText);
    }
}

bool CurlFtpSession::connectToHost(const QString &address, const QString &userName,
                                   const QString &password)
{
    disconnect();
    m_broken = false;
    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, LoadStr(TextCancelled));
    m_host = address.trimmed();
    const QString host = hostPart(address);
    if (host.isEmpty())
        return fail(BadAddress, LoadStr(TextBadAddress).arg(m_host));
    m_baseUrl = QStringLiteral("ftp://") + host + u'/';
    m_controlPort = QUrl(m_baseUrl).port(21);
    m_cwd.clear();
    m_cwdAbsolute = false;

    m_multi = curl_multi_init();
    m_curl = curl_easy_init();
    if (!m_multi || !m_curl)
        return fail(CURLE_FAILED_INIT, LoadStr(TextTransferFailed).arg(curl_easy_strerror(CURLE_FAILED_INIT)));
    const bool anonymous = userName.isEmpty();
    const QByteArray user = anonymous ? QByteArray(AnonymousUser) : userName.toUtf8();
    const QByteArray pass = anonymous && password.isEmpty() ? QByteArray(AnonymousPassword) : password.toUtf8();
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, pass.constData());
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_curl, CURLOPT_FTPPORT, nullptr);  // passive
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_options.connectTimeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_options.responseTimeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_options.stallSeconds));
    curl_easy_setopt(m_curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlFtpSession::progressCallback);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlFtpSession::readCallback);
    curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETFUNCTION, &CurlFtpSession::openSocketCallback);
    curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtpSession::closeSocketCallback);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
    resetRequest();

    // Nothing to fetch: the operation logs in and stays in the login directory.
    if (!perform(m_baseUrl, true)) {
        m_connected = false;  // whatever curl keeps of a refused login
        return false;
    }
    return true;
}

void CurlFtpSession::disconnect()
{
    // A connection in an unknown state is closed without waiting for the
    // answer to QUIT, which may never come.
    if (m_cancelled || m_broken)
        shutDownSockets();
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    if (m_multi) {
        curl_multi_cleanup(m_multi);  // closes the connection, with QUIT when it is sound
        m_multi = nullptr;
    }
    m_connected = false;
}

bool CurlFtpSession::resolve(const QString &path, QStringList &components, bool &absolute,
                             bool mayClimb) const
{
    QString p = path;
    p.replace(u'\\', u'/');
    components = m_cwd;
    absolute = m_cwdAbsolute;
    if (p.startsWith(u'/')) {
        components.clear();
        absolute = true;
    }
    for (const QString &piece : p.split(u'/', Qt::SkipEmptyParts)) {
        if (!safePiece(piece))
            return false;
        if (piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            // A file name never leads out of the current directory; the
            // server's directory setting may name one above the login's.
            if (!mayClimb)
                return false;
            if (!components.isEmpty() && components.last() != QLatin1String(".."))
                components.removeLast();
            else if (!absolute)
                components << piece;
            continue;
        }
        components << piece;
    }
    return true;
}

QString CurlFtpSession::directoryUrl(const QStringList &components, bool absolute) const
{
    QString url = m_baseUrl;
    if (absolute)
        url += QStringLiteral("%2F");
    for (const QString &piece : components)
        url += QString::fromLatin1(QUrl::toPercentEncoding(piece)) + u'/';
    return url;
}

QString CurlFtpSession::currentDirectory() const
{
    return (m_cwdAbsolute ? QStringLiteral("/") : QString()) + m_cwd.join(u'/');
}

bool CurlFtpSession::failUnlessConnected()
{
    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, LoadStr(TextCancelled));
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    return true;
}

bool CurlFtpSession::makeDirectory(const QString &path)
{
    if (!failUnlessConnected())
        return false;
    QString name = path;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || !safePiece(name))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    resetRequest();
    curl_slist *commands = curl_slist_append(nullptr, ("MKD " + name).toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, commands);
    const bool ok = perform(directoryUrl(m_cwd, m_cwdAbsolute));
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(commands);
    return ok;
}

bool CurlFtpSession::changeDirectory(const QString &path)
{
    if (!failUnlessConnected())
        return false;
    QStringList components;
    bool absolute = false;
    if (!resolve(path, components, absolute, true))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    resetRequest();
    // Entering the directory is all the operation does; curl reports a
    // directory it cannot enter.
    if (!perform(directoryUrl(components, absolute)))
        return false;
    m_cwd = components;
    m_cwdAbsolute = absolute;
    return true;
}

bool CurlFtpSession::sendFile(const QString &localFile, const QString &remoteName, bool binary)
{
    if (!failUnlessConnected())
        return false;
    QStringList components;
    bool absolute = false;
    if (remoteName.isEmpty() || !resolve(remoteName, components, absolute, false) || components.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    const QString fileName = components.takeLast();

    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));
    Transfer transfer;
    qint64 size = 0;
    if (binary) {
        transfer.file = &file;
        size = file.size();
    } else {
        transfer.data = toSingleLineEnds(file.readAll());
        size = transfer.data.size();
    }

    resetRequest();
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    const QString url = directoryUrl(components, absolute)
                        + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    const bool ok = perform(url);
    resetRequest();
    return ok;
}

}  // namespace velmora
