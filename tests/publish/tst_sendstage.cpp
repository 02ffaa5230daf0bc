// The send stage's rules without the screen: the server the box starts on,
// the file list, the upload a click starts, the web's magnifier cycle, the
// partners' addresses and the address of the uploaded page.
#include "base/artwork.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "html/pagegenerator.h"
#include "publish/sendstage.h"
#include "publish/serverstore.h"
#include "support/testsupport.h"

#include <QRect>
#include <QtTest>

using namespace velmora;

namespace {

ResourceDetail resource(const QString &reference, const QString &localPath)
{
    ResourceDetail detail;
    detail.Reference = reference;
    detail.LocalPath = localPath;
    return detail;
}

}  // namespace

class TestSendStage : public QObject
{
    Q_OBJECT

private slots:
    void serverBoxSelection_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("lastServer");
        QTest::addColumn<int>("selected");
        const QStringList two{"My Web Server", "Club Site"};
        QTest::newRow("empty box") << QStringList{} << "Club Site" << -1;
        QTest::newRow("nothing remembered") << two << "" << 0;
        QTest::newRow("the last one chosen") << two << "Club Site" << 1;
        QTest::newRow("a deleted server") << two << "Gone Server" << 0;
        QTest::newRow("exact text only") << two << "club site" << 0;
        QTest::newRow("the first of two alike") << QStringList{"A", "B", "B"} << "B" << 1;
    }
    void serverBoxSelection()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, lastServer);
        QFETCH(int, selected);
        QCOMPARE(ServerBoxSelection(names, lastServer), selected);
    }

    void tickedServerSelection_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("lastServer");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("nothing ticked yet: the last server alone")
            << QStringList{} << "Club" << QList<int>{1};
        QTest::newRow("nothing ticked, nothing chosen") << QStringList{} << "" << QList<int>{0};
        QTest::newRow("in list order") << QStringList{"Shop", "Home"} << "Club" << QList<int>{0, 2};
        QTest::newRow("a deleted server left out") << QStringList{"Gone", "Shop"} << "" << QList<int>{2};
        QTest::newRow("only deleted ones: the last server") << QStringList{"Gone"} << "Shop" << QList<int>{2};
    }
    void tickedServerSelection()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, lastServer);
        QFETCH(QList<int>, selected);
        QCOMPARE(TickedServerSelection({"Home", "Club", "Shop"}, ticked, lastServer), selected);
        QVERIFY(TickedServerSelection({}, ticked, lastServer).isEmpty());
    }

    // The ticked servers and the choice to send to several outlive the run,
    // and saving the server list leaves them alone.
    void tickedServersAreRemembered()
    {
        test::TempHome home;
        SettingsStore &store = SettingsStore::shared();
        OpenAppSubKey(QString(), true);
        QVERIFY(!SendsToSeveralServers(store));
        QVERIFY(TickedServers(store).isEmpty());
        SetTickedServers(store, {"Home = main; [1]", "Club"});
        SetSendsToSeveralServers(store, true);
        ServerList servers(1);
        servers[0].Name = "Home = main; [1]";
        QVERIFY(SaveServerList(store, servers).Saved);
        QCOMPARE(TickedServers(store), QStringList({"Home = main; [1]", "Club"}));
        QVERIFY(SendsToSeveralServers(store));
        SetTickedServers(store, {"Club"});
        QCOMPARE(TickedServers(store), QStringList{"Club"});
        QVERIFY(SendsToSeveralServers(store));
    }

    // The pictures as the page writes them, then the page under its name,
    // blanks and all; a page without a name lists no page.
    void filesToUpload()
    {
        const QList<ResourceDetail> found{resource("graphics/sun.gif", "/h/HTMLFiles/graphics/sun.gif"),
                                          resource("graphics/cat.jpg", "/h/HTMLFiles/graphics/cat.jpg"),
                                          resource("backgrnd/waves.jpg", "/h/HTMLFiles/backgrnd/waves.jpg")};
        QCOMPARE(FilesToUpload(found, "/h/save/My Page.qmp"),
                 (QStringList{"graphics/sun.gif", "graphics/cat.jpg", "backgrnd/waves.jpg", "My Page.html"}));
        QCOMPARE(FilesToUpload(found, ""),
                 (QStringList{"graphics/sun.gif", "graphics/cat.jpg", "backgrnd/waves.jpg"}));
        QCOMPARE(FilesToUpload({}, "/h/save/index.qmp"), QStringList{"index.html"});
    }

    // The click uploads the page file of the document with the server's own
    // preset, or the preset of a server made without one.
    void pageUploadJob()
    {
        tWWWServerType1 server;
        server.Name = "Club";
        server.Address = "ftp.club.example";
        server.ISP = "Tripod";
        ISPDetails tripod;
        tripod.Name = "Tripod";
        tripod.CreateDir = false;
        const QList<ResourceDetail> found{resource("graphics/sun.gif", "/h/HTMLFiles/graphics/sun.gif")};

        UploadJob job = PageUploadJob(server, {tripod}, "/h/save/My Page.qmp", "/h/HTMLFiles", found);
        QCOMPARE(job.Server, server);
        QCOMPARE(job.Preset, tripod);
        QCOMPARE(job.HTMLFolder, QStringLiteral("/h/HTMLFiles"));
        QCOMPARE(job.PageFile, QStringLiteral("/h/HTMLFiles/My Page.html"));
        QCOMPARE(job.Resources.size(), 1);
        QCOMPARE(job.Resources.at(0).Reference, QStringLiteral("graphics/sun.gif"));
        QCOMPARE(job.Resources.at(0).LocalPath, QStringLiteral("/h/HTMLFiles/graphics/sun.gif"));

        server.ISP.clear();
        job = PageUploadJob(server, {tripod}, "/h/save/My Page.qmp", "/h/HTMLFiles", found);
        QVERIFY(job.Preset.CreateDir);
        QVERIFY(!job.Preset.Login);
        QVERIFY(job.Preset.Name.isEmpty());
    }

    void uploadedPageAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("address");
        QTest::newRow("blanks removed") << "http://www.club.example/~me"
                                        << "/h/save/My Page.qmp"
                                        << "http://www.club.example/~me/MyPage.html";
        QTest::newRow("address ending in a slash") << "http://www.club.example/"
                                                   << "/h/save/index.qmp"
                                                   << "http://www.club.example/index.html";
        QTest::newRow("blanks in the address too") << "http://www.club.example/my site/"
                                                   << "/h/save/a b.qmp"
                                                   << "http://www.club.example/mysite/ab.html";
        QTest::newRow("typed without http") << "www.club.example/~me"
                                            << "/h/save/Index.qmp"
                                            << "http://www.club.example/~me/Index.html";
        QTest::newRow("https kept") << "https://club.example"
                                    << "/h/save/Index.qmp"
                                    << "https://club.example/Index.html";
    }
    void uploadedPageAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, document);
        QFETCH(QString, address);
        QCOMPARE(UploadedPageAddress(url, document), address);
    }

    // The cases of the web's turns: from the empty magnifier, from the last
    // partner, before and after a page was uploaded.
    void magnifierCycle_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("uploaded");
        QTest::addColumn<int>("shown");
        QTest::newRow("right from empty") << 0 << false << 0;
        QTest::newRow("left from empty before an upload") << -2 << false << 6;
        QTest::newRow("left from empty after an upload") << -2 << true << 7;
        QTest::newRow("right from LookSmart before an upload") << 7 << false << 0;
        QTest::newRow("right from LookSmart after an upload") << 7 << true << 7;
        QTest::newRow("right from your page") << 8 << true << 0;
        QTest::newRow("left from the maker after an upload") << -1 << true << 7;
        QTest::newRow("a partner stays") << 3 << true << 3;
    }
    void magnifierCycle()
    {
        QFETCH(int, index);
        QFETCH(bool, uploaded);
        QFETCH(int, shown);
        QCOMPARE(MagnifierInCycle(index, uploaded), shown);
    }

    void magnifierCaptions()
    {
        // Two blanks before the partner's name, as the texts are joined.
        QCOMPARE(MagnifierCaption(0), QStringLiteral("Click the logo to visit  Tarvish Software"));
        QCOMPARE(MagnifierCaption(4), QStringLiteral("Click the logo to visit  Sun Microsystems"));
        QCOMPARE(MagnifierCaption(6), QStringLiteral("Click the logo to visit  LookSmart"));
        QCOMPARE(MagnifierCaption(YourPageIndex), LoadStr(5078));
        QCOMPARE(Partners().size(), PartnerCount);
    }

    void partnerAddresses()
    {
        test::TempHome home;
        OpenAppSubKey(QString(), true);
        QCOMPARE(PartnerAddress(0), HomePageAddress());
        QCOMPARE(PartnerAddress(2), Partners().at(2).defaultAddress);
        WriteSetting("General", Partners().at(2).addressSetting, "https://tucows.example.org/");
        QCOMPARE(PartnerAddress(2), QStringLiteral("https://tucows.example.org/"));
        WriteSetting("General", Partners().at(2).addressSetting, "");
        QCOMPARE(PartnerAddress(2), Partners().at(2).defaultAddress);
        QVERIFY(PartnerAddress(7).isEmpty());
    }

    // Every frame of the flying page and of the turning web is a picture of
    // the program and lands inside the web picture.
    void framesLandOnTheWeb()
    {
        const QRect web(QPoint(0, 0), ResourceBitmap("Web_Back").size());
        QCOMPARE(UploadFrames().size(), 9);
        for (const UploadFrame &frame : UploadFrames()) {
            const QRect drawn(frame.panelPos - WebBackOrigin, ResourceBitmap(frame.bitmap).size());
            QVERIFY2(web.contains(drawn), qPrintable(frame.bitmap));
        }
        QCOMPARE(WebTurnFrames(false).first(), QStringLiteral("Web_Rotate1"));
        QCOMPARE(WebTurnFrames(true).first(), QStringLiteral("Web_Rotate4"));
        for (const QString &frame : WebTurnFrames(false))
            QVERIFY2(web.contains(QRect(WebTurnOrigin, ResourceBitmap(frame).size())), qPrintable(frame));
    }
};

QTEST_MAIN(TestSendStage)
#include "tst_sendstage.moc"
