#include "apppathserver.h"

#include "html/proeditorlink.h"

#include <QLocalSocket>

namespace {

constexpr int kProbeTimeoutMs = 500;
constexpr qint64 kLongestRequest = 256;

}  // namespace

AppPathServer::AppPathServer(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    connect(&m_server, &QLocalServer::newConnection, this, &AppPathServer::accept);
}

bool AppPathServer::listen(const QString &path, QString *error)
{
    // A socket file nobody answers on is left over from an editor that
    // ended without closing it; one that answers belongs to a running one.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        *error = QStringLiteral("another editor already answers at %1").arg(path);
        return false;
    }
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

void AppPathServer::accept()
{
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        answer(client);
    }
}

void AppPathServer::answer(QLocalSocket *client)
{
    while (client->canReadLine()) {
        const QByteArray request = client->readLine().trimmed();
        // Anything else gets an empty line: there is no such operation.
        const QByteArray reply = request == velmora::GetAppPathRequest ? m_folder.toUtf8() : QByteArray();
        client->write(reply + '\n');
    }
    if (client->bytesAvailable() > kLongestRequest)
        client->abort();
}
