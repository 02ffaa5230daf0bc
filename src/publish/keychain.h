#pragma once
// Server passwords in the desktop's keychain (the Secret Service of GNOME
// and KDE), one entry per server. The keychain library names an entry by
// its service, so the service is "Quomar Velmora: <server>" (what the
// keychain's own window lists) and the key the server's name. The keychain library's plain-text fallback is
// never used: where no keychain can take a password, the caller seals it in
// the key file instead.
//
// The keychain answers asynchronously; each call here waits for its answer
// in a local event loop (the windows keep painting meanwhile), at most
// TimeoutSeconds. A keychain that let one call time out is taken as not
// answering for the rest of the run, so a stuck service costs one wait, not
// one per server.
//
// VELMORA_KEYCHAIN=0 in the environment turns the keychain off: passwords
// are sealed in the key file without a word. The tests set it, so that no
// test ever writes into the keychain of whoever runs them.

#include <QString>

namespace velmora {

struct KeychainAnswer {
    enum Status {
        Done,         // written, read or removed
        NotFound,     // no entry for that server
        Unavailable,  // no keychain running, or it is locked and cannot ask
        Failed,       // the keychain answered with another error
    };
    Status State = Failed;
    QString Password;  // what read() found
    QString Problem;   // why it did not work, in words for the user
};

class Keychain
{
public:
    // The time a keychain may take over one answer; it may be showing its
    // unlock question meanwhile.
    static constexpr int TimeoutSeconds = 45;

    // False when VELMORA_KEYCHAIN is "0".
    static bool enabled();
    // What a user finds in the keychain: "Quomar Velmora".
    static QString serviceName();
    // "Quomar Velmora: <server>".
    static QString entryLabel(const QString &serverName);

    static KeychainAnswer write(const QString &serverName, const QString &password);
    static KeychainAnswer read(const QString &serverName);
    static KeychainAnswer remove(const QString &serverName);
    // Whether the keychain takes passwords now: an entry of its own is
    // written and removed. Done when it does. A locked keychain may ask
    // its user to unlock it, and one that is not running may be started.
    static KeychainAnswer probe();
    // Whether a Secret Service already runs on the session bus; nothing is
    // started and nothing asked to find out.
    static bool running();
};

}  // namespace velmora
