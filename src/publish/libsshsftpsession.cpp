/*
 * Implements an SFTP client on libssh, building and reading the SFTP messages itself. open() runs
 * fixed steps in order: resolve and connect a non-blocking socket, peek at the greeting, start
 * SSH, check the host key, log in, then start the sftp subsystem. A step that fails records a code
 * and text through fail(), and the chain stops there. queue() appends requests to m_out,
 * exchange() sends them and files framed replies in m_replies by request id, and awaitReply()
 * pumps exchange() until the wanted id arrives. Every wait goes through waitFor(), which also
 * polls an eventfd, so cancel() ends any wait at once.
 */
#include "publish/libsshsftpsession.h"

#include "base/stringtable.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <libssh/libssh.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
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
    TextNotConnected = 9312,
    TextUnknownHostKey = 9604,
    TextChangedHostKey = 9605,
    TextFingerprintLine = 9606,
    TextSpeaksFtp = 9608,
    TextDiskFull = 9615,
    TextPermissionDenied = 9616,
    TextKeyRefused = 9617,
    TextKeyUnreadable = 9618,
    TextNoIdentity = 9619,
    TextNoCommonKind = 10100,
    TextNoSftp = 10101,
    TextTooLarge = 10102,
    TextNotADirectory = 10103,
    TextServerAnswered = 10602,
};

// A file goes in pieces of 32 KB, the size every server takes, with up to
// 16 of them (512 KB) on their way at once: enough for a fast line to a
// far server. More is slower: with 1 or 2 MB on their way (OpenSSH's whole
// channel window) its server took two to four times as long on loopback.
constexpr int PieceBytes = 32 * 1024;
constexpr int PiecesOnTheirWay = 16;
// A private key file is small; anything larger is not one.
constexpr qint64 LongestKeyFile = 64 * 1024;
// startSftp looks for this extension name in the server's version reply. renameFile sends it ahead
// of the two paths when the server offers it.
const char PosixRename[] = "posix-rename@openssh.com";

using KeyHolder = std::unique_ptr<ssh_key_struct, decltype(&ssh_key_free)>;

// A host name looked up on a thread of its own, so that waiting for the
// answer can end with cancel() or the time-out; a lookup that nobody waits
// for any more ends by itself.
struct HostLookup {
    // Written by the lookup thread before finished is set. The waiter reads it only after seeing
    // finished.
    addrinfo *addresses = nullptr;
    // A release store paired with an acquire load makes the thread's write of addresses visible to
    // the waiter.
    std::atomic_bool finished{false};
    // The lookup thread writes to this eventfd when done, so the waiter can poll it together with
    // the wake descriptor.
    int done = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    // Runs when the last shared owner lets go. That is whichever ends last: the waiting session or
    // the detached lookup thread.
    ~HostLookup()
    {
        if (addresses)
            ::freeaddrinfo(addresses);
        if (done >= 0)
            ::close(done);
    }
};

// The host as a socket and libssh take it: an IPv6 address without brackets.
QByteArray bareHost(const QString &host)
{
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']');
    // "[::1]" becomes "::1", and names are lower-cased.
    return (bracketed ? host.mid(1, host.size() - 2) : host).toLower().toUtf8();
}

