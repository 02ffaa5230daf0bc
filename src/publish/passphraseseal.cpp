/*
 * Seals bytes under a passphrase and opens them again. seal() draws a fresh salt, derives a key
 * from the passphrase with keyFor, seals the bytes by secretbox under a fresh nonce, and writes
 * JSON holding the method, the cost parameters, the salt, the nonce and the sealed bytes in
 * base64. open() reads those fields back and checks each against the method and the bounds before
 * any key derivation runs, then derives the same key and opens the box. keyFor is shared by both
 * sides, so the same passphrase, salt, passes and memory always give the same key. Keys and the
 * passphrase's UTF-8 copy are wiped as soon as they have been used.
 */
#include "publish/passphraseseal.h"

#include "base/stringtable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <sodium.h>

namespace velmora {

namespace {

enum Text {
    TextSealFailed = 12217,
    TextWrongPassphrase = 12218,
    TextNotSealed = 12219,
};

// open() compares this name exactly: a text naming any other method is refused as not sealed.
const QString Method = QStringLiteral("argon2id13+xsalsa20poly1305");
// What a sealed text may ask for: a foreign file cannot make the program
// spend more than this.
constexpr qint64 MostMemory = qint64(1) << 30;
// open() refuses any text asking for more than MostPasses passes or more than MostMemory bytes (1
// << 30, that is 1 GiB).
constexpr qint64 MostPasses = 10;

// Derives crypto_secretbox_KEYBYTES bytes with Argon2id. It gives an empty array when
// crypto_pwhash fails, for instance when `memory` bytes cannot be had, and both callers read empty
// as failure.
QByteArray keyFor(const QString &passphrase, const QByteArray &salt, qint64 passes, qint64 memory)
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    QByteArray secret = passphrase.toUtf8();
    const int made
        = crypto_pwhash(reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()), secret.constData(),
                        size_t(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                        (unsigned long long)passes, size_t(memory), crypto_pwhash_ALG_ARGON2ID13);
    // The passphrase copy is wiped whether or not the derivation worked.
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (made != 0)
        return {};
    return key;
}

}  // namespace

QByteArray PassphraseSeal::seal(const QByteArray &plain, const QString &passphrase, QString *error)
{
    // sodium_init must succeed before randombytes_buf and the other calls can be used; a negative
    // result means the library cannot work here.
    if (sodium_init() < 0) {
        if (error)
            *error = LoadStr(TextSealFailed);
        return {};
    }
    // The cost is written into the sealed text, so open() derives with exactly these values even
    // if a later seal uses others.
    const qint64 passes = crypto_pwhash_OPSLIMIT_MODERATE;
    const qint64 memory = qint64(crypto_pwhash_MEMLIMIT_MODERATE);
    QByteArray salt(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
    // A fresh salt on each seal gives a different key each time, even for the same passphrase.
    randombytes_buf(salt.data(), size_t(salt.size()));
    QByteArray key = keyFor(passphrase, salt, passes, memory);
    if (key.isEmpty()) {
        if (error)
            *error = LoadStr(TextSealFailed);
        return {};
    }
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    // The box is the MAC followed by the ciphertext, which is as long as the plain text: a
    // 100-byte plain gives a box of crypto_secretbox_MACBYTES (16) + 100 bytes.
    QByteArray box(crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(box.data()),
                          reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(key.constData()));
    // Only the key is secret; the salt and nonce travel in the JSON in the open.
    sodium_memzero(key.data(), size_t(key.size()));
    const QJsonObject sealed{
        {QStringLiteral("method"), Method},
        {QStringLiteral("passes"), passes},
        {QStringLiteral("memory"), memory},
        {QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
        {QStringLiteral("nonce"), QString::fromLatin1(nonce.toBase64())},
        {QStringLiteral("sealed"), QString::fromLatin1(box.toBase64())},
    };
    return QJsonDocument(sealed).toJson();
}

bool PassphraseSeal::open(const QByteArray &sealed, const QString &passphrase, QByteArray &plain,
                          QString *error)
{
    const auto fail = [&](int text) {
        if (error)
            *error = LoadStr(text);
        return false;
    };
    // A text that is not a JSON object gives an empty object. Every field then reads as 0 or
    // empty, and the checks below refuse it as not sealed.
    const QJsonObject object = QJsonDocument::fromJson(sealed).object();
    const qint64 passes = object.value(QStringLiteral("passes")).toInteger();
    const qint64 memory = object.value(QStringLiteral("memory")).toInteger();
    const QByteArray salt
        = QByteArray::fromBase64(object.value(QStringLiteral("salt")).toString().toLatin1());
    const QByteArray nonce
        = QByteArray::fromBase64(object.value(QStringLiteral("nonce")).toString().toLatin1());
    const QByteArray box
        = QByteArray::fromBase64(object.value(QStringLiteral("sealed")).toString().toLatin1());
    // All of these checks run before keyFor, so a foreign text cannot make Argon2id run with a
    // cost outside the limits. For example, memory of 2 GiB or passes of 11 are refused here. A
    // box shorter than the MAC cannot hold a sealed text at all.
    if (sodium_init() < 0 || object.value(QStringLiteral("method")).toString() != Method
        || passes < qint64(crypto_pwhash_OPSLIMIT_MIN) || passes > MostPasses
        || memory < qint64(crypto_pwhash_MEMLIMIT_MIN) || memory > MostMemory
        || salt.size() != crypto_pwhash_SALTBYTES || nonce.size() != crypto_secretbox_NONCEBYTES
        || box.size() < qsizetype(crypto_secretbox_MACBYTES))
        return fail(TextNotSealed);
    QByteArray key = keyFor(passphrase, salt, passes, memory);
    // A failed derivation is reported as a sealing failure, not as a wrong passphrase, because the
    // passphrase was never tested.
    if (key.isEmpty())
        return fail(TextSealFailed);
    // A box of exactly MACBYTES bytes opens to an empty plain text.
    plain.resize(box.size() - qsizetype(crypto_secretbox_MACBYTES));
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                                  reinterpret_cast<const unsigned char *>(box.constData()),
                                                  size_t(box.size()),
                                                  reinterpret_cast<const unsigned char *>(nonce.constData()),
                                                  reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    // A MAC mismatch comes from a wrong passphrase or from altered bytes, and both are reported as
    // a wrong passphrase. `plain` is cleared so that no partly written bytes are left for the
    // caller.
    if (opened != 0) {
        plain.clear();
        return fail(TextWrongPassphrase);
    }
    return true;
}

}  // namespace velmora
