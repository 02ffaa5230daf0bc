#include "publish/curlftpsession.h"

#include "base/stringtable.h"

#include <curl/curl.h>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

#include <cctype>
#include <cerrno>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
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
    TextUnknownCertificate = 9602,
    TextChangedCertificate = 9603,
    TextUnknownHostKey = 9604,
    TextChangedHostKey = 9605,
    TextFingerprintLine = 9606,
    TextSpeaksSftp = 9607,
    TextSpeaksFtp = 9608,
    TextTlsRequired = 9609,
    TextTlsRefused = 9610,
    TextNoImplicitTls = 9611,
    TextTlsFailed = 9612,
    TextTlsUnavailable = 9613,
    TextPassiveRefused = 9614,
    TextDiskFull = 9615,
    TextPermissionDenied = 9616,
    TextKeyRefused = 9617,
    TextKeyUnreadable = 9618,
    TextNoIdentity = 9619,
    TextTurnedAway = 10600,
    TextNotFtp = 10601,
    TextServerAnswered = 10602,
    TextNotTaken = 10604,
    TextUnknownDataCertificate = 10605,
    TextChangedDataCertificate = 10606,
    TextTooLarge = 10102,
};

// A directory's listing is read whole; one larger than this is no web folder.
constexpr qint64 ListingLimit = 16 * 1024 * 1024;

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

// An argument of an SFTP quote command, in double quotes.
QByteArray quoted(const QString &path)
{
    QByteArray text = path.toUtf8();
    text.replace('\\', "\\\\");
    text.replace('"', "\\\"");
    return '"' + text + '"';
}

// The type a host key names at its start, as the known-hosts file writes it.
QString keyTypeOf(const QByteArray &key)
{
    if (key.size() < 4)
        return {};
    const quint32 length = (quint32(uchar(key[0])) << 24) | (quint32(uchar(key[1])) << 16)
                           | (quint32(uchar(key[2])) << 8) | quint32(uchar(key[3]));
    if (length == 0 || length > quint32(key.size() - 4) || length > 64)
        return {};
    return QString::fromLatin1(key.mid(4, qsizetype(length)));
}

// An FTP reply line begins with its three-digit code.
bool isFtpReply(const QByteArray &line)
{
    return line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
           && std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

// A reply that says no: 4xx for now, 5xx for good.
bool isNegativeReply(const QByteArray &line)
{
    return isFtpReply(line) && (line.startsWith('4') || line.startsWith('5'));
}

// A server's reply that says it takes logins only over TLS.
bool asksForTls(const QByteArray &reply)
{
    const QByteArray lower = reply.toLower();
    for (const char *word : {"tls", "ssl", "encrypt", "cleartext", "secure"})
        if (lower.contains(word))
            return true;
    return false;
}

}  // namespace

struct CurlFtpSession::Transfer {
    CurlFtpSession *session = nullptr;
    QFile *file = nullptr;
    QByteArray data;
    qsizetype offset = 0;
    bool heldAtEnd = false;  // the end is held back until the data has arrived
};

