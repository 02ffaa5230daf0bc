#pragma once
// How server passwords are kept in the settings file.
//
// A password is stored protected: sealed with libsodium's secretbox under a
// random key that belongs to this user, kept in a file of mode 0600 beside
// the settings file (made on first use). The stored text is
// "sb1:" + base64(nonce + sealed bytes), so it is told apart from the older
// forms at a glance.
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

#include <QString>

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
    // `keyFile` holds the per-user key; `scrambleKey` is PasswordKey.
    PasswordProtector(const QString &keyFile, const QString &scrambleKey);

    // The key file that belongs to a settings file.
    static QString keyFileFor(const QString &settingsFile);

    // The stored form. Empty for an empty password; empty too when the key
    // cannot be made (then nothing is stored rather than the clear text),
    // with `ok` false.
    QString protect(const QString &password, bool *ok = nullptr) const;
    // The password of any stored form; a protected value that cannot be
    // opened (another user's key, damaged text) gives "" with `ok` false.
    QString unprotect(const QString &stored, bool *ok = nullptr) const;

    static bool isProtectedForm(const QString &stored);
    // The older forms, kept public for tests and for the migration note.
    QString unscramble(const QString &stored) const;
    QString scramble(const QString &password) const;

private:
    QByteArray loadOrCreateKey() const;

    QString m_keyFile;
    QString m_scrambleKey;
};

// `mode` "ENC" gives the stored form of a password, "DEC" the password of a
// stored value; other modes return the text unchanged. Uses the shared
// settings store's key file and PasswordKey.
QString CodePassword(const QString &text, const QString &mode);

}  // namespace velmora
