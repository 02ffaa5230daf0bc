#pragma once
// What a server shows to prove who it is (an SFTP host key or a TLS
// certificate) and how that is written for people: "SHA256:" followed by
// the unpadded base64 of the SHA-256 hash of the key or certificate, the
// form OpenSSH prints.

#include <QByteArray>
#include <QString>

namespace velmora {

struct ServerIdentity {
    enum class Kind { None, HostKey, Certificate };
    Kind IdentityKind = Kind::None;
    QString Fingerprint;
    // The server showed another key or certificate than the one trusted
    // for it before.
    bool Changed = false;
    // A host key as the known-hosts file stores it: its type
    // ("ssh-ed25519" ...) and its bytes.
    QString KeyType;
    QByteArray Key;

    bool isEmpty() const { return IdentityKind == Kind::None; }
};

QString Sha256Fingerprint(const QByteArray &bytes);
// A fingerprint as the user typed or pasted it, in the form above: accepts
// "SHA256:" + base64 (with or without the padding, the prefix in any case,
// or no prefix) and 64 hex digits with or without colons (what OpenSSL
// prints). Empty when the text is neither.
QString NormalizeFingerprint(const QString &typed);

}  // namespace velmora