// A remote name piece may not carry control characters.
bool printable(const QString &piece)
{
    // Refuses the C0 control characters and DEL. A piece containing a newline, for example, makes
    // resolve() fail.
    return std::none_of(piece.cbegin(), piece.cend(),
                        [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

}  // namespace

LibsshSftpSession::LibsshSftpSession(const FtpOptions &options)
    : m_options(options), m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

LibsshSftpSession::~LibsshSftpSession()
{
    closeConnection();
    if (m_wake >= 0)
        ::close(m_wake);
}

void LibsshSftpSession::clearError()
{
    // Called once a fetched identity is reported as success, so no earlier error text lingers.
    m_error = 0;
    m_errorText.clear();
}

bool LibsshSftpSession::fail(int code, const QString &text)
{
    m_error = code;
    m_errorText = text;
    // Always false, so callers can end with "return fail(...)".
    return false;
}

void LibsshSftpSession::cancel()
{
    // While the flag is set, open() and failUnlessConnected() answer Cancelled.
    m_cancelled = true;
    // Every wait polls this descriptor too: it ends at once.
    if (m_wake >= 0)
        ::eventfd_write(m_wake, 1);
}

bool LibsshSftpSession::connectToHost(const QString &address, const QString &userName,
                                      const QString &password)
{
    // A full connection: the host key must already be trusted, and the password is used to log in.
    return open(address, userName, password, false);
}

bool LibsshSftpSession::fetchIdentity(const QString &address, ServerIdentity &identity)
{
    // With onlyIdentity, checkHostKey records the server's key in m_refused and fails even for a
    // trusted key. Success here is therefore a failed open() that captured a key.
    const bool shown = !open(address, QString(), QString(), true) && !m_refused.isEmpty();
    disconnect();
    identity = m_refused;
    if (shown) {
        clearError();
        return true;
    }
    // Errors from earlier steps, such as an unreachable host, are kept. Only a missing or
    // untrusted-server result is turned into the no-identity text.
    if (m_error == 0 || m_error == UntrustedServer)
        fail(BadAddress, LoadStr(TextNoIdentity).arg(m_host));
    return false;
}

bool LibsshSftpSession::open(const QString &address, const QString &userName, const QString &password,
                             bool onlyIdentity)
{
    // Per-connection state is reset first, so a reconnect starts at the login directory and learns
    // the rename extension anew.
    closeConnection();
    m_refused = ServerIdentity();
    m_posixRename = false;
    m_cwd.clear();
    m_cwdAbsolute = false;
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    m_host = address.trimmed();
    QString problem;
    // Fills m_address from the text. Only sftp addresses get past the next check.
    if (!ParseServerAddress(address, m_address, &problem))
        return fail(BadAddress, problem);
    if (m_address.Protocol != ServerProtocol::Sftp)
        return fail(BadAddress, LoadStr(TextBadAddress).arg(m_host));

    // One deadline covers the socket connect, the greeting and the SSH handshake. The later steps
    // use the response timeout. The qint64 product avoids int overflow for large settings.
    const QDeadlineTimer connecting(qint64(m_options.connectTimeoutSeconds) * 1000);
    // Short-circuit order matters: checkHostKey must pass before logIn sends any password or key.
    if (connectSocket(connecting) && checkGreeting(connecting) && startSsh(userName, connecting)
        && checkHostKey(onlyIdentity) && logIn(password) && startSftp()) {
        m_connected = true;
        return true;
    }
    // Tears down whatever the failed step left behind, while m_error and m_errorText keep its
    // reason.
    closeConnection();
    return false;
}

bool LibsshSftpSession::connectSocket(const QDeadlineTimer &deadline)
{
    const QByteArray host = bareHost(m_address.Host);
    const QByteArray port = QByteArray::number(m_address.port());
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // The first try accepts only a numeric address, so IP literals need no thread.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    auto lookup = std::make_shared<HostLookup>();
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &lookup->addresses) != 0) {
        lookup->addresses = nullptr;
        hints.ai_flags = AI_NUMERICSERV;
        // The detached thread holds copies of host, port and hints and a share of lookup, so it
        // may outlive this call and the session.
        std::thread([lookup, host, port, hints] {
            addrinfo *found = nullptr;
            if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) == 0)
                lookup->addresses = found;
            lookup->finished.store(true, std::memory_order_release);
            ::eventfd_write(lookup->done, 1);
        }).detach();
        const Waited waited = waitFor(lookup->done, POLLIN, deadline);
        // finished is checked too, because waitFor also reports Ready on a poll error.
        if (waited != Waited::Ready || !lookup->finished.load(std::memory_order_acquire))
            return failWait(waited);
        if (!lookup->addresses)
            return fail(CannotReach, LoadStr(TextHostNotFound).arg(m_host));
    }

    int lastError = 0;
    for (const addrinfo *at = lookup->addresses; at; at = at->ai_next) {
        // Each address is tried in turn. lastError keeps the errno of the last attempt for the
        // message.
        m_socket = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (m_socket < 0) {
            lastError = errno;
            continue;
        }
        // A non-blocking connect answers EINPROGRESS. Completion shows as writable, and SO_ERROR
        // then holds the result.
        if (::connect(m_socket, at->ai_addr, at->ai_addrlen) != 0 && errno != EINPROGRESS) {
            lastError = errno;
        } else {
            const Waited waited = waitFor(m_socket, POLLOUT, deadline);
            // A time-out or cancel while waiting on one address ends the whole attempt; the next
            // address is not tried.
            if (waited != Waited::Ready)
                return failWait(waited);
            socklen_t length = sizeof lastError;
            ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &lastError, &length);
            if (lastError == 0) {
                // Small requests and replies go at once rather than waiting
                // to be joined by more.
                const int on = 1;
                ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                return true;
            }
        }
        ::close(m_socket);
        m_socket = -1;
    }
    // A refusal gets its own text. Any other error shows the system's wording of lastError.
    if (lastError == ECONNREFUSED)
        return fail(CannotReach, LoadStr(TextRefused).arg(m_host));
    return fail(CannotReach, LoadStr(TextUnreachable).arg(m_host, qt_error_string(lastError)));
}

bool LibsshSftpSession::checkGreeting(const QDeadlineTimer &deadline)
{
    // An SSH server speaks first with "SSH-"; an FTP server with a 220 (or
    // 120) reply. The greeting is only looked at: libssh reads it.
    const Waited waited = waitFor(m_socket, POLLIN, deadline);
    if (waited != Waited::Ready)
        return failWait(waited);
    // Peeks at up to four bytes without taking them, so libssh still reads the whole greeting.
    char start[4] = {};
    const ssize_t got = ::recv(m_socket, start, sizeof start, MSG_PEEK);
    // Zero bytes means the server closed the connection before greeting.
    if (got <= 0)
        return fail(ConnectionLost, LoadStr(TextConnectionLost).arg(m_host));
    const QByteArray greeting(start, qsizetype(got));
    if (greeting.startsWith("220") || greeting.startsWith("120")) {
        const QString hostAndPort
            = m_address.Host + (m_address.Port ? u':' + QString::number(m_address.Port) : QString());
        return fail(WrongProtocol, LoadStr(TextSpeaksFtp)
                                       .arg(m_host, QStringLiteral("ftpes://") + hostAndPort,
                                            QStringLiteral("ftp://") + hostAndPort));
    }
    return true;
}

