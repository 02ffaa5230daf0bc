// Where a site and its uploaded page are seen on the web: the address the
// user gave the server, or one made from the server's host alone, never
// from the scheme or port files are sent with.
#include "publish/sendstage.h"
#include "publish/siteaddress.h"

#include <QTest>

using namespace velmora;

class TestSiteAddress : public QObject
{
    Q_OBJECT

private slots:
    void pageAddressOfAServer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the user's own address") << "ftpes://127.0.0.1:2990"
                                                << "u"
                                                << "http://www.club.example/~me"
                                                << "http://www.club.example/~me/MyPage.html";
        QTest::newRow("none, FTP with TLS") << "ftpes://127.0.0.1:2990"
                                            << "u"
                                            << ""
                                            << "http://127.0.0.1/~u/MyPage.html";
        QTest::newRow("none, plain FTP on its port") << "127.0.0.1:2121"
                                                     << "u"
                                                     << ""
                                                     << "http://127.0.0.1/~u/MyPage.html";
        QTest::newRow("none, anonymous") << "ftp.example.com"
                                         << ""
                                         << ""
                                         << "http://ftp.example.com/MyPage.html";
        QTest::newRow("none, a folder") << "file:///srv/www"
                                        << ""
                                        << ""
                                        << "file:///srv/www/site/MyPage.html";
        // The address lists saved before hold for such servers is made anew.
        QTest::newRow("scheme and port in a stored address") << "ftpes://127.0.0.1:2990"
                                                             << "u"
                                                             << "http://ftpes://127.0.0.1:2990/~u/"
                                                             << "http://127.0.0.1/~u/MyPage.html";
        QTest::newRow("port in a stored address") << "10.0.0.1:2121"
                                                  << "u"
                                                  << "http://10.0.0.1:2121/~u/"
                                                  << "http://10.0.0.1/~u/MyPage.html";
        QTest::newRow("no address, no site") << ""
                                             << "u"
                                             << ""
                                             << "";
        // Where a Git host shows a branch is the user's to say.
        QTest::newRow("none, a Git host's pages") << "git+ssh://git.example.org/me/site.git"
                                                  << "git"
                                                  << ""
                                                  << "";
        QTest::newRow("a Git host's pages with the user's address")
            << "git+https://git.example.org/me/site.git"
            << "me"
            << "https://me.pages.example.org/site"
            << "https://me.pages.example.org/site/MyPage.html";
    }
    void pageAddressOfAServer()
    {
        QFETCH(QString, address);
        QFETCH(QString, login);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        tWWWServerType1 server;
        server.Name = "Site";
        server.Address = address;
        server.Directory = "site";
        server.UserName = login;
        server.URL = url;
        QCOMPARE(UploadedPageAddress(SiteAddress(server), "/home/me/save/My Page.qmp"), expected);
        // Only a Git host's pages without an address of the user's say why.
        QCOMPARE(MissingSiteAddressText(server).isEmpty(), !address.startsWith("git+") || !url.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSiteAddress)
#include "tst_siteaddress.moc"
