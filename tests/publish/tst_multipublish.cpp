// One page to several real FTP servers on 127.0.0.1 at once: a server that
// fails does not stop the others, the outcome line names who got the page,
// no more than a few go side by side, and a cancel stops every one.
#include "base/appfolders.h"
#include "base/stringtable.h"
#include "html/resourcecollector.h"
#include "publish/multipublish.h"
#include "publish/sendstage.h"
#include "support/ftpserverfixture.h"
#include "support/testsupport.h"

#include <memory>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray PageText = "<html><body>\n<img src=\"graphics/photo.gif\">\n</body></html>\n";
constexpr int UploadWaitMs = 60000;

}  // namespace

class TestMultiPublish : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;

    UploadJob makeJob(const QString &name, const FtpServerFixture &server)
    {
        tWWWServerType1 record;
        record.Name = name;
        record.Address = server.address();
        record.Directory = "site";
        record.UserName = server.user();
        record.Password = server.password();
        const QString page = HTMLFolder() + "/My Page.html";
        return PageUploadJob(record, {}, m_home->home() + "/save/My Page.qmp", HTMLFolder(),
                             CollectResources(page, HTMLFolder()));
    }
    static bool runToEnd(MultiPublish &publish)
    {
        QSignalSpy finished(&publish, &MultiPublish::finished);
        publish.start();
        return finished.wait(UploadWaitMs) || finished.size() == 1;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        WriteTestFile(HTMLFolder() + "/My Page.html", PageText);
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", PatternBytes(5000));
    }
    void cleanup() { m_home.reset(); }

    void joinedNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("joined");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"Home"} << "Home";
        QTest::newRow("two") << QStringList{"Home", "Club"} << "Home and Club";
        QTest::newRow("three") << QStringList{"Home", "Club", "Shop"} << "Home, Club and Shop";
    }
    void joinedNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, joined);
        QCOMPARE(JoinedServerNames(names), joined);
    }

    // The club's server fails in its own way; the home server gets the
    // whole page all the same, and the line says who got it and why the
    // other did not.
    void oneFailingServerDoesNotStopTheOther_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("why");  // in the club's failure ("" when it got the page)
        QTest::newRow("both fine") << ""
                                   << "";
        QTest::newRow("wrong password") << "password" << LoadStr(9306);
        QTest::newRow("server stopped") << "stopped" << LoadStr(9303).arg("ADDRESS");
        QTest::newRow("password unreadable") << "unreadable" << LoadStr(9325).arg("Club");
    }
    void oneFailingServerDoesNotStopTheOther()
    {
        QFETCH(QString, fault);
        QFETCH(QString, why);
        FtpServerFixture home, club;
        QVERIFY2(home.start(), qPrintable(home.errorString()));
        QVERIFY2(club.start(), qPrintable(club.errorString()));
        UploadJob clubJob = makeJob("Club", club);
        if (fault == "password") {
            clubJob.Server.Password = "wrong";
        } else if (fault == "stopped") {
            club.stop();
        } else if (fault == "unreadable") {
            clubJob.Server.Password.clear();
            clubJob.Server.PasswordUnreadable = true;
            clubJob.Server.PasswordProblem = LoadStr(9207);
        }
        // The failing one first: its end must not end the others.
        MultiPublish publish({clubJob, makeJob("Home", home)});
        QSignalSpy ended(&publish, &MultiPublish::serverFinished);
        QVERIFY(runToEnd(publish));
        QCOMPARE(ended.size(), 2);

        QVERIFY(publish.succeeded(1));
        QCOMPARE(ReadTestFile(home.root() + "/site/MyPage.html"), PageText);
        QCOMPARE(ReadTestFile(home.root() + "/site/graphics/photo.gif"), PatternBytes(5000));
        if (why.isEmpty()) {
            QVERIFY(publish.allSucceeded());
            QCOMPARE(publish.outcomeText(), "Sent to Club and Home.");
            QCOMPARE(ReadTestFile(club.root() + "/site/MyPage.html"), PageText);
            return;
        }
        QVERIFY(!publish.succeeded(0));
        QVERIFY(!publish.allSucceeded());
        QVERIFY(publish.anySucceeded());
        QVERIFY(!QFile::exists(club.root() + "/site/MyPage.html"));
        const QString outcome = publish.outcomeText();
        QVERIFY2(outcome.startsWith("Sent to Home; Club failed: "), qPrintable(outcome));
        QVERIFY2(outcome.contains(QString(why).replace("ADDRESS", club.address())), qPrintable(outcome));
        QVERIFY2(!outcome.contains(LoadStr(9327).arg(QString())), qPrintable(outcome));
        if (fault == "unreadable")
            QCOMPARE(club.loginCount(), 0);
    }

    // Four slow servers: three go side by side, the fourth waits its
    // turn; a cancel stops the three at once and the fourth never starts.
    // Nothing of the page is left on any of them.
    void cancelStopsEveryServer()
    {
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", PatternBytes(16'000'000));
        std::vector<std::unique_ptr<FtpServerFixture>> servers;
        QList<UploadJob> jobs;
        for (int index = 0; index < MultiPublish::MaxAtOnce + 1; ++index) {
            servers.push_back(std::make_unique<FtpServerFixture>("throttle:400000"));
            QVERIFY2(servers.back()->start(), qPrintable(servers.back()->errorString()));
            jobs << makeJob(QString("Server %1").arg(index + 1), *servers.back());
        }
        MultiPublish publish(jobs);
        QSignalSpy started(&publish, &MultiPublish::serverStarted);
        QSignalSpy finished(&publish, &MultiPublish::finished);
        publish.start();
        QCOMPARE(started.size(), MultiPublish::MaxAtOnce);
        // Well into the large picture on each of the three.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(servers.front()->root() + "/site/graphics").exists(), 15000);
        QTest::qWait(300);
        QVERIFY(finished.isEmpty());

        publish.cancel();
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(started.size(), MultiPublish::MaxAtOnce);
        QVERIFY(!publish.anySucceeded());
        QCOMPARE(publish.failureReason(MultiPublish::MaxAtOnce), LoadStr(203));
        QVERIFY(publish.wait(15000));
        for (const auto &server : servers) {
            QVERIFY(!QFile::exists(server->root() + "/site/MyPage.html"));
            QVERIFY(!QFile::exists(server->root() + "/site/graphics/photo.gif"));
        }
        QCOMPARE(servers.back()->loginCount(), 0);
    }
};

QTEST_MAIN(TestMultiPublish)
#include "tst_multipublish.moc"