bool LibsshSftpSession::startSsh(const QString &userName, const QDeadlineTimer &deadline)
{
    m_ssh = ssh_new();
    if (!m_ssh)
        return fail(ConnectionLost, LoadStr(TextConnectionLost).arg(m_host));
    // Only what is set here counts: no configuration files, the program's
    // own known-hosts file and no other.
    const bool readConfiguration = false;
    // With configuration files off, only the options set below count.
    ssh_options_set(m_ssh, SSH_OPTIONS_PROCESS_CONFIG, &readConfiguration);
    const QString host = m_address.Host.toLower();
    ssh_options_set(m_ssh, SSH_OPTIONS_HOST, host.toUtf8().constData());
    const int port = m_address.port();
    ssh_options_set(m_ssh, SSH_OPTIONS_PORT, &port);
    if (!userName.isEmpty())
        ssh_options_set(m_ssh, SSH_OPTIONS_USER, userName.toUtf8().constData());
    // A known-hosts file that is not a plain file (a pipe would never end)
    // counts as empty.
    const QFileInfo knownHosts(m_options.knownHostsFile);
    // An empty setting, or a path that exists but is not a plain file, gives "/dev/null". A path
    // not created yet is passed on.
    const bool usable = !m_options.knownHostsFile.isEmpty() && (!knownHosts.exists() || knownHosts.isFile());
    ssh_options_set(m_ssh, SSH_OPTIONS_KNOWNHOSTS,
                    usable ? QFile::encodeName(m_options.knownHostsFile).constData() : "/dev/null");
    // System-wide known hosts are never consulted.
    ssh_options_set(m_ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    // Every libssh call after this may answer "again"; repeat() waits on the socket and retries
    // it.
    ssh_set_blocking(m_ssh, 0);

    // From here on libssh owns the socket and closes it with the session.
    ssh_options_set(m_ssh, SSH_OPTIONS_FD, &m_socket);
    // Cleared so closeConnection does not close the descriptor that ssh_free also closes.
    m_socket = -1;
    int result = SSH_ERROR;
    // repeat() has already recorded the time-out or cancel when it returns false.
    if (!repeat([&] { return (result = ssh_connect(m_ssh)) == SSH_AGAIN; }, deadline))
        return false;
    if (result == SSH_OK)
        return true;
    // The key exchange found no method both sides speak.
    const QString why = QString::fromUtf8(ssh_get_error(m_ssh));
    // libssh's error text is searched for this phrase to tell an algorithm mismatch from other
    // handshake failures.
    if (why.contains(QLatin1String("no match for method"), Qt::CaseInsensitive))
        return fail(ConnectionLost, LoadStr(TextNoCommonKind).arg(m_host, why));
    return fail(ConnectionLost, LoadStr(TextConnectionLost).arg(m_host));
}

bool LibsshSftpSession::checkHostKey(bool onlyIdentity)
{
    ssh_key found = nullptr;
    if (ssh_get_server_publickey(m_ssh, &found) != SSH_OK)
        return fail(ConnectionLost, LoadStr(TextConnectionLost).arg(m_host));
    const KeyHolder key(found, &ssh_key_free);
    char *base64 = nullptr;
    if (ssh_pki_export_pubkey_base64(key.get(), &base64) != SSH_OK)
        return fail(ConnectionLost, LoadStr(TextConnectionLost).arg(m_host));
    // The key is exported as base64 and decoded to its raw blob, which is used for the fingerprint
    // and for storing.
    const QByteArray bytes = QByteArray::fromBase64(base64);
    ssh_string_free_char(base64);

    const ssh_known_hosts_e known = ssh_session_is_known_server(m_ssh);
    // A trusted key passes only on a real login. Fetching the identity always goes on to record
    // the key and fail.
    if (known == SSH_KNOWN_HOSTS_OK && !onlyIdentity)
        return true;
    m_refused.IdentityKind = ServerIdentity::Kind::HostKey;
    m_refused.Fingerprint = Sha256Fingerprint(bytes);
    m_refused.Key = bytes;
    m_refused.KeyType = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key.get())));
    // Another key of the same kind, or only keys of other kinds than the
    // trusted one: both may be someone else.
    m_refused.Changed = !onlyIdentity && (known == SSH_KNOWN_HOSTS_CHANGED || known == SSH_KNOWN_HOSTS_OTHER);
    const QString text
        = LoadStr(m_refused.Changed ? TextChangedHostKey : TextUnknownHostKey).arg(m_address.hostAndPort());
    // The second line shows the SHA-256 fingerprint, so the user can compare it.
    return fail(UntrustedServer, text + u'\n' + LoadStr(TextFingerprintLine).arg(m_refused.Fingerprint));
}