CurlFtpSession::CurlFtpSession(const FtpOptions &options) : m_options(options)
{
    initCurl();
    // TLS sessions outlive a connection: every file connection resumes the
    // session of the login's connection instead of a full handshake, and
    // so does a connection made again by the same session.
    m_share = curl_share_init();
    if (m_share)
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlFtpSession::~CurlFtpSession()
{
    disconnect();
    if (m_share)
        curl_share_cleanup(m_share);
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
        session->m_progress(qMax<qint64>(0, ulNow - session->bytesNotYetReceived()), ulTotal);
    return 0;
}

qint64 CurlFtpSession::bytesNotYetReceived()
{
    // curl counts a byte as sent once the kernel took it; the kernel may
    // hold megabytes of a file for a slow server. What it holds unconfirmed
    // on the file connections has not arrived yet.
    QMutexLocker lock(&m_socketsLock);
    qint64 queued = 0;
    for (const curl_socket_t socket : std::as_const(m_sockets)) {
        // A connection the server closed holds nothing that will arrive.
        tcp_info info{};
        socklen_t length = sizeof info;
        int bytes = 0;
        if (!m_controlSockets.contains(socket)
            && ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0
            && info.tcpi_state == TCP_ESTABLISHED && ::ioctl(socket, SIOCOUTQ, &bytes) == 0)
            queued += bytes;
    }
    return queued;
}

size_t CurlFtpSession::readCallback(char *buffer, size_t size, size_t count, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    const qint64 room = qint64(size * count);
    const qint64 left = transfer->file ? transfer->file->size() - transfer->file->pos()
                                       : transfer->data.size() - transfer->offset;
    if (left > 0 && left <= room && transfer->session->bytesNotYetReceived() > 0) {
        // Once it has the last piece, curl waits for the server's reply
        // reporting progress only once a second, while the kernel may still
        // hold much of the file: the last piece waits until the rest has
        // arrived (run() resumes the transfer).
        transfer->heldAtEnd = true;
        return CURL_READFUNC_PAUSE;
    }
    if (transfer->file) {
        const qint64 got = transfer->file->read(buffer, room);
        return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
    }
    const qint64 n = qMin(room, left);
    memcpy(buffer, transfer->data.constData() + transfer->offset, size_t(n));
    transfer->offset += n;
    return size_t(n);
}

size_t CurlFtpSession::discardCallback(char *, size_t size, size_t count, void *)
{
    return size * count;
}

int CurlFtpSession::hostKeyCallback(CURL *, const curl_khkey *, const curl_khkey *found, curl_khmatch match,
                                    void *self)
{
    auto *session = static_cast<CurlFtpSession *>(self);
    if (match == CURLKHMATCH_OK && !session->m_onlyIdentity)
        return CURLKHSTAT_FINE;
    const QByteArray key = found->len ? QByteArray(found->key, qsizetype(found->len))
                                      : QByteArray::fromBase64(QByteArray(found->key));
    ServerIdentity &refused = session->m_refused;
    refused.IdentityKind = ServerIdentity::Kind::HostKey;
    refused.Fingerprint = Sha256Fingerprint(key);
    refused.Key = key;
    refused.KeyType = keyTypeOf(key);
    refused.Changed = match == CURLKHMATCH_MISMATCH && !session->m_onlyIdentity;
    return CURLKHSTAT_REJECT;
}

int CurlFtpSession::debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    // Only the FTP server's replies are kept: they tell a server that
    // speaks SSH, and one that wants TLS, from the rest.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *session = static_cast<CurlFtpSession *>(self);
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (session->m_firstReply.isEmpty()) {
        session->m_firstReply = line;
        // Either waits for more: stop at once.
        if (line.startsWith("SSH-"))
            session->m_speaksSsh = true;  // it waits for our greeting
        else if (!isFtpReply(line))
            session->m_speaksOther = true;
    }
    session->m_lastReply = line;
    return 0;
}

void CurlFtpSession::resetRequest()
{
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlFtpSession::discardCallback);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr);
}

curl_socket_t CurlFtpSession::openSocketCallback(void *self, curlsocktype, curl_sockaddr *address)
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
    const curl_socket_t socket
        = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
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
    m_lastReply.clear();  // a reply to an earlier request says nothing of this one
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
    if (m_refused.isEmpty() && m_address.usesTls())
        m_refused = m_tlsCheck.refused();
    if (!m_refused.isEmpty()) {
        m_broken = true;
        const bool certificate = m_refused.IdentityKind == ServerIdentity::Kind::Certificate;
        // After the login only a file connection can show one: the password
        // had gone through the connection checked before.
        const int id = certificate && !countsAsLogin
                           ? (m_refused.Changed ? TextChangedDataCertificate : TextUnknownDataCertificate)
                       : certificate ? (m_refused.Changed ? TextChangedCertificate : TextUnknownCertificate)
                                     : (m_refused.Changed ? TextChangedHostKey : TextUnknownHostKey);
        QString text = LoadStr(id).arg(m_address.hostAndPort());
        if (certificate && !m_tlsCheck.problem().isEmpty())
            text += u' ' + LoadStr(9620).arg(m_tlsCheck.problem());
        return fail(UntrustedServer, text + u'\n' + LoadStr(TextFingerprintLine).arg(m_refused.Fingerprint));
    }
    if (m_speaksSsh) {
        m_broken = true;
        return fail(WrongProtocol, LoadStr(TextSpeaksSftp).arg(m_host, addressAs(QStringLiteral("sftp://"))));
    }
    if (m_speaksOther) {
        m_broken = true;
        return fail(WrongProtocol, LoadStr(TextNotFtp).arg(m_host) + u'\n'
                                       + LoadStr(TextServerAnswered).arg(QString::fromUtf8(m_firstReply)));
    }
    if (m_reconnected) {
        m_broken = true;
        return fail(NotConnected, LoadStr(TextConnectionLost).arg(m_host));
    }
    if (result != CURLE_OK) {
        if (!isRefusal(result))
            m_broken = true;
        return describeFailure(result, countsAsLogin);
    }
    return true;
}

