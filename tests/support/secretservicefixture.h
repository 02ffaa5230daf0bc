#pragma once
// A desktop keychain of the test's own: a private D-Bus session bus
// (dbus-daemon) with gnome-keyring-daemon serving the Secret Service on it,
// its login keyring in a temporary folder, unlocked with a password fed on
// its standard input. Both processes are ended when the fixture goes.
//
// start() points this process at the private bus (DBUS_SESSION_BUS_ADDRESS)
// and turns the keychain on (VELMORA_KEYCHAIN=1); the companion programs a
// test runs inherit both. A process talks to one session bus for its whole
// life, so a test program starts at most one fixture.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

class SecretServiceFixture
{
public:
    SecretServiceFixture() = default;
    ~SecretServiceFixture();

    // False, with errorString() (a reason to skip), when the bus or the
    // keyring cannot be started within a few seconds.
    bool start();
    // Locks the login keyring: with no display to ask on, it stays locked.
    bool lock();

    QString busAddress() const { return m_address; }
    QString errorString() const { return m_error; }

    // A session bus address where no bus listens.
    static QString absentBus();

private:
    bool call(const QStringList &dbusSendArguments, QByteArray *reply = nullptr);

    QTemporaryDir m_root;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_error;
};

}  // namespace velmora::test