bool LibsshSftpSession::logIn(const QString &password)
{
    const QString keyFile = m_options.privateKeyFile;
    // Without a key file, the password is used for the server's own login methods.
    if (keyFile.isEmpty())
        return logInWithPassword(password);
    // Read here, and only a plain file of a key's size: libssh would wait
    // forever on a pipe.
    const QFileInfo info(keyFile);
    QFile file(keyFile);
    // Refuses non-files and anything above 64 KB before reading.
    if (!info.isFile() || info.size() > LongestKeyFile || !file.open(QIODevice::ReadOnly))
        return fail(LocalFileUnreadable, LoadStr(TextKeyUnreadable).arg(keyFile));
    const QByteArray text = file.readAll();
    ssh_key loaded = nullptr;
    const QByteArray passphrase = password.toUtf8();
    // The password doubles as the key's passphrase. An empty one passes nullptr, so only an
    // unencrypted key imports.
    if (ssh_pki_import_privkey_base64(text.constData(),
                                      passphrase.isEmpty() ? nullptr : passphrase.constData(), nullptr,
                                      nullptr, &loaded)
        != SSH_OK)
        return fail(LoginRefused, LoadStr(TextKeyRefused).arg(m_host, keyFile));
    const KeyHolder key(loaded, &ssh_key_free);
    const int result = authenticate([&] { return ssh_userauth_publickey(m_ssh, nullptr, key.get()); });
    // SSH_AUTH_ERROR was already recorded by authenticate() or repeat(), so false is returned
    // without overwriting it. Denied or partial answers become the key-refused text.
    if (result == SSH_AUTH_SUCCESS || result == SSH_AUTH_ERROR)
        return result == SSH_AUTH_SUCCESS;
    return fail(LoginRefused, LoadStr(TextKeyRefused).arg(m_host, keyFile));
}

int LibsshSftpSession::authenticate(const std::function<int()> &step)
{
    int result = SSH_AUTH_ERROR;
    // Each authentication step gets its own response deadline. A time-out returns SSH_AUTH_ERROR
    // with the time-out already recorded.
    if (!repeat([&] { return (result = step()) == SSH_AUTH_AGAIN; },
                QDeadlineTimer(milliseconds(m_options.responseTimeoutSeconds))))
        return SSH_AUTH_ERROR;
    // Only an error reported by libssh itself is recorded as a lost connection.
    if (result == SSH_AUTH_ERROR)
        lost();
    return result;
}

bool LibsshSftpSession::logInWithPassword(const QString &password)
{
    const QByteArray secret = password.toUtf8();
    // "none" asks the server which ways to log in it offers.
    int result = authenticate([&] { return ssh_userauth_none(m_ssh, nullptr); });
    if (result == SSH_AUTH_SUCCESS || result == SSH_AUTH_ERROR)
        return result == SSH_AUTH_SUCCESS;
    // The methods the server listed after the "none" attempt decide which ones are tried.
    const int offered = ssh_userauth_list(m_ssh, nullptr);
    if (offered & SSH_AUTH_METHOD_PASSWORD) {
        result = authenticate([&] { return ssh_userauth_password(m_ssh, nullptr, secret.constData()); });
        if (result == SSH_AUTH_SUCCESS || result == SSH_AUTH_ERROR)
            return result == SSH_AUTH_SUCCESS;
    }
    // The password answers every hidden question; a few rounds at most.
    for (int round = 0; round < 3 && (offered & SSH_AUTH_METHOD_INTERACTIVE); ++round) {
        result = authenticate([&] { return ssh_userauth_kbdint(m_ssh, nullptr, nullptr); });
        if (result == SSH_AUTH_SUCCESS || result == SSH_AUTH_ERROR)
            return result == SSH_AUTH_SUCCESS;
        // A denial or partial success ends the rounds with the login-refused text.
        if (result != SSH_AUTH_INFO)
            break;
        const int questions = ssh_userauth_kbdint_getnprompts(m_ssh);
        for (int i = 0; i < questions; ++i) {
            char shown = 0;
            ssh_userauth_kbdint_getprompt(m_ssh, unsigned(i), &shown);
            // Echoed prompts get an empty answer and hidden ones get the password. A hidden
            // "Password:" gets the password; an echoed prompt gets "".
            ssh_userauth_kbdint_setanswer(m_ssh, unsigned(i), shown ? "" : secret.constData());
        }
    }
    return fail(LoginRefused, LoadStr(TextLoginRefused));
}

bool LibsshSftpSession::startSftp()
{
    // One deadline covers both opening the channel and requesting the subsystem.
    const QDeadlineTimer deadline(qint64(m_options.responseTimeoutSeconds) * 1000);
    m_channel = ssh_channel_new(m_ssh);
    if (!m_channel)
        return lost();
    int result = SSH_ERROR;
    if (!repeat([&] { return (result = ssh_channel_open_session(m_channel)) == SSH_AGAIN; }, deadline))
        return false;
    if (result != SSH_OK)
        return lost();
    if (!repeat([&] { return (result = ssh_channel_request_subsystem(m_channel, "sftp")) == SSH_AGAIN; },
                deadline))
        return false;
    if (result != SSH_OK)
        return fail(RequestRefused, LoadStr(TextNoSftp).arg(m_host));

    // The version the session speaks, and the server's answer with the
    // extensions it offers.
    SftpMessage init(SftpMessage::Init);
    // queue() only buffers the message; awaitReply() sends it through exchange().
    queue(init.add32(3));
    SftpMessage version(SftpMessage::Version);
    // The version reply has no request id and is filed under 0 by exchange().
    if (!awaitReply(0, version, milliseconds(m_options.responseTimeoutSeconds)))
        return false;
    if (version.type() != SftpMessage::Version)
        return lost();
    // Drops the server's version number. What follows is pairs of extension name and data.
    version.take32();
    while (!version.atEnd() && !version.broken()) {
        const QByteArray name = version.takeString();
        const QByteArray data = version.takeString();
        // Only data exactly "1" enables the rename extension.
        if (name == PosixRename && data == "1")
            m_posixRename = true;
    }
    return true;
}