CURLcode CurlFtpSession::run()
{
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    bool done = false;
    while (!done && !m_cancelled && !m_speaksSsh && !m_speaksOther) {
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
        if (!done && !m_cancelled && !m_speaksSsh && !m_speaksOther)
            curl_multi_poll(m_multi, nullptr, 0, LongestWaitMs, nullptr);
        if (m_transfer && m_transfer->heldAtEnd) {
            // Once the server has taken every byte so far, curl may have
            // the last piece. (A server that takes none ends the transfer
            // as a stall.)
            curl_off_t sent = 0;
            curl_easy_getinfo(m_curl, CURLINFO_SIZE_UPLOAD_T, &sent);
            if (m_progress)
                m_progress(qMax<qint64>(0, sent - bytesNotYetReceived()), sent);
            if (bytesNotYetReceived() == 0) {
                m_transfer->heldAtEnd = false;
                curl_easy_pause(m_curl, CURLPAUSE_CONT);
            }
        }
    }
    curl_multi_remove_handle(m_multi, m_curl);
    return result;
}

QString CurlFtpSession::describe(CURLcode code) const
{
    // curl's own words, the most specific it has, for the cases that have
    // no text of ours.
    const QString curlText = QString::fromUtf8(m_curlError[0] ? m_curlError : curl_easy_strerror(code));
    long reply = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &reply);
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
    case CURLE_FTP_ACCEPT_TIMEOUT: {
        // curl counts a 421 reply as a time-out; it is the server closing.
        if (m_lastReply.startsWith("421"))
            return LoadStr(TextTurnedAway).arg(m_host);
        curl_off_t connectedAfter = 0;
        curl_easy_getinfo(m_curl, CURLINFO_CONNECT_TIME_T, &connectedAfter);
        if (connectedAfter == 0 && m_firstReply.isEmpty() && m_loggingIn)
            return LoadStr(TextNotTaken).arg(m_host).arg(m_options.connectTimeoutSeconds);
        return LoadStr(TextTimedOut).arg(m_host);
    }
    case CURLE_LOGIN_DENIED:
        if (sftp() && !m_options.privateKeyFile.isEmpty())
            return LoadStr(TextKeyRefused).arg(m_host, m_options.privateKeyFile);
        return LoadStr(TextLoginRefused);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return LoadStr(TextConnectionLost).arg(m_host);
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
        return LoadStr(TextPassiveRefused).arg(m_host);
    case CURLE_REMOTE_DISK_FULL:
        return LoadStr(TextDiskFull).arg(m_host);
    case CURLE_UPLOAD_FAILED:
        // The reply to STOR: 452 and 552 say there is no room, 550 and 553
        // that this login may not write there.
        if (reply == 452 || reply == 552)
            return LoadStr(TextDiskFull).arg(m_host);
        if (reply == 550 || reply == 553)
            return LoadStr(TextPermissionDenied).arg(m_host);
        return LoadStr(TextRequestRefused).arg(curlText);
    case CURLE_REMOTE_ACCESS_DENIED:
        return LoadStr(TextPermissionDenied).arg(m_host) + (sftp() ? u' ' + curlText : QString());
    default:
        return LoadStr(isRefusal(code) ? TextRequestRefused : TextTransferFailed).arg(curlText);
    }
}

QString CurlFtpSession::addressAs(const QString &scheme) const
{
    return scheme + m_address.Host + (m_address.Port ? u':' + QString::number(m_address.Port) : QString());
}

