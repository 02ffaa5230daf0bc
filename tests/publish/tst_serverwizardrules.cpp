// The rules the server wizard applies to a server's details: the web address
// it works out for a site, and the address of a server made from a preset
// that names its provider's server or only a kind of hosting.
#include "publish/serverwizardrules.h"

#include <QTest>

using namespace velmora;

class TestServerWizardRules : public QObject
{
    Q_OBJECT

private slots:
    void buildURL_data()
    {
        QTest::addColumn<QString>("presetName");  // empty: "Common"
        QTest::addColumn<QString>("templateURL");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("common") << ""
                                << ""
                                << "ftp.isp.example"
                                << "http://ftp.isp.example/~jo/";
        // The scheme and port say how files are sent, not where the web shows them.
        QTest::newRow("common, FTP with TLS and a port") << ""
                                                         << ""
                                                         << "ftpes://127.0.0.1:2990"
                                                         << "http://127.0.0.1/~jo/";
        // Only the host is kept: a port after a plain host is dropped as well.
        QTest::newRow("common, FTP on another port") << ""
                                                     << ""
                                                     << "ftp.isp.example:2121"
                                                     << "http://ftp.isp.example/~jo/";
        // The scheme is recognised in any case, the host keeps its own case, and a trailing slash
        // adds nothing.
        QTest::newRow("common, SFTP") << ""
                                      << ""
                                      << "SFTP://Host.example:2222/"
                                      << "http://Host.example/~jo/";
        // An IPv6 host keeps its brackets once the port is dropped.
        QTest::newRow("common, IPv6") << ""
                                      << ""
                                      << "sftp://[::1]:2222"
                                      << "http://[::1]/~jo/";
        // A file URL is not turned into a web address: the upload directory "www" is appended with
        // a closing slash, and the escaped space stays as "%20".
        QTest::newRow("common, a folder") << ""
                                          << ""
                                          << "file:///media/stick/my%20site"
                                          << "file:///media/stick/my%20site/www/";
        // Placeholders match in any case, and each occurrence is replaced, not only the first.
        QTest::newRow("login in any case, every time") << "Members"
                                                       << "http://%LOGIN%.example/~%login%/%Login%"
                                                       << "ftp.isp.example"
                                                       << "http://jo.example/~jo/jo";
        // %HOST% takes the host from the typed address, without its scheme or port.
        QTest::newRow("the host of a preset") << "Shared"
                                              << "http://%HOST%/~%login%/"
                                              << "ftpes://ftp.mine.example:990"
                                              << "http://ftp.mine.example/~jo/";
        // A template with no placeholders comes back unchanged.
        QTest::newRow("no places") << "Office"
                                   << "http://www.example.com/"
                                   << "ftp.isp.example"
                                   << "http://www.example.com/";
        // The preset name is matched regardless of case ("geocities" here, "GeoCities" below).
        // %NEIGHBOURHOOD% takes the fifth argument of BuildURL and %geonumber% the sixth.
        QTest::newRow("free host") << "geocities"
                                   << "http://geo.example/%NEIGHBOURHOOD%/%geonumber%/"
                                   << "ftp.isp.example"
                                   << "http://geo.example/SoHo/Studios/2564/";
        // For this preset %login% is left in place while %GeoNumber% is still filled in.
        QTest::newRow("free host leaves the login") << "GeoCities"
                                                    << "http://geo.example/%login%/%GeoNumber%"
                                                    << "ftp.isp.example"
                                                    << "http://geo.example/%login%/2564";
    }
    // The arguments are the address, the directory "www", the login "jo", then the two values that
    // the free-host rows place in the URL.
    void buildURL()
    {
        QFETCH(QString, presetName);
        QFETCH(QString, templateURL);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        ISPDetails preset;
        preset.Name = presetName;
        preset.URL = templateURL;
        // A null preset is what the "Common" rows test.
        const ISPDetails *chosen = presetName.isEmpty() ? nullptr : &preset;
        QCOMPARE(BuildURL(chosen, address, "www", "jo", "SoHo/Studios", "2564"), expected);
    }

    // A preset that names a host is used as it stands. A preset that gives only a scheme, or
    // nothing, is combined with what the user typed.
    void addressFromPreset_data()
    {
        QTest::addColumn<QString>("presetAddress");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("namesServer");
        QTest::addColumn<QString>("expected");
        // What was typed is ignored once the preset names its own server.
        QTest::newRow("the provider's server") << "ftp.isp.example"
                                               << "mine.example" << true << "ftp.isp.example";
        QTest::newRow("the provider's server by SFTP") << "sftp://isp.example"
                                                       << "" << true << "sftp://isp.example";
        // A scheme with nothing after "//" does not name a server, so the typed host is put after
        // it.
        QTest::newRow("a kind of hosting, FTP with TLS")
            << "ftpes://"
            << "ftp.mine.example" << false << "ftpes://ftp.mine.example";
        QTest::newRow("a kind of hosting, SFTP")
            << "sftp://"
            << "mine.example:2222" << false << "sftp://mine.example:2222";
        QTest::newRow("a folder on this computer") << "file://"
                                                   << "/media/stick" << false << "file:///media/stick";
        // With no preset address, the typed text is used unchanged.
        QTest::newRow("no address at all") << ""
                                           << "mine.example" << false << "mine.example";
        // A typed address that brings its own scheme is not given the preset's.
        QTest::newRow("a scheme typed wins") << "ftpes://"
                                             << "sftp://mine.example" << false << "sftp://mine.example";
        // Nothing typed gives an empty address, not a bare scheme.
        QTest::newRow("nothing typed yet") << "ftpes://"
                                           << "" << false << "";
    }
    void addressFromPreset()
    {
        QFETCH(QString, presetAddress);
        QFETCH(QString, typed);
        QFETCH(bool, namesServer);
        QFETCH(QString, expected);
        ISPDetails preset;
        preset.Name = "Provider";
        preset.Address = presetAddress;
        // Checks that PresetNamesServer and AddressFromPreset agree for each row.
        QCOMPARE(PresetNamesServer(preset), namesServer);
        QCOMPARE(AddressFromPreset(preset, typed), expected);
    }
};

QTEST_GUILESS_MAIN(TestServerWizardRules)
#include "tst_serverwizardrules.moc"