bool LibsshSftpSession::repeat(const std::function<bool()> &again, const QDeadlineTimer &deadline)
{
    while (again()) {
        // While libssh still has output pending, waits for writable as well as readable.
        const int events = ssh_get_poll_flags(m_ssh) & SSH_WRITE_PENDING ? POLLIN | POLLOUT : POLLIN;
        const Waited waited = waitFor(ssh_get_fd(m_ssh), short(events), deadline);
        if (waited != Waited::Ready)
            return failWait(waited);
    }
    return true;
}

LibsshSftpSession::Waited LibsshSftpSession::waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    // The second entry is the wake eventfd, so cancel() makes poll return at once.
    pollfd watched[2] = {{fd, events, 0}, {m_wake, POLLIN, 0}};
    for (;;) {
        if (m_cancelled)
            return Waited::Cancelled;
        // A deadline that never expires gives -1 here, which poll takes as no limit. A huge
        // remainder is clamped to int.
        const int left = int(qMin<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
        // Zero means the deadline has passed.
        if (left == 0)
            return Waited::TimedOut;
        const int ready = ::poll(watched, 2, left);
        // A signal interrupted poll, so it is retried with the time that is left.
        if (ready < 0 && errno == EINTR)
            continue;
        if (m_cancelled)
            return Waited::Cancelled;
        if (ready > 0)
            return Waited::Ready;
        if (ready == 0)
            return Waited::TimedOut;
        return Waited::Ready;  // a poll error: the next read says what is wrong
    }
}

