#include "publish/passwordprotection.h"

#include "shell/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

const QLatin1String ProtectedPrefix("sb1:");

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A lone scrambled character: 0..255 written without leading zeros.
bool isLoneCode(const QString &text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    if (text.size() > 1 && text.at(0) == u'0')
        return false;
    return text.toInt() <= 255;
}

}  // namespace

QString PasswordKey(const SettingsStore &store)
{
    const QString key = store.hasValue(QStringLiteral("General"), QStringLiteral("PasswordKey"))
                            ? store.value(QStringLiteral("General"), QStringLiteral("PasswordKey"))
                            : QString();
    return key.isEmpty() ? QString::fromLatin1(DefaultPasswordKey) : key;
}

PasswordProtector::PasswordProtector(const QString &keyFile, const QString &scrambleKey)
    : m_keyFile(keyFile),
      m_scrambleKey(scrambleKey.isEmpty() ? QString::fromLatin1(DefaultPasswordKey) : scrambleKey)
{
}

QString PasswordProtector::keyFileFor(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".key");
}

QByteArray PasswordProtector::loadOrCreateKey() const
{
    if (!sodiumReady() || m_keyFile.isEmpty())
        return {};
    QFile file(m_keyFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
        // A damaged key opens nothing; a fresh one at least protects what
        // is stored from now on.
        file.close();
        QFile::remove(m_keyFile);
    }
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    // Made with its final mode and only if nobody made it meanwhile.
    const QByteArray path = QFile::encodeName(m_keyFile);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        QFile other(m_keyFile);
        if (other.open(QIODevice::ReadOnly)) {
            const QByteArray theirs = other.read(crypto_secretbox_KEYBYTES + 1);
            if (theirs.size() == crypto_secretbox_KEYBYTES)
                return theirs;
        }
        return {};
    }
    const bool written = ::write(fd, key.constData(), key.size()) == key.size();
    ::close(fd);
    if (!written) {
        QFile::remove(m_keyFile);
        return {};
    }
    return key;
}

bool PasswordProtector::isProtectedForm(const QString &stored)
{
    return stored.startsWith(ProtectedPrefix);
}

QString PasswordProtector::protect(const QString &password, bool *ok) const
{
    if (ok)
        *ok = true;
    if (password.isEmpty())
        return {};
    QByteArray key = loadOrCreateKey();
    if (key.isEmpty()) {
        if (ok)
            *ok = false;
        return {};
    }
    const QByteArray plain = password.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          plain.size(), nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), key.size());
    return ProtectedPrefix + QString::fromLatin1(box.toBase64());
}

QString PasswordProtector::unprotect(const QString &stored, bool *ok) const
{
    if (ok)
        *ok = true;
    if (!isProtectedForm(stored)) {
        if (stored.contains(u',') || isLoneCode(stored))
            return unscramble(stored);
        return stored;
    }
    const QByteArray box = QByteArray::fromBase64(stored.mid(ProtectedPrefix.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray key = box.size() >= overhead ? loadOrCreateKey() : QByteArray();
    if (key.isEmpty()) {
        if (ok)
            *ok = false;
        return {};
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray plain(box.size() - overhead, Qt::Uninitialized);
    const int opened = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
        box.size() - crypto_secretbox_NONCEBYTES, nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), key.size());
    if (opened != 0) {
        if (ok)
            *ok = false;
        return {};
    }
    const QString password = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), plain.size());
    return password;
}

QString PasswordProtector::unscramble(const QString &stored) const
{
    QString password;
    const QStringList pieces = stored.split(u',');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A piece that is not a number reads as 0. Blanks around a piece
        // come from the settings layer reading a comma list back.
        bool isNumber = false;
        const int code = pieces.at(i).trimmed().toInt(&isNumber);
        const int byte = (isNumber ? code : 0) & 0xFF;
        const int keyChar = m_scrambleKey.at(i % m_scrambleKey.size()).unicode() & 0xFF;
        password += QChar(byte ^ keyChar);
    }
    return password;
}

QString PasswordProtector::scramble(const QString &password) const
{
    QStringList codes;
    for (qsizetype i = 0; i < password.size(); ++i) {
        const int keyChar = m_scrambleKey.at(i % m_scrambleKey.size()).unicode() & 0xFF;
        codes << QString::number((password.at(i).unicode() & 0xFF) ^ keyChar);
    }
    return codes.join(u',');
}

QString CodePassword(const QString &text, const QString &mode)
{
    const SettingsStore &store = SettingsStore::shared();
    const PasswordProtector protector(PasswordProtector::keyFileFor(store.filePath()),
                                      PasswordKey(store));
    if (mode == QLatin1String("ENC"))
        return protector.protect(text);
    if (mode == QLatin1String("DEC"))
        return protector.unprotect(text);
    return text;
}

}  // namespace velmora
