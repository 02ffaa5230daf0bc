#pragma once
// The stand-in editor's end of the link: a local socket, open to this user
// only, that answers each "GetAppPath" line with the editor's folder.

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

class AppPathServer : public QObject
{
    Q_OBJECT

public:
    explicit AppPathServer(const QString &folder, QObject *parent = nullptr);

    // Listens at `path`. False, with `error` set, when another editor
    // already answers there or the socket cannot be made.
    bool listen(const QString &path, QString *error);

private:
    void accept();
    void answer(QLocalSocket *client);

    QLocalServer m_server;
    QString m_folder;
};
