/*
 * Seals server passwords with a per-user secretbox key kept in a file, and reads the older
 * scrambled and plain forms. readKey loads and classifies the key file once, caching the state in
 * mutable members, so const methods can share the result. makeKeyUsable, reached only from
 * protect(), repairs a missing or damaged key through moveDamagedKeyAside and createKey.
 * unprotect() only ever calls readKey and never changes the file. The file helpers use POSIX calls
 * that retry on EINTR. CodePassword builds a fresh protector from the shared settings store on
 * each call.
 */
#include "publish/passwordprotection.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

const QLatin1String ProtectedPrefix("sb1:");

enum Text {
    TextKeyNotAFile = 10150,
};

bool sodiumReady()
{
    // A function-local static makes sodium_init run once per process; later calls reuse the
    // result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A lone scrambled character: 0..255 written without leading zeros.
bool isLoneCode(const QString &text)
{
    // "65" passes, while "065", "256", "6a" and "" do not. The > 127 test rejects non-ASCII digits
    // that isDigit accepts.
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    if (text.size() > 1 && text.at(0) == u'0')
        return false;
    return text.toInt() <= 255;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads up to `size` bytes; -1 on a read error.
qsizetype readAll(int fd, char *into, qsizetype size)
{
    // The loop is needed because read may return fewer bytes than asked for; it stops at end of
    // file. A file longer than `size` still yields only `size` bytes.
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

bool writeAll(int fd, const char *from, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, from, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as a failure, so the loop cannot spin without making
        // progress.
        if (n <= 0)
            return false;
        from += n;
        size -= n;
    }
    return true;
}

// Makes a rename or link inside `folder` survive a power cut.
void syncFolder(const QString &folder)
{
    // This is best effort: a folder that cannot be opened is left unsynced without an error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

QString PasswordKey(const SettingsStore &store)
{
    const QString key = store.hasValue(QStringLiteral("General"), QStringLiteral("PasswordKey"))
                            ? store.value(QStringLiteral("General"), QStringLiteral("PasswordKey"))
                            : QString();
    return key.isEmpty() ? QString::fromLatin1(DefaultPasswordKey) : key;
}

// An empty scramble key is replaced by the default, so scramble and unscramble never take a modulo
// by zero length.
PasswordProtector::PasswordProtector(const QString &keyFile, const QString &scrambleKey)
    : m_keyFile(keyFile)
    , m_scrambleKey(scrambleKey.isEmpty() ? QString::fromLatin1(DefaultPasswordKey) : scrambleKey)
{ }

PasswordProtector::~PasswordProtector()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), m_key.size());
}

QString PasswordProtector::keyFileFor(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    // For "a/b.conf.ini" this gives "a/b.conf.key", since completeBaseName drops only the last
    // suffix.
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".key");
}

void PasswordProtector::readKey() const
{
    // Only the first call reads the file; createKey sets the state back to Unread to force a new
    // read.
    if (m_keyState != KeyState::Unread)
        return;
    if (!sodiumReady()) {
        m_keyState = KeyState::Unavailable;
        m_keyProblem = LoadStr(9208);
        return;
    }
    // Without O_NONBLOCK a pipe at the key's path would stop the open until
    // something writes into it; it is refused below like any other file
    // that is not a plain file.
    const int fd = ::open(QFile::encodeName(m_keyFile).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        // A missing file (ENOENT) becomes Missing, which protect() may repair. Any other error
        // becomes Unreadable and is left alone.
        m_keyState = error == ENOENT ? KeyState::Missing : KeyState::Unreadable;
        m_keyProblem = error == ENOENT ? LoadStr(9202).arg(shown(m_keyFile))
                                       : LoadStr(9205).arg(shown(m_keyFile), systemError(error));
        return;
    }
    struct stat info { };
    // The buffer is one byte longer than a key, so an over-long file reads KEYBYTES + 1 bytes and
    // is caught as Damaged below.
    QByteArray key(crypto_secretbox_KEYBYTES + 1, Qt::Uninitialized);
    qsizetype size = -1;
    int error = 0;
    bool plainFile = true;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        plainFile = false;
    } else if ((info.st_mode & 077) == 0) {
        size = readAll(fd, key.data(), key.size());
        error = errno;
    }
    ::close(fd);
    // When fstat fails, `info` stays zeroed: plainFile stays true, no mode bits are set and size
    // stays -1, so the result is Unreadable with fstat's errno.
    if (!plainFile) {
        m_keyState = KeyState::Unreadable;
        m_keyProblem = LoadStr(TextKeyNotAFile).arg(shown(m_keyFile));
    } else if ((info.st_mode & 077) != 0) {
        m_keyState = KeyState::Exposed;
        m_keyProblem = LoadStr(9204).arg(shown(m_keyFile));
    } else if (size < 0) {
        m_keyState = KeyState::Unreadable;
        m_keyProblem = LoadStr(9205).arg(shown(m_keyFile), systemError(error));
    } else if (size != crypto_secretbox_KEYBYTES) {
        m_keyState = KeyState::Damaged;
        m_keyProblem = LoadStr(9203).arg(shown(m_keyFile));
    } else {
        key.truncate(crypto_secretbox_KEYBYTES);
        m_key = key;
        m_keyState = KeyState::Usable;
    }
    sodium_memzero(key.data(), key.size());
}

bool PasswordProtector::makeKeyUsable() const
{
    readKey();
    // Exposed, Unreadable and Unavailable are never repaired; their reason becomes the failure
    // shown to the user.
    switch (m_keyState) {
    case KeyState::Usable:
        return true;
    case KeyState::Damaged:
        // The damaged file is moved first, because otherwise createKey's link would find the name
        // taken.
        return moveDamagedKeyAside() && createKey();
    case KeyState::Missing:
        return createKey();
    default:
        m_problem = m_keyProblem;
        return false;
    }
}