bool CurlFtpSession::describeFailure(CURLcode code, bool loggingIn)
{
    // What is known of the protocol the server speaks comes before curl's code.
    if (loggingIn && code == CURLE_USE_SSL_FAILED)
        return fail(TlsUnavailable, LoadStr(TextTlsRefused).arg(m_host, addressAs(QStringLiteral("ftp://"))));
    if (loggingIn && code == CURLE_SSL_CONNECT_ERROR) {
        m_tlsHandshakeFailed = true;
        if (m_address.Protocol == ServerProtocol::FtpImplicitTls)
            return fail(TlsUnavailable,
                        LoadStr(TextNoImplicitTls).arg(m_host, addressAs(QStringLiteral("ftpes://"))));
        return fail(TlsUnavailable, LoadStr(TextTlsFailed).arg(m_host, QString::fromUtf8(m_curlError)));
    }
    if (loggingIn && m_address.Protocol == ServerProtocol::Ftp && m_lastReply.size() > 3
        && (m_lastReply.startsWith('4') || m_lastReply.startsWith('5')) && asksForTls(m_lastReply))
        return fail(TlsUnavailable,
                    LoadStr(TextTlsRequired).arg(m_host, addressAs(QStringLiteral("ftpes://")))
                        + serverAnswer());
    if (loggingIn && sftp() && code != CURLE_LOGIN_DENIED && code != CURLE_COULDNT_CONNECT
        && code != CURLE_COULDNT_RESOLVE_HOST && serverSpeaksFtp())
        return fail(WrongProtocol, LoadStr(TextSpeaksFtp)
                                       .arg(m_host, addressAs(QStringLiteral("ftpes://")),
                                            addressAs(QStringLiteral("ftp://"))));
    // A server that says no at once, before any login, turned us away.
    if (loggingIn && isNegativeReply(m_firstReply) && m_firstReply == m_lastReply)
        return fail(int(code), LoadStr(TextTurnedAway).arg(m_host) + serverAnswer());
    return fail(int(code), describe(code) + serverAnswer());
}

QString CurlFtpSession::serverAnswer() const
{
    // The server's own words below ours, when it said no.
    if (!isNegativeReply(m_lastReply))
        return {};
    return u'\n' + LoadStr(TextServerAnswered).arg(QString::fromUtf8(m_lastReply));
}

bool CurlFtpSession::serverSpeaksFtp() const
{
    // An SSH server greets with "SSH-"; an FTP server with a 220 reply.
    QTcpSocket socket;
    const QString host
        = m_address.Host.startsWith(u'[') ? m_address.Host.mid(1, m_address.Host.size() - 2) : m_address.Host;
    socket.connectToHost(host, quint16(m_address.port()));
    if (!socket.waitForConnected(2000) || !socket.waitForReadyRead(2000))
        return false;
    const QByteArray greeting = socket.readLine(256);
    socket.abort();
    return greeting.startsWith("220") || greeting.startsWith("120");
}

bool CurlFtpSession::connectToHost(const QString &address, const QString &userName, const QString &password)
{
    if (open(address, userName, password, false, false))
        return true;
    // A server that speaks no TLS 1.2 it can agree on (vsftpd's stock
    // ciphers) gets TLS 1.3, with the risk that file connections fail.
    if (m_tlsHandshakeFailed && !m_cancelled)
        return open(address, userName, password, false, true);
    return false;
}

bool CurlFtpSession::fetchIdentity(const QString &address, ServerIdentity &identity)
{
    bool shown = !open(address, QString(), QString(), true, false) && !m_refused.isEmpty();
    if (!shown && m_tlsHandshakeFailed && !m_cancelled)
        shown = !open(address, QString(), QString(), true, true) && !m_refused.isEmpty();
    disconnect();
    identity = m_refused;
    if (shown) {
        clearError();
        return true;
    }
    if (m_error == 0 || m_error == UntrustedServer)
        fail(BadAddress, LoadStr(TextNoIdentity).arg(m_host));
    return false;
}

