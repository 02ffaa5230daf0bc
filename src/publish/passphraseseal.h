#pragma once
// Seals a backup's passwords with a passphrase the user gives for the
// backup: a key is drawn from the passphrase with libsodium's password
// hashing (Argon2id, a random 16-byte salt, 3 passes over 256 MiB) and the
// bytes are sealed with that key by secretbox (XSalsa20-Poly1305, a random
// nonce). The sealed text is JSON naming the method, its parameters, the
// salt, the nonce and the sealed bytes, so a later version may choose other
// parameters and still open what this one sealed.

#include <QByteArray>
#include <QString>

namespace velmora {

class PassphraseSeal
{
public:
    // The sealed text; empty, with the reason in `error`, when it fails.
    static QByteArray seal(const QByteArray &plain, const QString &passphrase, QString *error);
    // False, with the reason in `error`, when the passphrase is wrong or the
    // text is not a sealed one.
    static bool open(const QByteArray &sealed, const QString &passphrase, QByteArray &plain, QString *error);
};

}  // namespace velmora