bool PasswordProtector::moveDamagedKeyAside() const
{
    // Kept, never deleted: the user may still find the right key for it.
    const QString base = m_keyFile + QStringLiteral(".damaged");
    QString aside = base;
    // The names tried are ".damaged", then ".damaged2", ".damaged3" and so on, up to
    // ".damaged999".
    for (int n = 2; QFileInfo::exists(aside) && n < 1000; ++n)
        aside = base + QString::number(n);
    QFile damaged(m_keyFile);
    if (!damaged.rename(aside)) {
        m_problem = LoadStr(9211).arg(shown(m_keyFile), damaged.errorString());
        return false;
    }
    m_notices << LoadStr(9209).arg(shown(m_keyFile), shown(aside));
    return true;
}

bool PasswordProtector::createKey() const
{
    const QString folder = QFileInfo(m_keyFile).absolutePath();
    QDir().mkpath(folder);
    // Written whole under a temporary name (mode 0600), flushed, then linked
    // into place: the key file never exists half written, and one that
    // another run made meanwhile is never replaced.
    QByteArray temporary = QFile::encodeName(m_keyFile + QStringLiteral(".XXXXXX"));
    // mkostemp replaces the XXXXXX with a unique name and creates the file with mode 0600.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        m_problem = LoadStr(9210).arg(shown(m_keyFile), systemError(errno));
        return false;
    }
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    int error = 0;
    // errno is cleared so that a failure writeAll reports without setting errno is recorded as EIO
    // rather than as a stale value.
    errno = 0;
    if (!writeAll(fd, key.constData(), key.size()) || ::fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    ::close(fd);
    // link, unlike rename, fails with EEXIST when the key file already exists, so an existing key
    // is never overwritten. The temporary name is unlinked on every path.
    if (error == 0 && ::link(temporary.constData(), QFile::encodeName(m_keyFile).constData()) != 0)
        error = errno;
    ::unlink(temporary.constData());
    if (error == EEXIST) {
        // Another run made the key first: use theirs.
        sodium_memzero(key.data(), key.size());
        m_keyState = KeyState::Unread;
        // With the state set back to Unread, this reads the key the other run wrote.
        return makeKeyUsable();
    }
    if (error != 0) {
        sodium_memzero(key.data(), key.size());
        m_problem = LoadStr(9210).arg(shown(m_keyFile), systemError(error));
        return false;
    }
    syncFolder(folder);
    m_key = key;
    m_keyState = KeyState::Usable;
    return true;
}

bool PasswordProtector::isProtectedForm(const QString &stored)
{
    return stored.startsWith(ProtectedPrefix);
}

QString PasswordProtector::protect(const QString &password, bool *ok) const
{
    if (ok)
        *ok = true;
    // An empty password stores as empty with ok true; no key file is read or made for it.
    if (password.isEmpty())
        return {};
    if (!makeKeyUsable()) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray plain = password.toUtf8();
    // The layout is nonce (24 bytes), MAC (16 bytes), then ciphertext. An 8-byte password gives 48
    // bytes, which is 64 base64 characters after "sb1:".
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), plain.size(), nonce,
                          reinterpret_cast<const unsigned char *>(m_key.constData()));
    sodium_memzero(plain.data(), plain.size());
    return ProtectedPrefix + QString::fromLatin1(box.toBase64());
}

QString PasswordProtector::unprotect(const QString &stored, bool *ok) const
{
    if (ok)
        *ok = true;
    // "65" or "1,2" are unscrambled, while "abc" is returned as it stands.
    if (!isProtectedForm(stored)) {
        if (stored.contains(u',') || isLoneCode(stored))
            return unscramble(stored);
        return stored;
    }
    const auto fail = [&](const QString &why) {
        m_problem = why;
        if (ok)
            *ok = false;
        return QString();
    };
    const QByteArray box = QByteArray::fromBase64(stored.mid(ProtectedPrefix.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A value too short to hold a nonce and a MAC fails before the key file is read.
    if (box.size() < overhead)
        return fail(LoadStr(9207));
    // readKey and not makeKeyUsable is used here: opening a password never creates or moves the
    // key file.
    readKey();
    if (m_keyState != KeyState::Usable)
        return fail(m_keyProblem);
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray plain(box.size() - overhead, Qt::Uninitialized);
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES,
                                                  box.size() - crypto_secretbox_NONCEBYTES, nonce,
                                                  reinterpret_cast<const unsigned char *>(m_key.constData()));
    // This fails for a wrong key file or for altered stored bytes.
    if (opened != 0)
        return fail(LoadStr(9206).arg(shown(m_keyFile)));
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
        // Only the low byte is kept: "300" gives 44.
        const int byte = (isNumber ? code : 0) & 0xFF;
        // Key characters cycle with the position; with key "ab", positions 0, 1 and 2 use 'a', 'b'
        // and 'a'.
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
        // Only the low 8 bits of each character are written, so characters above 255 do not come
        // back unchanged.
        codes << QString::number((password.at(i).unicode() & 0xFF) ^ keyChar);
    }
    return codes.join(u',');
}

QString CodePassword(const QString &text, const QString &mode)
{
    const SettingsStore &store = SettingsStore::shared();
    // A new protector is built on each call, so the key file is read again every time.
    const PasswordProtector protector(PasswordProtector::keyFileFor(store.filePath()), PasswordKey(store));
    if (mode == QLatin1String("ENC"))
        return protector.protect(text);
    if (mode == QLatin1String("DEC"))
        return protector.unprotect(text);
    // Any mode other than "ENC" or "DEC", including a lower-case one, returns the text unchanged.
    return text;
}

}  // namespace velmora