bool CurlFtpSession::open(const QString &address, const QString &userName, const QString &password,
                          bool onlyIdentity, bool allowTls13)
{
    disconnect();
    m_tlsHandshakeFailed = false;
    m_broken = false;
    m_refused = ServerIdentity();
    m_firstReply.clear();
    m_lastReply.clear();
    m_speaksSsh = false;
    m_speaksOther = false;
    m_onlyIdentity = onlyIdentity;
    if (m_cancelled)
        return fail(CURLE_ABORTED_BY_CALLBACK, LoadStr(TextCancelled));
    m_host = address.trimmed();
    QString problem;
    if (!ParseServerAddress(address, m_address, &problem))
        return fail(BadAddress, problem);
    QString scheme;
    switch (m_address.Protocol) {
    case ServerProtocol::Ftp:
    case ServerProtocol::FtpTls:
        scheme = QStringLiteral("ftp://");
        break;
    case ServerProtocol::FtpImplicitTls:
        scheme = QStringLiteral("ftps://");
        break;
    case ServerProtocol::Sftp:
        scheme = QStringLiteral("sftp://");
        break;
    case ServerProtocol::Folder:
    case ServerProtocol::S3:
    case ServerProtocol::GitPages:
        return fail(BadAddress, LoadStr(TextBadAddress).arg(m_host));
    }
    if (onlyIdentity && m_address.Protocol == ServerProtocol::Ftp)
        return fail(BadAddress, LoadStr(TextNoIdentity).arg(m_host));
    m_baseUrl = scheme + m_address.hostAndPort() + u'/';
    m_controlPort = m_address.port();
    m_cwd.clear();
    m_cwdAbsolute = false;

    m_multi = curl_multi_init();
    m_curl = curl_easy_init();
    if (!m_multi || !m_curl)
        return fail(CURLE_FAILED_INIT,
                    LoadStr(TextTransferFailed).arg(curl_easy_strerror(CURLE_FAILED_INIT)));
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_options.connectTimeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_options.responseTimeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_options.stallSeconds));
    curl_easy_setopt(m_curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlFtpSession::progressCallback);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlFtpSession::readCallback);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlFtpSession::discardCallback);
    curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETFUNCTION, &CurlFtpSession::openSocketCallback);
    curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtpSession::closeSocketCallback);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);  // for the replies, through debugCallback
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &CurlFtpSession::debugCallback);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);

    QString loginUrl = m_baseUrl;
    if (sftp()) {
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "sftp");
        // Always a file to check the key against, so that curl never takes
        // a key unseen; missing, it holds no key.
        const QByteArray knownHosts
            = (m_options.knownHostsFile.isEmpty() ? QStringLiteral("/dev/null") : m_options.knownHostsFile)
                  .toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
        curl_easy_setopt(m_curl, CURLOPT_SSH_KEYFUNCTION, &CurlFtpSession::hostKeyCallback);
        curl_easy_setopt(m_curl, CURLOPT_SSH_KEYDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, userName.toUtf8().constData());
        if (!m_options.privateKeyFile.isEmpty() && !onlyIdentity) {
            if (!QFileInfo(m_options.privateKeyFile).isReadable())
                return fail(LocalFileUnreadable, LoadStr(TextKeyUnreadable).arg(m_options.privateKeyFile));
            curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
            curl_easy_setopt(m_curl, CURLOPT_SSH_PRIVATE_KEYFILE,
                             m_options.privateKeyFile.toUtf8().constData());
            // An empty public key file: the key is worked out from the private one.
            const QString publicKey = m_options.privateKeyFile + QStringLiteral(".pub");
            curl_easy_setopt(m_curl, CURLOPT_SSH_PUBLIC_KEYFILE,
                             QFileInfo::exists(publicKey) ? publicKey.toUtf8().constData() : "");
            curl_easy_setopt(m_curl, CURLOPT_KEYPASSWD, password.toUtf8().constData());
        } else {
            curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES,
                             long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.toUtf8().constData());
        }
        loginUrl += QStringLiteral("~/");
    } else {
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
        const bool anonymous = userName.isEmpty();
        const QByteArray user = anonymous ? QByteArray(AnonymousUser) : userName.toUtf8();
        const QByteArray pass
            = anonymous && password.isEmpty() ? QByteArray(AnonymousPassword) : password.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(m_curl, CURLOPT_FTPPORT, nullptr);  // passive
        if (m_address.usesTls()) {
            // The login and every file travel inside TLS, or nothing does.
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            // TLS 1.2 first: with TLS 1.3, curl 7.88 opens file connections
            // that servers requiring the control connection's session (vsftpd
            // by default) refuse, and uploads that hang after the data.
            if (!allowTls13)
                curl_easy_setopt(m_curl, CURLOPT_SSLVERSION,
                                 long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
            // The authorities from the bundle file alone: read once and kept
            // with the connection for every file connection, where a folder
            // of them would be read again for each.
            curl_easy_setopt(m_curl, CURLOPT_CAPATH, nullptr);
            if (m_share)
                curl_easy_setopt(m_curl, CURLOPT_SHARE, m_share);
            m_tlsCheck.reset(m_address.Host, m_options.trustedCertificate, onlyIdentity);
            if (!m_tlsCheck.install(m_curl))
                return fail(TlsUnavailable,
                            LoadStr(TextTlsUnavailable)
                                .arg(QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->ssl_version)));
        }
    }
    resetRequest();

    // Nothing to fetch: the operation logs in and stays in the login directory.
    if (!perform(loginUrl, true)) {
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
    // FTP: "%2F" starts at the root, else at the login directory. SFTP:
    // "/" starts at the root, "~/" at the login (home) directory.
    QString url = m_baseUrl;
    if (sftp())
        url += absolute ? QString() : QStringLiteral("~/");
    else if (absolute)
        url += QStringLiteral("%2F");
    for (const QString &piece : components)
        url += QString::fromLatin1(QUrl::toPercentEncoding(piece)) + u'/';
    return url;
}

