#pragma once
// The SFTP host keys the user trusts, in a known-hosts file beside the
// settings file, in OpenSSH's form: one line per key, "NAME TYPE BASE64",
// NAME being the host for port 22 and "[host]:port" for any other port.
// The SFTP session has libssh check the server's key against it, the Git
// session looks it up here (LookUpHostKey); only the user's
// decision ("server trust", the trust dialog) adds or replaces a line.

#include <QByteArray>
#include <QString>

namespace velmora {

struct ServerAddress;

// The known-hosts file that belongs to a settings file.
QString KnownHostsFileFor(const QString &settingsFile);
// How the file names the server at `address`.
QString KnownHostsName(const ServerAddress &address);

// How a host key the server showed stands in the file: trusted for `name`,
// not known (no line for `name`), or another than the one trusted (a line
// for `name` with another key, or only keys of other kinds: both may be
// someone else).
enum class HostKeyStanding { Trusted, Unknown, Changed };
HostKeyStanding LookUpHostKey(const QString &file, const QString &name, const QString &keyType,
                              const QByteArray &key);

// Makes `keyType` `key` the one trusted key for `name`: every earlier line
// for that name goes, other lines stay as they are. The file is replaced in
// one step and kept private to the user. False, with `error`, when it
// cannot be written.
bool TrustHostKey(const QString &file, const QString &name, const QString &keyType, const QByteArray &key,
                  QString *error = nullptr);

}  // namespace velmora
