// The upload window against a real FTP server on 127.0.0.1: it uploads and
// closes, its bar moves with the bytes of a large file, Cancel closes it at
// once whatever the engine is doing, and a failure says why. With two
// servers, a row each, and the results stay in view when one failed.
#include "base/appfolders.h"
#include "base/stringtable.h"
#include "publish/sendstage.h"
#include "publish/ui/uploadwindow.h"
#include "support/ftpserverfixture.h"
#include "support/secureserverfixture.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray PageText = "<html><body>\n<img src=\"graphics/photo.gif\">\n</body></html>\n";

}  // namespace

class TestUploadWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;

    QString pageFile() const { return HTMLFolder() + "/My Page.html"; }
    UploadJob makeJob(const FtpServerFixture &server, const QString &name = "Test server")
    {
        tWWWServerType1 record;
        record.Name = name;
        record.Address = server.address();
        record.Directory = "site";
        record.UserName = server.user();
        record.Password = server.password();
        return PageUploadJob(record, {}, m_home->home() + "/save/My Page.qmp", HTMLFolder(),
                             CollectResources(pageFile(), HTMLFolder()));
    }
    // Closed by the click itself, whatever the engine is doing (the
    // engine ends on its own thread; bench_ui_send times it all).
    void cancelAndClose(std::unique_ptr<TfrmUpload> &window)
    {
        QTest::mouseClick(window->butCancel(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(window->finished());
        QVERIFY(!window->UploadSucceeded());
        QCOMPARE(window->lblFTPStatus()->text(), u' ' + LoadStr(203));
        window.reset();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        WriteTestFile(pageFile(), PageText);
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", PatternBytes(5000));
        m_prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        TfrmUpload::setRunner(nullptr);
        m_prompt.reset();
        m_home.reset();
    }

    void uploadsAndCloses()
    {
        FtpServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        TfrmUpload window(makeJob(server));
        QCOMPARE(window.windowTitle(), LoadStr(200));
        QCOMPARE(window.findChild<QLabel *>("lblUpProgress")->text(), LoadStr(201));
        QCOMPARE(window.findChild<QLabel *>("lblUpFTPStat")->text(), LoadStr(202));
        QSignalSpy closed(&window, &TfrmUpload::closed);

        // The modal loop ends by itself when the upload is done.
        QVERIFY(window.run());
        QVERIFY(window.UploadSucceeded());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY(m_prompt->questions.isEmpty());
        QCOMPARE(window.lblFTPStatus()->text(), u' ' + LoadStr(211));
        QCOMPARE(window.pbProgress()->value(), window.pbProgress()->maximum());
        QCOMPARE(window.pbProgress()->text(), LoadStr(9400).arg(2).arg(2));
        QCOMPARE(ReadTestFile(server.root() + "/site/MyPage.html"), PageText);
        QCOMPARE(ReadTestFile(server.root() + "/site/graphics/photo.gif"), PatternBytes(5000));
    }

    // The bar moves while one large file goes, not only between files;
    // Cancel in the middle of it closes the window at once. (The file is
    // larger than what the system's socket buffers take in at once.)
    void cancelDuringLargeFile()
    {
        constexpr int size = 16'000'000;
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", PatternBytes(size));
        FtpServerFixture server("throttle:400000");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        auto window = std::make_unique<TfrmUpload>(makeJob(server));
        QSet<int> values;
        connect(window->pbProgress(), &QProgressBar::valueChanged, this, [&](int value) { values << value; });
        window->show();
        // The picture goes first, the page after it: the picture's bytes move
        // (counted as the server takes them in, so slowly here).
        QTRY_VERIFY_WITH_TIMEOUT(window->pbProgress()->value() > 50, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(values.size() >= 4, 10000);
        QVERIFY(window->pbProgress()->value() < window->pbProgress()->maximum());
        QCOMPARE(window->pbProgress()->text(), LoadStr(9400).arg(0).arg(2));

        cancelAndClose(window);
        QVERIFY(m_prompt->questions.isEmpty());
        // Nothing of the cancelled picture stays, nor a page that shows it.
        QVERIFY(!QFile::exists(server.root() + "/site/graphics/photo.gif"));
        QVERIFY(!QFile::exists(server.root() + "/site/MyPage.html"));
    }

    // A server that never answers: the window keeps answering, says what it
    // does, and Cancel closes it at once.
    void cancelWhileServerIsSilent()
    {
        FtpServerFixture server("silent");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        auto window = std::make_unique<TfrmUpload>(makeJob(server));
        QSignalSpy closed(window.get(), &TfrmUpload::closed);
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(window->lblFTPStatus()->text(), u' ' + LoadStr(204) + server.address(),
                                  5000);
        QTest::qWait(300);
        QVERIFY(window->isVisible());
        cancelAndClose(window);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toBool(), false);
        QVERIFY(m_prompt->questions.isEmpty());
    }

    // While a large file goes, the status names it and how much of it has
    // gone, and the figure grows with the bytes.
    void statusNamesTheFileAndHowMuchHasGone()
    {
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", PatternBytes(1'000'000));
        FtpServerFixture server("throttle:250000");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        TfrmUpload window(makeJob(server));
        QStringList statuses;
        QList<int> bar;
        TfrmUpload::setRunner([&](TfrmUpload &shown) {
            shown.show();
            QElapsedTimer clock;
            clock.start();
            while (!shown.finished() && clock.elapsed() < 30000) {
                QTest::qWait(50);
                const QString status = shown.lblFTPStatus()->text().trimmed();
                if (status.startsWith(SendingText("graphics/photo.gif", 0, 1'000'000).section(',', 0, 0))) {
                    if (statuses.isEmpty() || statuses.last() != status)
                        statuses << status;
                    bar << shown.pbProgress()->value();
                }
            }
        });
        QVERIFY(window.run());
        // "Sending graphics/photo.gif, 0.0 of 1.0 MB", then more as the
        // server reads (this one in bursts, once a second).
        QVERIFY2(statuses.size() >= 2, qPrintable(statuses.join(" | ")));
        for (const QString &status : std::as_const(statuses))
            QVERIFY2(QRegularExpression("^Sending graphics/photo.gif, [01]\\.\\d of 1\\.0 MB$")
                         .match(status)
                         .hasMatch(),
                     qPrintable(status));
        QVERIFY(std::is_sorted(bar.begin(), bar.end()));
        QVERIFY(bar.first() < bar.last());
    }

    // One message, naming what went wrong, then the window closes.
    void failureSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("said");
        // ADDRESS stands for the server's address.
        QTest::newRow("no server there") << "none"
                                         << "" << QStringList{LoadStr(9303).arg("ADDRESS")};
        QTest::newRow("wrong password")
            << ""
            << "password" << QStringList{LoadStr(9306), LoadStr(10602).arg("530 Authentication failed.")};
        QTest::newRow("421 greeting")
            << "greeting:421 Too many users"
            << "" << QStringList{LoadStr(10600).arg("ADDRESS"), LoadStr(10602).arg("421 Too many users")};
        QTest::newRow("disk full") << "answer:STOR:452 No room"
                                   << ""
                                   << QStringList{LoadStr(9615).arg("ADDRESS"),
                                                  LoadStr(10602).arg("452 No room")};
        QTest::newRow("password unreadable")
            << ""
            << "unreadable" << QStringList{LoadStr(9323).arg("Test server", LoadStr(9207))};
        QTest::newRow("picture missing")
            << ""
            << "missing" << QStringList{"graphics/photo.gif (" + LoadStr(9320) + ")"};
    }
    void failureSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, change);
        QFETCH(QStringList, said);
        FtpServerFixture server(fault);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        UploadJob job = makeJob(server);
        if (change == "password") {
            job.Server.Password = "wrong";
        } else if (change == "unreadable") {
            job.Server.Password.clear();
            job.Server.PasswordUnreadable = true;
            job.Server.PasswordProblem = LoadStr(9207);
        } else if (change == "missing") {
            QVERIFY(QFile::remove(HTMLFolder() + "/graphics/photo.gif"));
        }
        TfrmUpload window(job);
        QVERIFY(!window.run());
        QVERIFY(!window.isVisible());
        QCOMPARE(m_prompt->questions.size(), 1);
        QCOMPARE(m_prompt->questions.first().kind, PromptKind::Error);
        const QString text = m_prompt->questions.first().text;
        for (QString words : said)
            QVERIFY2(text.contains(words.replace("ADDRESS", server.address())), qPrintable(text));
        // The cause comes first, and a login message only for a refused login.
        if (change != "missing")
            QVERIFY2(text.startsWith(said.first().section('\n', 0, 0).replace("ADDRESS", server.address())),
                     qPrintable(text));
        QVERIFY2(!text.contains(LoadStr(212)), qPrintable(text));
        // A cause the engine's own message names already is not said twice.
        if (change == "unreadable")
            QCOMPARE(m_prompt->questions.first().text, said.first());
        QVERIFY(!window.outcomeText().isEmpty());
        // Nothing here changes what is on this computer.
        QCOMPARE(ReadTestFile(pageFile()), PageText);
        if (change == "unreadable")
            QCOMPARE(server.loginCount(), 0);
    }

    // Both servers get the page: the window closes by itself, as for one.
    void severalServersAllSentCloses()
    {
        FtpServerFixture home, club;
        QVERIFY2(home.start(), qPrintable(home.errorString()));
        QVERIFY2(club.start(), qPrintable(club.errorString()));
        TfrmUpload window({makeJob(home, "Home"), makeJob(club, "Club")});
        QVERIFY(window.run());
        QVERIFY(window.finished());
        QVERIFY(window.SentTo(0) && window.SentTo(1));
        QCOMPARE(window.outcomeText(), "Sent to Home and Club.");
        QVERIFY(m_prompt->questions.isEmpty());
        for (const FtpServerFixture *server : {&home, &club})
            QCOMPARE(ReadTestFile(server->root() + "/site/MyPage.html"), PageText);
    }

    // The club's server refuses the login: the home server still gets the
    // page, each row says how its server fared, and the window stays open
    // with the outcome line, its Cancel become Close, without a message
    // box in front of it.
    void severalServersOneFailingStaysOpen()
    {
        FtpServerFixture home, club;
        QVERIFY2(home.start(), qPrintable(home.errorString()));
        QVERIFY2(club.start(), qPrintable(club.errorString()));
        UploadJob clubJob = makeJob(club, "Club");
        clubJob.Server.Password = "wrong";
        TfrmUpload window({makeJob(home, "Home"), clubJob});
        QCOMPARE(window.findChild<QLabel *>("lblServer1")->text(), "Home");
        QCOMPARE(window.findChild<QLabel *>("lblServer2")->text(), "Club");
        bool stayedOpen = false;
        TfrmUpload::setRunner([&](TfrmUpload &shown) {
            shown.show();
            QVERIFY(QTest::qWaitFor([&] { return shown.uploadsEnded(); }, 30000));
            QTest::qWait(100);
            stayedOpen = shown.isVisible() && !shown.finished();
            QCOMPARE(shown.butCancel()->text(), LoadStr(10));
            QCOMPARE(QApplication::focusWidget(), shown.butCancel());
            // VELMORA_SAVE_SHOTS names a folder to keep the window's picture in.
            if (const QString folder = qEnvironmentVariable("VELMORA_SAVE_SHOTS"); !folder.isEmpty())
                QVERIFY(shown.grab().save(folder + "/upload-two-servers.png"));
            QTest::mouseClick(shown.butCancel(), Qt::LeftButton);
        });
        QVERIFY(!window.run());
        QVERIFY(stayedOpen);
        QVERIFY(window.finished());
        QVERIFY(!window.isVisible());
        QVERIFY(window.SentToAny());
        QVERIFY(window.SentTo(0));
        QVERIFY(!window.SentTo(1));
        QVERIFY(m_prompt->questions.isEmpty());

        const QString outcome = window.outcomeText();
        QCOMPARE(outcome, "Sent to Home; Club failed: " + LoadStr(9306));
        QCOMPARE(window.lblFTPStatus()->text(), outcome);
        QCOMPARE(window.serverProgress(1)->text(), LoadStr(11907));
        QCOMPARE(window.serverProgress(0)->value(), window.serverProgress(0)->maximum());
        QCOMPARE(window.serverProgress(0)->text(), LoadStr(9400).arg(2).arg(2));
        QCOMPARE(window.serverStatus(1)->text(), LoadStr(9327).arg(LoadStr(9306)));
        // What the server answered is there for a closer look.
        QVERIFY2(window.serverStatus(1)->toolTip().contains(LoadStr(10602).arg("530 Authentication failed.")),
                 qPrintable(window.serverStatus(1)->toolTip()));
        QCOMPARE(ReadTestFile(home.root() + "/site/MyPage.html"), PageText);
        QVERIFY(!QFile::exists(club.root() + "/site/MyPage.html"));
    }

    // A certificate not seen before on one of two servers: the other gets
    // the page, and once both have ended the user is asked about it, with
    // the server named; the answer is kept for that server alone.
    void severalServersAskToTrustEach()
    {
        FtpServerFixture home;
        QVERIFY2(home.start(), qPrintable(home.errorString()));
        SecureServerFixture secure(SecureServerFixture::Kind::FtpTls);
        if (!secure.start()) {
            if (secure.cannotRun())
                QSKIP(qPrintable("the TLS test server cannot run here: " + secure.errorString()));
            QFAIL(qPrintable(secure.errorString()));
        }
        UploadJob secureJob = makeJob(home, "Secure");
        secureJob.Server.Address = secure.address();
        secureJob.Server.UserName = secure.user();
        secureJob.Server.Password = secure.password();
        m_prompt->answers.enqueue(PromptAnswer::Yes);
        TfrmUpload window({makeJob(home, "Home"), secureJob});
        TfrmUpload::setRunner([&](TfrmUpload &shown) {
            shown.show();
            QVERIFY(QTest::qWaitFor([&] { return shown.uploadsEnded(); }, 60000));
            QTest::mouseClick(shown.butCancel(), Qt::LeftButton);
        });
        QVERIFY(!window.run());
        QVERIFY(window.SentTo(0));
        QCOMPARE(m_prompt->questions.size(), 1);
        const auto &question = m_prompt->questions.first();
        QCOMPARE(question.buttons, PromptButtons::YesNo);
        QVERIFY2(question.text.startsWith("Secure\n\n") && question.text.endsWith(LoadStr(9629)),
                 qPrintable(question.text));
        QVERIFY(window.identityToTrust(0).isEmpty());
        QCOMPARE(window.identityToTrust(1).Fingerprint, secure.fingerprint());
        QCOMPARE(ReadTestFile(home.root() + "/site/MyPage.html"), PageText);
    }

    // Cancel stops both servers and closes the window at once.
    void severalServersCancelStopsAll()
    {
        WriteTestFile(HTMLFolder() + "/graphics/photo.gif", PatternBytes(16'000'000));
        FtpServerFixture home("throttle:400000"), club("throttle:400000");
        QVERIFY2(home.start(), qPrintable(home.errorString()));
        QVERIFY2(club.start(), qPrintable(club.errorString()));
        auto window
            = std::make_unique<TfrmUpload>(QList<UploadJob>{makeJob(home, "Home"), makeJob(club, "Club")});
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(
            window->serverProgress(0)->value() > 50 && window->serverProgress(1)->value() > 50, 15000);
        QTest::mouseClick(window->butCancel(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->SentToAny());
        QCOMPARE(window->outcomeText(), LoadStr(9327).arg(LoadStr(203)));
        window.reset();
        QVERIFY(m_prompt->questions.isEmpty());
        // The cancelled uploads clean up after themselves.
        for (const FtpServerFixture *server : {&home, &club}) {
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(server->root() + "/site/graphics/photo.gif"), 10000);
            QVERIFY(!QFile::exists(server->root() + "/site/MyPage.html"));
        }
    }
};

QTEST_MAIN(TestUploadWindow)
#include "tst_uploadwindow.moc"