QString CurlFtpSession::remotePath(const QStringList &components, bool absolute) const
{
    const QString path = components.join(u'/');
    if (absolute)
        return u'/' + path;
    return path.isEmpty() ? QStringLiteral(".") : path;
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
    QByteArray command;
    if (sftp()) {
        // SFTP has no current directory: the path is worked out here.
        QStringList components;
        bool absolute = false;
        if (!resolve(name, components, absolute, true))
            return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
        command = "mkdir " + quoted(remotePath(components, absolute));
    } else {
        command = ("MKD " + name).toUtf8();
    }
    resetRequest();
    curl_slist *commands = curl_slist_append(nullptr, command.constData());
    curl_easy_setopt(m_curl, sftp() ? CURLOPT_QUOTE : CURLOPT_POSTQUOTE, commands);
    const bool ok = perform(directoryUrl(m_cwd, m_cwdAbsolute));
    resetRequest();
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
    // directory it cannot enter. SFTP enters none: reading the directory's
    // list shows that it is there.
    if (sftp())
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    const bool ok = perform(directoryUrl(components, absolute));
    resetRequest();
    if (!ok)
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
    transfer.session = this;
    qint64 size = 0;
    if (binary || sftp()) {
        transfer.file = &file;
        size = file.size();
    } else {
        transfer.data = toSingleLineEnds(file.readAll());
        size = transfer.data.size();
    }

    resetRequest();
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, binary || sftp() ? 0L : 1L);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    const QString url
        = directoryUrl(components, absolute) + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    m_transfer = &transfer;
    const bool ok = perform(url);
    m_transfer = nullptr;
    resetRequest();
    return ok;
}

bool CurlFtpSession::runCommands(const QList<QByteArray> &commands)
{
    // Sent on the control connection after the current directory is
    // entered; curl stops at the first one the server refuses.
    curl_slist *list = nullptr;
    for (const QByteArray &command : commands)
        list = curl_slist_append(list, command.constData());
    resetRequest();
    curl_easy_setopt(m_curl, sftp() ? CURLOPT_QUOTE : CURLOPT_POSTQUOTE, list);
    const bool ok = perform(directoryUrl(m_cwd, m_cwdAbsolute));
    resetRequest();
    curl_slist_free_all(list);
    return ok;
}

