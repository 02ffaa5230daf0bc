// The web address the server wizard works out for a site.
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
        QTest::addColumn<QString>("expected");
        QTest::newRow("common") << "" << "" << "http://ftp.isp.example/~jo/";
        QTest::newRow("login in any case, every time")
            << "Members" << "http://%LOGIN%.example/~%login%/%Login%" << "http://jo.example/~jo/jo";
        QTest::newRow("no places") << "Office" << "http://www.example.com/" << "http://www.example.com/";
        QTest::newRow("free host")
            << "geocities" << "http://geo.example/%NEIGHBOURHOOD%/%geonumber%/" << "http://geo.example/SoHo/Studios/2564/";
        QTest::newRow("free host leaves the login")
            << "GeoCities" << "http://geo.example/%login%/%GeoNumber%" << "http://geo.example/%login%/2564";
    }
    void buildURL()
    {
        QFETCH(QString, presetName);
        QFETCH(QString, templateURL);
        QFETCH(QString, expected);
        ISPDetails preset;
        preset.Name = presetName;
        preset.URL = templateURL;
        const ISPDetails *chosen = presetName.isEmpty() ? nullptr : &preset;
        QCOMPARE(BuildURL(chosen, "ftp.isp.example", "jo", "SoHo/Studios", "2564"), expected);
    }
};

QTEST_GUILESS_MAIN(TestServerWizardRules)
#include "tst_serverwizardrules.moc"
