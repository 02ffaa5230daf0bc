#pragma once
// What a backup holds, entry by entry:
//   velmora-backup.json  what the archive is: format, version, when it was
//                        made, whether the passwords are in it;
//   home/...             every file of the home folder (pages, templates,
//                        pictures, styles, server presets, help);
//   servers.json         the server list without passwords, each server's
//                        trusted certificate included, and the last server;
//   knownhosts           the SSH host keys the user trusted;
//   passwords.sealed     only with a passphrase: the passwords, sealed with
//                        it (see passphraseseal.h).

#include "publish/serverrecords.h"

#include <QByteArray>
#include <QString>

namespace velmora {

class SettingsStore;

namespace BackupEntries {
inline const QString Manifest = QStringLiteral("velmora-backup.json");
inline const QString HomePrefix = QStringLiteral("home/");
inline const QString Servers = QStringLiteral("servers.json");
inline const QString KnownHosts = QStringLiteral("knownhosts");
inline const QString Passwords = QStringLiteral("passwords.sealed");
inline const QString Format = QStringLiteral("quomar-velmora-backup");
inline constexpr int Version = 1;
}  // namespace BackupEntries

// Where the things a backup holds live on this computer.
struct BackupPlaces {
    QString Home;             // the home folder
    SettingsStore *Settings;  // the server list
    QString KnownHostsFile;   // the trusted SSH host keys
};

// The server list as servers.json holds it: every field but the password,
// and whether the server had one.
QByteArray ServersToJson(const ServerList &servers, const QString &lastServer);
// The servers of servers.json, each with `HadPassword` in `hadPassword`.
// False when the text is not such a list.
bool ServersFromJson(const QByteArray &json, ServerList &servers, QString &lastServer,
                     QList<bool> &hadPassword);

}  // namespace velmora