bool CurlFtpSession::fileInCurrentDirectory(const QString &remoteName, QString &path)
{
    QStringList components;
    bool absolute = false;
    if (remoteName.isEmpty() || !resolve(remoteName, components, absolute, false) || components.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    // FTP names files from the current directory; SFTP has none.
    if (sftp())
        path = remotePath(components, absolute);
    else
        path = components.mid(m_cwd.size()).join(u'/');
    return true;
}

bool CurlFtpSession::renameFile(const QString &from, const QString &to)
{
    QString source, target;
    if (!failUnlessConnected() || !fileInCurrentDirectory(from, source)
        || !fileInCurrentDirectory(to, target))
        return false;
    if (sftp())
        return runCommands({"rename " + quoted(source) + ' ' + quoted(target)});
    return runCommands({("RNFR " + source).toUtf8(), ("RNTO " + target).toUtf8()});
}

bool CurlFtpSession::removeFile(const QString &remoteName)
{
    QString target;
    if (!failUnlessConnected() || !fileInCurrentDirectory(remoteName, target))
        return false;
    return runCommands({sftp() ? "rm " + quoted(target) : ("DELE " + target).toUtf8()});
}

size_t CurlFtpSession::collectCallback(char *data, size_t size, size_t count, void *self)
{
    auto *session = static_cast<CurlFtpSession *>(self);
    const qsizetype bytes = qsizetype(size * count);
    // The rest of a file that is too large is read and dropped: stopping
    // the transfer would leave the control connection out of step.
    if (session->m_receivedTooMuch || session->m_received.size() + bytes > session->m_receiveLimit) {
        session->m_receivedTooMuch = true;
        session->m_received.clear();
        return size_t(bytes);
    }
    session->m_received.append(data, bytes);
    return size_t(bytes);
}

bool CurlFtpSession::receive(const QString &url, qint64 maxBytes, QByteArray &data)
{
    m_received.clear();
    m_receiveLimit = maxBytes;
    m_receivedTooMuch = false;
    resetRequest();
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlFtpSession::collectCallback);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    const bool ok = perform(url);
    resetRequest();
    data = ok && !m_receivedTooMuch ? m_received : QByteArray();
    m_received.clear();
    if (ok && m_receivedTooMuch)
        return fail(BadRemoteName,
                    LoadStr(TextTooLarge).arg(QUrl::fromPercentEncoding(url.section(u'/', -1).toUtf8())));
    return ok;
}

bool CurlFtpSession::listDirectory(const QString &path, QList<RemoteEntry> &entries)
{
    entries.clear();
    QStringList components;
    bool absolute = false;
    if (!failUnlessConnected())
        return false;
    if (!resolve(path, components, absolute, true))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    // A directory's URL ends in "/": curl asks for its long listing.
    QByteArray listing;
    if (!receive(directoryUrl(components, absolute), ListingLimit, listing))
        return false;
    entries = ParseLongListing(listing);
    return true;
}

bool CurlFtpSession::receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes)
{
    data.clear();
    QStringList components;
    bool absolute = false;
    if (!failUnlessConnected())
        return false;
    if (remoteName.isEmpty() || !resolve(remoteName, components, absolute, false) || components.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    const QString fileName = components.takeLast();
    return receive(directoryUrl(components, absolute)
                       + QString::fromLatin1(QUrl::toPercentEncoding(fileName)),
                   maxBytes, data);
}

QList<RemoteEntry> ParseLongListing(const QByteArray &listing)
{
    // Lines as "ls -l" writes them, which FTP servers and SFTP's long names
    // share: "-rw-r--r-- 1 owner group 1234 Dec 14 19:40 name". The name is
    // whatever follows the eighth field, blanks and all.
    QList<RemoteEntry> entries;
    for (const QByteArray &rawLine : listing.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).remove(u'\r');
        if (line.isEmpty() || line.startsWith(QLatin1String("total ")))
            continue;
        qsizetype at = 0;
        QStringList fields;
        for (int field = 0; field < 8 && at < line.size(); ++field) {
            while (at < line.size() && line.at(at) == u' ')
                ++at;
            const qsizetype start = at;
            while (at < line.size() && line.at(at) != u' ')
                ++at;
            fields << line.mid(start, at - start);
        }
        if (fields.size() < 8 || at + 1 >= line.size())
            continue;
        RemoteEntry entry;
        entry.name = line.mid(at + 1);
        if (line.startsWith(u'l'))
            entry.name = entry.name.section(QStringLiteral(" -> "), 0, 0);
        entry.isDirectory = line.startsWith(u'd');
        bool sized = false;
        entry.size = fields.at(4).toLongLong(&sized);
        if (!sized)
            entry.size = -1;
        if (entry.name != QLatin1String(".") && entry.name != QLatin1String(".."))
            entries << entry;
    }
    return entries;
}

}  // namespace velmora
