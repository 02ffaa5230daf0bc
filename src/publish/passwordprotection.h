#pragma once
// How server passwords are kept in the settings file.
//
// A password is stored protected: sealed with libsodium's secretbox under a
// random key that belongs to this user, kept in a file of mode 0600 beside
// the settings file. The stored text is "sb1:" + base64(nonce + sealed
// bytes), so it is told apart from the older forms at a glance.
//
// The key file is only ever made or moved by protect(), the one operation
// that needs a key to exist: reading passwords never changes it. It is made
// whole (written, flushed, then linked into place) and never replaced. A key
// file that cannot serve is left as it is and explained, with what to do:
//   - missing: passwords stored with it cannot be opened (settings copied
//     from another computer, a restored backup); protect() makes a new one;
//   - damaged (not a key's length): protect() moves it aside under a name
//     that says so ("<key>.damaged") and makes a new one, with a notice;
//   - usable by other users (any group or other mode bit): refused, with
//     the chmod command that fixes it; nothing is sealed or opened with it.
//
// Reading also accepts the two older forms:
//   - the scrambled form of older server lists: decimal character codes
//     joined by ",", each character XOR-ed with PasswordKey (position i with
//     key character i mod key length). A lone number from 0 to 255 written
//     without leading zeros, with no comma, is that form for a one-character
//     password: the older writer only ever wrote this form, so a bare small
//     number is taken as a scrambled character rather than as a typed one.
//   - anything else without a comma is the password as it stands (this covers
//     the empty value).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

class SettingsStore;

// The text the scrambled form is XOR-ed with: the "PasswordKey" value of
// section "General", or DefaultPasswordKey when the setting is missing or
// empty.
inline constexpr const char DefaultPasswordKey[] = "Vq7#Lm2@xT9!rK4$pZ8";
QString PasswordKey(const SettingsStore &store);

class PasswordProtector
{
public:
    // `keyFile` holds the per-user key; `scrambleKey` is PasswordKey. The
    // key is read once, on first use, and kept for the protector's life.
    PasswordProtector(const QString &keyFile, const QString &scrambleKey);
    ~PasswordProtector();
    PasswordProtector(const PasswordProtector &) = delete;
    PasswordProtector &operator=(const PasswordProtector &) = delete;

    QString keyFile() const { return m_keyFile; }
    // The key file that belongs to a settings file.
    static QString keyFileFor(const QString &settingsFile);

    // The stored form. Empty for an empty password. When no usable key can
    // be had, empty with `ok` false (the clear text is never the fallback)
    // and problem() says why.
    QString protect(const QString &password, bool *ok = nullptr) const;
    // The password of any stored form. A protected value that cannot be
    // opened gives "" with `ok` false, and problem() says why.
    QString unprotect(const QString &stored, bool *ok = nullptr) const;
    // Why the last protect() or unprotect() failed, in words for the user.
    QString problem() const { return m_problem; }
    // What protect() did to the key file that the user should know.
    QStringList notices() const { return m_notices; }

    static bool isProtectedForm(const QString &stored);
    // The older forms, kept public for tests and for the migration note.
    QString unscramble(const QString &stored) const;
    QString scramble(const QString &password) const;

private:
    enum class KeyState { Unread, Usable, Missing, Damaged, Exposed, Unreadable, Unavailable };

    void readKey() const;
    bool makeKeyUsable() const;
    bool moveDamagedKeyAside() const;
    bool createKey() const;

    QString m_keyFile;
    QString m_scrambleKey;
    mutable KeyState m_keyState = KeyState::Unread;
    mutable QByteArray m_key;
    mutable QString m_keyProblem;  // why the key cannot serve
    mutable QString m_problem;
    mutable QStringList m_notices;
};

// `mode` "ENC" gives the stored form of a password, "DEC" the password of a
// stored value; other modes return the text unchanged. Uses the shared
// settings store's key file and PasswordKey.
QString CodePassword(const QString &text, const QString &mode);

}  // namespace velmora
