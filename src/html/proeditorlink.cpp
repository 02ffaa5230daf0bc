/*
 * Asks the running editor for its program folder over a local socket. The socket path lies in the
 * user's runtime folder, and the peer's user id is checked against this process's effective one.
 * Then one request line is sent and one answer line is read under time limits. Each GetAppPath
 * call opens and drops its own connection, and every failure fills the optional error text and
 * returns an empty string.
 */
#include "html/proeditorlink.h"

#include "base/pathhelpers.h"
#include "base/stringtable.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace velmora {

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 3000;
constexpr qint64 kLongestAnswer = 4096;

QString failure(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return {};
}

}  // namespace

QString ProEditorSocketPath()
{
    // Qt makes sure the folder is this user's and closed to others (it is
    // made with mode 0700 when XDG_RUNTIME_DIR is not set).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    return JoinPath(runtime, QString::fromLatin1(ProEditorSocketName));
}

bool PeerIsSameUser(qintptr descriptor)
{
#if defined(Q_OS_LINUX)
    struct ucred peer = {};
    socklen_t length = sizeof(peer);
    // A failed call, or a reply of another size, counts as a different user.
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof(peer))
        return false;
    return peer.uid == geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(int(descriptor), &uid, &gid) != 0)
        return false;
    return uid == geteuid();
#else
    Q_UNUSED(descriptor);
    return false;  // no way to tell here: nothing is trusted
#endif
}

ProEditorLink::ProEditorLink(const QString &socketPath)
    : m_socketPath(socketPath.isEmpty() ? ProEditorSocketPath() : socketPath)
{ }

QString ProEditorLink::GetAppPath(QString *error) const
{
    if (m_socketPath.isEmpty())
        return failure(error, LoadStr(9800));
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return failure(error,
                       LoadStr(9801).arg(QDir::toNativeSeparators(m_socketPath), socket.errorString()));
    if (!PeerIsSameUser(socket.socketDescriptor()))
        return failure(error, LoadStr(9802).arg(QDir::toNativeSeparators(m_socketPath)));

    socket.write(QByteArray(GetAppPathRequest) + '\n');
    QByteArray answer;
    // Reads until a newline arrives, the answer grows past 4096 bytes, or no data comes within 3
    // seconds.
    while (!answer.contains('\n') && answer.size() <= kLongestAnswer) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(kAnswerTimeoutMs))
            break;
        answer += socket.read(kLongestAnswer);
    }
    // The connection is dropped at once, since nothing more is expected from the editor.
    socket.abort();
    if (!answer.contains('\n'))
        return failure(error, LoadStr(9803));

    // Only the first line counts, decoded as UTF-8 and trimmed; e.g. " /opt/ed/ \nx" gives
    // "/opt/ed/", which is cleaned to "/opt/ed".
    const QString folder = QString::fromUtf8(answer.left(answer.indexOf('\n'))).trimmed();
    // Only a full path can be trusted to mean the same folder here.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return failure(error, LoadStr(9804).arg(folder));
    return QDir::cleanPath(folder);
}

}  // namespace velmora