bool LibsshSftpSession::failWait(Waited waited)
{
    // The connection is in an unknown state after either.
    m_connected = false;
    // The flag is checked too, because cancel() may arrive while a wait ended for another reason.
    if (waited == Waited::Cancelled || m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    return fail(TimedOut, LoadStr(TextTimedOut).arg(m_host));
}

bool LibsshSftpSession::lost()
{
    // Any later request is refused as not connected until open() succeeds again.
    m_connected = false;
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    return fail(ConnectionLost, LoadStr(TextConnectionLost).arg(m_host));
}

void LibsshSftpSession::closeConnection()
{
    if (m_channel) {
        // A sound connection is told that the session ends; one that was
        // cancelled or broke is simply closed.
        if (m_connected && !m_cancelled)
            ssh_channel_close(m_channel);
        ssh_channel_free(m_channel);
        m_channel = nullptr;
    }
    if (m_ssh) {
        ssh_free(m_ssh);  // closes the socket
        m_ssh = nullptr;
    }
    // Still set if a step failed before startSsh handed the socket to libssh.
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    m_connected = false;
    // Pending output and filed replies are dropped, so a new connection never sees another's
    // messages.
    m_out.clear();
    m_outSent = 0;
    m_in.clear();
    m_replies.clear();
}

void LibsshSftpSession::disconnect()
{
    closeConnection();
}

SftpMessage LibsshSftpSession::request(quint8 type, quint32 &id)
{
    // Ids keep counting across connections, because nothing resets m_nextId.
    id = m_nextId++;
    SftpMessage message(type);
    message.add32(id);
    return message;
}

void LibsshSftpSession::queue(const SftpMessage &message)
{
    // Only appended to m_out; nothing is sent until exchange() runs.
    m_out += message.framed();
    m_sinceMoved.start();  // the wait for the reply starts now
}

bool LibsshSftpSession::exchange(int quietMs)
{
    if (m_cancelled)
        return lost();
    bool moved = false;
    while (m_outSent < m_out.size()) {
        // Never writes more than the channel window allows. A full window stops writing until
        // later.
        const qsizetype room = qMin<qsizetype>(ssh_channel_window_size(m_channel), m_out.size() - m_outSent);
        if (room == 0)
            break;
        const int written = ssh_channel_write(m_channel, m_out.constData() + m_outSent, quint32(room));
        if (written < 0)
            return lost();
        if (written == 0)
            break;
        m_outSent += written;
        moved = true;
    }
    // Sent bytes are dropped when everything went out, or when over 1 MB has been sent. This
    // avoids moving the buffer after each small write.
    if (m_outSent == m_out.size() || m_outSent > 1024 * 1024) {
        m_out.remove(0, m_outSent);
        m_outSent = 0;
    }
    char buffer[64 * 1024];
    for (;;) {
        const int got = ssh_channel_read_nonblocking(m_channel, buffer, sizeof buffer, 0);
        if (got == SSH_ERROR || got == SSH_EOF)
            return lost();
        // Zero bytes means no data right now, so reading stops.
        if (got <= 0)
            break;
        m_in.append(buffer, got);
        moved = true;
    }
    QByteArray payload;
    bool outOfStep = false;
    // Takes whole framed messages from m_in and leaves a partial one for later. outOfStep flags a
    // framing that cannot be right.
    while (SftpMessage::TakeFramed(m_in, payload, outOfStep)) {
        // Every reply names the request it answers, but the version.
        const quint8 type = quint8(payload.at(0));
        // Replies other than the version need a type byte plus a four-byte id.
        if (type != SftpMessage::Version && payload.size() < 5)
            return lost();
        // The id is the big-endian value in bytes 1 to 4 of the payload.
        m_replies.insert(type == SftpMessage::Version ? 0 : qFromBigEndian<quint32>(payload.constData() + 1),
                         payload);
    }
    if (outOfStep)
        return lost();
    // Any progress returns at once, so callers look at m_replies again before waiting.
    if (moved) {
        m_sinceMoved.start();
        return true;
    }
    const int events = ssh_get_poll_flags(m_ssh) & SSH_WRITE_PENDING ? POLLIN | POLLOUT : POLLIN;
    const Waited waited = waitFor(ssh_get_fd(m_ssh), short(events),
                                  QDeadlineTimer(qMax<qint64>(0, quietMs - m_sinceMoved.elapsed())));
    // Ready may come from the wake descriptor or a poll error; the next exchange() sees
    // cancellation or loss.
    return waited == Waited::Ready || failWait(waited);
}

bool LibsshSftpSession::awaitReply(quint32 id, SftpMessage &reply, int quietMs)
{
    for (;;) {
        const auto found = m_replies.find(id);
        if (found != m_replies.end()) {
            // Received() wraps the payload. For id 0, the version number is what follows the type.
            reply = SftpMessage::Received(found.value());
            m_replies.erase(found);
            if (id != 0)
                reply.take32();  // the id itself
            return true;
        }
        // exchange() has recorded the reason when it returns false.
        if (!exchange(quietMs))
            return false;
    }
}

bool LibsshSftpSession::expectStatus(quint32 id, const QString &path)
{
    SftpMessage reply(0);
    if (!awaitReply(id, reply, milliseconds(m_options.responseTimeoutSeconds)))
        return false;
    // Anything but a status reply here breaks the protocol and ends the connection.
    if (reply.type() != SftpMessage::StatusReply)
        return lost();
    return failStatus(reply, path);
}

bool LibsshSftpSession::failStatus(SftpMessage &status, const QString &path)
{
    const quint32 code = status.take32();
    // A status too short for its code means the connection is out of step.
    if (status.broken())
        return lost();
    if (code == SftpMessage::Ok)
        return true;
    const QString message = QString::fromUtf8(status.takeString());
    // The server's own words go below ours.
    const QString answer = u'\n' + LoadStr(TextServerAnswered).arg(path + QStringLiteral(": ") + message);
    switch (code) {
    case SftpMessage::PermissionDenied:
        return fail(RequestRefused, LoadStr(TextPermissionDenied).arg(m_host) + answer);
    case SftpMessage::NoSpace:
    case SftpMessage::QuotaExceeded:
        // Both no-space and quota-exceeded codes get the disk-full text.
        return fail(RequestRefused, LoadStr(TextDiskFull).arg(m_host) + answer);
    default:
        return fail(RequestRefused, LoadStr(TextRequestRefused).arg(path) + answer);
    }
}

bool LibsshSftpSession::refused(SftpMessage &status, const QString &path)
{
    // An "OK" where a handle, attributes or data belong makes no sense.
    return failStatus(status, path) ? lost() : false;
}

bool LibsshSftpSession::failUnlessConnected()
{
    if (m_cancelled)
        return fail(Cancelled, LoadStr(TextCancelled));
    if (!m_connected)
        return fail(NotConnected, LoadStr(TextNotConnected));
    return true;
}

bool LibsshSftpSession::resolve(const QString &path, QStringList &components, bool &absolute,
                                bool mayClimb) const
{
    QString text = path;
    text.replace(u'\\', u'/');
    // A relative path is absolute when the current directory is.
    absolute = text.startsWith(u'/') || m_cwdAbsolute;
    components = text.startsWith(u'/') ? QStringList() : m_cwd;
    for (const QString &piece : text.split(u'/', Qt::SkipEmptyParts)) {
        if (!printable(piece))
            return false;
        if (piece == QLatin1String("."))
            continue;
        if (piece != QLatin1String("..")) {
            components << piece;
            continue;
        }
        // A file name never leads out of the current directory; the
        // server's directory setting may name one above the login's.
        if (!mayClimb)
            return false;
        // With cwd "a/b", the path "../c" gives "a/c". In a relative path, a leading ".." is kept
        // ("../x"); at an absolute root it is dropped ("/.." is "/").
        if (!components.isEmpty() && components.last() != QLatin1String(".."))
            components.removeLast();
        else if (!absolute)
            components << piece;
    }
    return true;
}

bool LibsshSftpSession::remotePath(const QString &path, bool mayClimb, QString &resolved)
{
    QStringList components;
    bool absolute = false;
    if (!resolve(path, components, absolute, mayClimb))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    // mayClimb is true only for directory paths (make, change, list). File names given with ".."
    // fail with BadRemoteName.
    resolved = joinedPath(components, absolute);
    return true;
}

QString LibsshSftpSession::joinedPath(const QStringList &components, bool absolute)
{
    // Relative paths start at the login directory, as the server takes them.
    if (absolute)
        return u'/' + components.join(u'/');
    // An empty relative path is ".", the login directory.
    return components.isEmpty() ? QStringLiteral(".") : components.join(u'/');
}

QString LibsshSftpSession::currentDirectory() const
{
    // The current directory as the session tracks it; an empty string is the login directory.
    return (m_cwdAbsolute ? QStringLiteral("/") : QString()) + m_cwd.join(u'/');
}

bool LibsshSftpSession::makeDirectory(const QString &path)
{
    QString target;
    if (!failUnlessConnected() || !remotePath(path, true, target))
        return false;
    // Refused only after remotePath, so a bad name in a non-empty path is reported the same way.
    if (path.isEmpty())
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    quint32 id = 0;
    SftpMessage make = request(SftpMessage::MakeDir, id);
    // The directory gets no attributes, so its permissions are left to the server.
    queue(make.addString(target.toUtf8()).addNoAttributes());
    return expectStatus(id, target);
}

bool LibsshSftpSession::changeDirectory(const QString &path)
{
    QStringList components;
    bool absolute = false;
    if (!failUnlessConnected())
        return false;
    if (!resolve(path, components, absolute, true))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(path));
    const QString target = joinedPath(components, absolute);
    quint32 id = 0;
    SftpMessage stat = request(SftpMessage::Stat, id);
    queue(stat.addString(target.toUtf8()));
    SftpMessage reply(0);
    if (!awaitReply(id, reply, milliseconds(m_options.responseTimeoutSeconds)))
        return false;
    if (reply.type() == SftpMessage::StatusReply)
        return refused(reply, target);
    if (reply.type() != SftpMessage::AttributesReply)
        return lost();
    // m_cwd changes only after the server confirms the target is a directory.
    if (!reply.takeAttributes().isDirectory())
        return fail(RequestRefused, LoadStr(TextNotADirectory).arg(target));
    m_cwd = components;
    m_cwdAbsolute = absolute;
    return true;
}

