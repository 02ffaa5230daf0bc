#include "publish/curlftpsession.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

#include <netinet/in.h>
#include <sys/socket.h>

namespace velmora {

namespace {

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
    m_cancelled = true;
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
    // After the login only data connections are opened; curl opening one to
    // the control port again means the control connection was lost and it
    // would log in afresh. That is refused: the session stays disconnected.
    auto *session = static_cast<CurlFtpSession *>(self);
    if (!session->m_loggingIn) {
        int port = -1;
        if (address->family == AF_INET)
            port = ntohs(reinterpret_cast<const sockaddr_in *>(&address->addr)->sin_port);
        else if (address->family == AF_INET6)
            port = ntohs(reinterpret_cast<const sockaddr_in6 *>(&address->addr)->sin6_port);
        if (port == session->m_controlPort) {
            session->m_reconnected = true;
            return CURL_SOCKET_BAD;
        }
    }
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

bool CurlFtpSession::perform(const QString &url, bool countsAsLogin)
{
    m_curlError[0] = 0;
    m_loggingIn = countsAsLogin;
    curl_easy_setopt(m_curl, CURLOPT_URL, url.toUtf8().constData());
    const CURLcode result = curl_easy_perform(m_curl);

    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(m_curl, CURLINFO_ACTIVESOCKET, &socket);
    const bool reconnected = m_reconnected.exchange(false);
    m_connected = socket != CURL_SOCKET_BAD && !reconnected && !m_cancelled;

    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, QStringLiteral("cancelled"));
    if (reconnected)
        return fail(NotConnected, QStringLiteral("the server closed the connection"));
    if (result != CURLE_OK) {
        QString text = QString::fromUtf8(curl_easy_strerror(result));
        if (m_curlError[0])
            text += QStringLiteral(": ") + QString::fromUtf8(m_curlError);
        return fail(int(result), text);
    }
    return true;
}

bool CurlFtpSession::connectToHost(const QString &address, const QString &userName,
                                   const QString &password)
{
    disconnect();
    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, QStringLiteral("cancelled"));
    const QString host = hostPart(address);
    if (host.isEmpty())
        return fail(BadAddress, QStringLiteral("not a host address: %1").arg(address));
    m_baseUrl = QStringLiteral("ftp://") + host + u'/';
    m_controlPort = QUrl(m_baseUrl).port(21);
    m_cwd.clear();
    m_cwdAbsolute = false;

    m_curl = curl_easy_init();
    if (!m_curl)
        return fail(CURLE_FAILED_INIT, QStringLiteral("no FTP client"));
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, userName.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.toUtf8().constData());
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
    resetRequest();

    // Nothing to fetch: the operation logs in and stays in the login directory.
    const bool ok = perform(m_baseUrl, true);
    if (!ok) {
        m_connected = false;
        return false;
    }
    m_connected = true;
    return true;
}

void CurlFtpSession::disconnect()
{
    if (m_curl) {
        curl_easy_cleanup(m_curl);  // says QUIT on a live connection
        m_curl = nullptr;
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

bool CurlFtpSession::makeDirectory(const QString &path)
{
    if (!m_connected || m_cancelled)
        return fail(NotConnected, QStringLiteral("not connected"));
    QString name = path;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || !safePiece(name))
        return fail(BadRemoteName, QStringLiteral("not a directory name"));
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
    if (!m_connected || m_cancelled)
        return fail(NotConnected, QStringLiteral("not connected"));
    QStringList components;
    bool absolute = false;
    if (!resolve(path, components, absolute, true))
        return fail(BadRemoteName, QStringLiteral("not a directory name"));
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
    if (!m_connected || m_cancelled)
        return fail(NotConnected, QStringLiteral("not connected"));
    QStringList components;
    bool absolute = false;
    if (remoteName.isEmpty() || !resolve(remoteName, components, absolute, false) || components.isEmpty())
        return fail(BadRemoteName, QStringLiteral("not a file name: %1").arg(remoteName));
    const QString fileName = components.takeLast();

    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(LocalFileUnreadable, QStringLiteral("cannot read %1").arg(localFile));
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
