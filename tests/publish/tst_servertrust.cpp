// The user's trust in a server's key or certificate: which ones may be
// offered with a simple Yes, and where the decision is stored.
#include "base/settingsstore.h"
#include "publish/knownhosts.h"
#include "publish/serveraddress.h"
#include "publish/serverstore.h"
#include "publish/servertrust.h"
#include "support/testsupport.h"

#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds a new or changed identity whose fingerprint is the SHA-256 of the bytes "the key". Only a
// host key gets a key type and the key itself, because the known-hosts line that trusting it
// writes needs both, while a certificate is stored by its fingerprint alone.
ServerIdentity identity(ServerIdentity::Kind kind, bool changed = false)
{
    ServerIdentity shown;
    shown.IdentityKind = kind;
    shown.Fingerprint = Sha256Fingerprint("the key");
    shown.Changed = changed;
    if (kind == ServerIdentity::Kind::HostKey) {
        shown.KeyType = QStringLiteral("ssh-ed25519");
        shown.Key = "the key";
    }
    return shown;
}

tWWWServerType1 server(const QString &name, const QString &address)
{
    tWWWServerType1 s;
    s.Name = name;
    s.Address = address;
    s.Directory = QStringLiteral("www");
    return s;
}

}  // namespace

class TestServerTrust : public QObject
{
    Q_OBJECT

private slots:
    // Either kind may be offered while Changed is false. A changed key or certificate is never
    // offered, and neither is an identity left at its defaults.
    void onlyANewKeyIsOffered()
    {
        QVERIFY(MayAskToTrust(identity(ServerIdentity::Kind::HostKey)));
        QVERIFY(MayAskToTrust(identity(ServerIdentity::Kind::Certificate)));
        QVERIFY(!MayAskToTrust(identity(ServerIdentity::Kind::HostKey, true)));
        QVERIFY(!MayAskToTrust(identity(ServerIdentity::Kind::Certificate, true)));
        QVERIFY(!MayAskToTrust(ServerIdentity()));
    }

    // A host key goes to the known-hosts file and leaves the list alone; a
    // certificate is stored with its own server only.
    void theDecisionIsStoredWhereTheUploadLooks()
    {
        TempHome home;
        SettingsStore &store = SettingsStore::shared();
        // The settings live under the temporary home, so the known-hosts file that
        // KnownHostsFileFor derives from the store's path starts out absent in each run.
        QVERIFY(store.openAppSubKey(QString(), true));
        ServerList servers{server("Files", "sftp://files.example:2222"),
                           server("Shop", "ftpes://shop.example")};
        QVERIFY(SaveServerList(store, servers).Saved);

        // Index 0 is "Files", an SFTP server on port 2222.
        ServerListSaveResult result
            = TrustServerIdentity(store, servers, 0, identity(ServerIdentity::Kind::HostKey));
        QVERIFY2(result.Saved, qPrintable(result.Error));
        // The port is not left out: the host goes in brackets with ":2222", then the key type and
        // the key in Base64, one line ending in a newline.
        QCOMPARE(ReadTestFile(KnownHostsFileFor(store.filePath())),
                 "[files.example]:2222 ssh-ed25519 " + QByteArray("the key").toBase64() + '\n');
        // Trusting a host key leaves the stored server list unchanged.
        QCOMPARE(LoadServerList(store).at(0).TrustedCertificate, QString());

        result = TrustServerIdentity(store, servers, 1, identity(ServerIdentity::Kind::Certificate));
        QVERIFY2(result.Saved, qPrintable(result.Error));
        const ServerList stored = LoadServerList(store);
        QCOMPARE(stored.at(1).TrustedCertificate, Sha256Fingerprint("the key"));
        QCOMPARE(stored.at(0).TrustedCertificate, QString());
        // The caller's list equals the stored one, so TrustServerIdentity updates the list it is
        // given along with the store.
        QCOMPARE(servers, stored);
    }
};

QTEST_GUILESS_MAIN(TestServerTrust)
#include "tst_servertrust.moc"