bool LibsshSftpSession::openHandle(const QString &path, quint32 flags, QByteArray &handle)
{
    quint32 id = 0;
    SftpMessage open = request(SftpMessage::Open, id);
    queue(open.addString(path.toUtf8()).add32(flags).addNoAttributes());
    SftpMessage reply(0);
    if (!awaitReply(id, reply, milliseconds(m_options.responseTimeoutSeconds)))
        return false;
    if (reply.type() == SftpMessage::StatusReply)
        return refused(reply, path);
    // The handle is taken before the type is checked; broken() then covers a reply that is too
    // short.
    handle = reply.takeString();
    if (reply.type() != SftpMessage::HandleReply || reply.broken())
        return lost();
    return true;
}

bool LibsshSftpSession::closeHandle(const QByteArray &handle, const QString &path)
{
    quint32 id = 0;
    SftpMessage close = request(SftpMessage::Close, id);
    queue(close.addString(handle));
    return expectStatus(id, path);
}

bool LibsshSftpSession::closeAfterFailure(const QByteArray &handle, const QString &path)
{
    // The first error is the one that counts; closing only tidies up.
    const int error = m_error;
    const QString text = m_errorText;
    // A lost connection cannot close the handle, so the close is skipped.
    if (m_connected)
        closeHandle(handle, path);
    // Restores the first error, since closeHandle may have replaced it.
    return fail(error, text);
}

bool LibsshSftpSession::endReached(SftpMessage &status, const QByteArray &handle, const QString &path)
{
    // A copy, because take32() below consumes the original's code.
    SftpMessage reason = status;
    // End-of-file is the normal end of reading data or directory names.
    if (status.take32() == SftpMessage::EndOfFile)
        return true;
    if (failStatus(reason, path))
        lost();  // "OK" where data belongs
    return closeAfterFailure(handle, path);
}

bool LibsshSftpSession::sendFile(const QString &localFile, const QString &remoteName, bool)
{
    QString target;
    if (!failUnlessConnected())
        return false;
    if (remoteName.isEmpty() || !remotePath(remoteName, false, target))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));
    QByteArray handle;
    // The remote file is created if missing and truncated, so a shorter upload leaves no old tail.
    if (!openHandle(target, SftpMessage::ForWriting | SftpMessage::Create | SftpMessage::Truncate, handle))
        return false;

    // Pieces go out while earlier ones are on their way; each counts as
    // sent once the server confirms it.
    const qint64 total = file.size();
    const int stallMs = milliseconds(m_options.stallSeconds);
    QHash<quint32, qint64> onTheirWay;  // request id -> bytes
    qint64 offset = 0;
    qint64 confirmed = 0;
    bool allRead = false;
    for (;;) {
        // Keeps up to 16 write requests unanswered. A file of 100 KB goes as pieces of 32, 32, 32
        // and 4 KB, all sent before any reply.
        while (!allRead && onTheirWay.size() < PiecesOnTheirWay) {
            const QByteArray piece = file.read(PieceBytes);
            if (piece.isEmpty()) {
                allRead = true;
                // An empty read is either the end of the file or a read error; only the error
                // aborts.
                if (file.error() != QFile::NoError) {
                    fail(LocalFileUnreadable, LoadStr(TextUnreadable).arg(localFile));
                    return closeAfterFailure(handle, target);
                }
                break;
            }
            quint32 id = 0;
            SftpMessage write = request(SftpMessage::Write, id);
            queue(write.addString(handle).add64(quint64(offset)).addString(piece));
            onTheirWay.insert(id, piece.size());
            offset += piece.size();
        }
        // Every piece is read and confirmed, so the upload is done.
        if (onTheirWay.isEmpty())
            break;
        // The stall time is measured since the last traffic, so a slow but moving upload never
        // times out.
        if (!exchange(stallMs))
            return false;
        // Replies may come in any order, so every pending id is looked up after each exchange.
        for (auto it = onTheirWay.begin(); it != onTheirWay.end();) {
            const auto reply = m_replies.find(it.key());
            if (reply == m_replies.end()) {
                ++it;
                continue;
            }
            SftpMessage status = SftpMessage::Received(reply.value());
            m_replies.erase(reply);
            status.take32();
            if (status.type() != SftpMessage::StatusReply)
                return lost();
            if (!failStatus(status, target))
                return closeAfterFailure(handle, target);
            confirmed += it.value();
            it = onTheirWay.erase(it);
            // Progress counts only confirmed bytes, against the local file's size.
            if (m_progress)
                m_progress(confirmed, total);
        }
    }
    // Some servers say only now that the file could not be written whole.
    return closeHandle(handle, target);
}

bool LibsshSftpSession::renameFile(const QString &from, const QString &to)
{
    QString source, target;
    if (!failUnlessConnected())
        return false;
    if (from.isEmpty() || !remotePath(from, false, source))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(from));
    if (to.isEmpty() || !remotePath(to, false, target))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(to));
    quint32 id = 0;
    // The plain rename of this protocol version refuses an existing target;
    // OpenSSH's extension replaces it in one step.
    SftpMessage rename
        = m_posixRename ? request(SftpMessage::Extended, id) : request(SftpMessage::Rename, id);
    if (m_posixRename)
        rename.addString(PosixRename);
    queue(rename.addString(source.toUtf8()).addString(target.toUtf8()));
    return expectStatus(id, target);
}

bool LibsshSftpSession::removeFile(const QString &remoteName)
{
    QString target;
    if (!failUnlessConnected())
        return false;
    if (remoteName.isEmpty() || !remotePath(remoteName, false, target))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    quint32 id = 0;
    SftpMessage remove = request(SftpMessage::Remove, id);
    queue(remove.addString(target.toUtf8()));
    return expectStatus(id, target);
}

bool LibsshSftpSession::listDirectory(const QString &path, QList<RemoteEntry> &entries)
{
    QString target;
    entries.clear();
    if (!failUnlessConnected() || !remotePath(path, true, target))
        return false;
    const int responseMs = milliseconds(m_options.responseTimeoutSeconds);
    quint32 id = 0;
    SftpMessage openDir = request(SftpMessage::OpenDir, id);
    queue(openDir.addString(target.toUtf8()));
    SftpMessage reply(0);
    if (!awaitReply(id, reply, responseMs))
        return false;
    if (reply.type() == SftpMessage::StatusReply)
        return refused(reply, target);
    const QByteArray handle = reply.takeString();
    if (reply.type() != SftpMessage::HandleReply || reply.broken())
        return lost();
    // Names come in batches until the server says there are no more.
    for (;;) {
        SftpMessage readDir = request(SftpMessage::ReadDir, id);
        queue(readDir.addString(handle));
        if (!awaitReply(id, reply, responseMs))
            return false;
        if (reply.type() == SftpMessage::StatusReply) {
            if (endReached(reply, handle, target))
                break;
            return false;
        }
        if (reply.type() != SftpMessage::NameReply)
            return lost();
        const quint32 count = reply.take32();
        for (quint32 i = 0; i < count && !reply.broken(); ++i) {
            RemoteEntry entry;
            entry.name = QString::fromUtf8(reply.takeString());
            const QByteArray longName = reply.takeString();
            const SftpMessage::Attributes attributes = reply.takeAttributes();
            entry.size = attributes.size;
            entry.isDirectory
                = attributes.hasPermissions ? attributes.isDirectory() : longName.startsWith('d');
            // "." and ".." are left out of the entries.
            if (entry.name != QLatin1String(".") && entry.name != QLatin1String(".."))
                entries << entry;
        }
        if (reply.broken())
            return lost();
    }
    return closeHandle(handle, target);
}

bool LibsshSftpSession::receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes)
{
    QString target;
    data.clear();
    if (!failUnlessConnected())
        return false;
    if (remoteName.isEmpty() || !remotePath(remoteName, false, target))
        return fail(BadRemoteName, LoadStr(TextBadName).arg(remoteName));
    QByteArray handle;
    if (!openHandle(target, SftpMessage::ForReading, handle))
        return false;
    const int stallMs = milliseconds(m_options.stallSeconds);
    for (;;) {
        quint32 id = 0;
        SftpMessage read = request(SftpMessage::Read, id);
        // Each read asks for up to 32 KB at the current end of the data. A shorter answer simply
        // moves the next offset by its length.
        queue(read.addString(handle).add64(quint64(data.size())).add32(PieceBytes));
        SftpMessage reply(0);
        if (!awaitReply(id, reply, stallMs))
            return false;
        if (reply.type() == SftpMessage::StatusReply) {
            if (endReached(reply, handle, target))
                break;
            return false;
        }
        const QByteArray piece = reply.takeString();
        if (reply.type() != SftpMessage::DataReply || reply.broken())
            return lost();
        data += piece;
        // With a maxBytes of 100000, the fourth 32 KB piece (131072 bytes in all) clears the data
        // and fails as too large.
        if (data.size() > maxBytes) {
            data.clear();
            fail(RequestRefused, LoadStr(TextTooLarge).arg(target));
            return closeAfterFailure(handle, target);
        }
    }
    // The close is awaited, so an error on closing is reported too.
    return closeHandle(handle, target);
}

}  // namespace velmora
