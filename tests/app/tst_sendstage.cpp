// The send stage inside the main window, driven as a user drives it, with
// uploads to a real FTP server on 127.0.0.1: the server box, the file list,
// the flashing page and its flight, the upload window, the fireworks, the
// web with its magnifier and the addresses its logos open. Also the
// program's unattended upload (--screenshot ... --stage 4 --server NAME).
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/artwork.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/soundplayer.h"
#include "documents/documentformat.h"
#include "documents/ui/filecommands.h"
#include "html/pagegenerator.h"
#include "model/webchunk.h"
#include "publish/passwordprotection.h"
#include "publish/sendstage.h"
#include "publish/serverstore.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/sendpanel.h"
#include "publish/ui/serverwizard.h"
#include "publish/ui/uploadwindow.h"
#include "styles/stylefile.h"
#include "support/ftpserverfixture.h"
#include "support/standins/recordinglauncher.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Waits for whole uploads: the engine's own time-outs end a stuck one first.
constexpr int UploadWaitMs = 60000;
// One turn of the web takes five ticks of 250 ms.
constexpr int TurnWaitMs = 4000;

tWWWServerType1 serverRecord(const QString &name, const QString &address, const QString &url)
{
    FtpServerFixture account;  // only for the account's name and password
    tWWWServerType1 server;
    server.Name = name;
    server.Address = address;
    server.Directory = QStringLiteral("site");
    server.UserName = account.user();
    server.Password = account.password();
    server.URL = url;
    return server;
}

}  // namespace

class TestSendStage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<RecordingLauncher> m_launcher;
    std::unique_ptr<FtpServerFixture> m_server;
    std::unique_ptr<MainWindow> m_window;
    int m_joys = 0;

    SendPanel *panel() const { return m_window->sendPanel(); }
    bool startServer(const QString &fault = QString())
    {
        m_server = std::make_unique<FtpServerFixture>(fault);
        return m_server->start();
    }
    tWWWServerType1 loopback() const
    {
        return serverRecord(QStringLiteral("Loopback"), m_server->address(),
                            QStringLiteral("http://www.club.example/~me"));
    }
    // The servers are stored first, as the program finds them at start.
    void makeWindow(const ServerList &servers)
    {
        QVERIFY(SaveServerList(SettingsStore::shared(), servers).Saved);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // A saved page with a paragraph and one Image block per picture, the
    // pictures made in the graphics folder.
    QString savedPage(const QString &name, const QList<QPair<QString, int>> &pictures,
                      const QString &style = QString())
    {
        std::vector<std::unique_ptr<TWebChunk>> blocks;
        auto para = NewChunk(bkPara);
        para->Para()->Text = QStringLiteral("Welcome to our club.");
        blocks.push_back(std::move(para));
        int seed = 1;
        for (const auto &[file, size] : pictures) {
            WriteTestFile(JoinPath(GraphicsFolder(), file), PatternBytes(size, seed++));
            auto image = NewChunk(bkImage);
            image->Image()->FileName = QStringLiteral("graphics\\") + file;
            blocks.push_back(std::move(image));
        }
        const QString path = JoinPath(DocumentFolder(), name);
        if (!WriteDocument(path, style, QStringLiteral("Our Club"), blocks).DocumentWritten)
            return {};
        return path;
    }
    void openAndSend(const QString &document)
    {
        m_window->fileCommands()->OpenDocument(document);
        m_window->ShowRedPill(3);
    }
    void clickPage() { QTest::mouseClick(panel()->imgUpload(), Qt::LeftButton, {}, QPoint(32, 32)); }
    // Clicks the flashing page and waits for the whole click to run its
    // course; its outcome.
    bool upload()
    {
        QSignalSpy ended(panel(), &SendPanel::uploadEnded);
        clickPage();
        if (!QTest::qWaitFor([&] { return ended.size() == 1; }, UploadWaitMs))
            return false;
        return ended.first().first().toBool();
    }
    void turnWeb(const char *arrow)
    {
        QTest::mouseClick(m_window->findChild<ImageBox *>(QLatin1String(arrow)), Qt::LeftButton, {},
                          QPoint(30, 30));
    }
    QWidget *shownUnderMagnifier() const
    {
        for (const QString &name :
             {QStringLiteral("imgTarvPage"), QStringLiteral("imgEvendPage"), QStringLiteral("imgTucowsPage"),
              QStringLiteral("imgZDNetPage"), QStringLiteral("imgSunPage"), QStringLiteral("imgTechTalkPage"),
              QStringLiteral("imgLookSmartPage"), QStringLiteral("imgYourPage")}) {
            QWidget *image = m_window->findChild<QWidget *>(name);
            if (image->isVisible())
                return image;
        }
        return nullptr;
    }
    QString shownName() const
    {
        QWidget *shown = shownUnderMagnifier();
        return shown ? shown->objectName() : QString();
    }
    // The address the browser was last sent to.
    QString openedAddress() const
    {
        if (m_launcher->openedFiles.isEmpty())
            return {};
        const QString page = QString::fromLatin1(ReadTestFile(m_launcher->openedFiles.last()));
        const qsizetype at = page.indexOf(QStringLiteral("URL="));
        return at < 0 ? QString() : page.mid(at + 4, page.indexOf(u'"', at) - at - 4);
    }
    QStringList files() const
    {
        QStringList shown;
        for (int row = 0; row < panel()->lstFiles()->count(); ++row)
            shown << panel()->lstFiles()->item(row)->text();
        return shown;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        OpenAppSubKey(QString(), true);
        // The logo's button, as every home has it.
        WriteTestFile(JoinPath(GraphicsFolder(), QStringLiteral("button.gif")), "GIF89a button");
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_launcher = std::make_unique<RecordingLauncher>();
        m_joys = 0;
        TfrmJoy::setRunner([this](TfrmJoy &joy) {
            ++m_joys;
            joy.show();
            QTest::mouseClick(joy.btnJoy(), Qt::LeftButton);
        });
    }
    void cleanup()
    {
        TfrmJoy::setRunner(nullptr);
        TfrmUpload::setRunner(nullptr);
        if (m_window)
            m_window->document().setModified(false);
        m_window.reset();
        m_server.reset();
        m_launcher.reset();
        m_prompt.reset();
        m_home.reset();
    }

    // A newcomer's way: a template, saved under a name, sent; the page and
    // every picture it shows land on the server, the fireworks go off and
    // the page sits under the magnifier.
    void templatePageGoesToTheServer()
    {
        QVERIFY(InitAppFolder(m_home->path(QStringLiteral("seeded"))));
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        m_window->fileCommands()->DoTemplate(JoinPath(TemplateFolder(), QStringLiteral("Family Page.qmt")),
                                             false);
        m_prompt->saveFiles.enqueue(JoinPath(DocumentFolder(), QStringLiteral("My Family.qmp")));
        m_window->ShowRedPill(3);
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(panel()->cmbServers()->currentText(), QStringLiteral("Loopback"));
        const QStringList listed = files();
        QCOMPARE(listed.last(), QStringLiteral("My Family.html"));
        QVERIFY2(listed.size() >= 3, qPrintable(listed.join(u',')));
        QVERIFY(listed.contains(QStringLiteral("graphics/button.gif")));
        const qsizetype asked = m_prompt->questions.size();

        QVERIFY(upload());
        QCOMPARE(m_window->CurrentStage(), 4);
        QCOMPARE(m_window->findChild<ImageBox *>(QStringLiteral("picRedPill"))->resourceName(),
                 QStringLiteral("Toolbutt5"));
        QCOMPARE(m_prompt->questions.size(), asked);
        QCOMPARE(m_joys, 1);
        QCOMPARE(shownName(), QStringLiteral("imgYourPage"));
        QCOMPARE(panel()->lblMag()->text(), LoadStr(5078));
        QVERIFY(!panel()->imgUpload()->isVisible());

        // The page goes as text: the server keeps its own line ends.
        const QString site = m_server->root() + QStringLiteral("/site/");
        QCOMPARE(
            ReadTestFile(site + QStringLiteral("MyFamily.html")),
            ReadTestFile(JoinPath(HTMLFolder(), QStringLiteral("My Family.html"))).replace("\r\n", "\n"));
        for (const QString &file : listed.mid(0, listed.size() - 1)) {
            const QByteArray local = ReadTestFile(JoinPath(HTMLFolder(), file));
            QVERIFY2(!local.isEmpty(), qPrintable(file));
            QVERIFY2(ReadTestFile(site + file.toLower()) == local, qPrintable(file));
        }
    }

    void emptyServerListRefusesTheClick()
    {
        makeWindow({});
        openAndSend(savedPage(QStringLiteral("Club.qmp"), {}));
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(panel()->cmbServers()->count(), 0);
        // Where the box would be, the way to a first server.
        auto *addServer = panel()->findChild<QPushButton *>(QStringLiteral("butAddServer"));
        QVERIFY(addServer->isVisible());
        QVERIFY(!panel()->cmbServers()->isVisible());
        QCOMPARE(addServer->geometry().center().y(), panel()->cmbServers()->geometry().center().y());
        clickPage();
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(35)});
        QVERIFY(!panel()->timUpload()->isActive());
        QVERIFY(panel()->imgUpload()->isVisible());
        QCOMPARE(m_window->CurrentStage(), 3);
    }

    void unsavedPageRefusesTheClick()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        openAndSend(savedPage(QStringLiteral("Club.qmp"), {}));
        QCOMPARE(m_window->CurrentStage(), 3);
        m_window->document().setFileName(QString());
        clickPage();
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(34)});
        QVERIFY(!panel()->timUpload()->isActive());
        QCOMPARE(m_server->loginCount(), 0);
    }

    // A document cut short opens as far as it goes, for the user to mend;
    // until it is saved whole, its part of a page is not sent.
    void damagedPageIsNotSentUntilSavedWhole()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        const QString document = savedPage(QStringLiteral("Club.qmp"), {{"cat.jpg", 700}, {"sun.png", 800}});
        WriteTestFile(document, ReadTestFile(document).left(100));
        openAndSend(document);
        QCOMPARE(m_window->CurrentStage(), 3);
        clickPage();
        QCOMPARE(m_prompt->questionTexts(), QStringList{DocumentPublishProblem(document)});
        QVERIFY(m_prompt->questionTexts().first().contains(QStringLiteral("Club.qmp")));
        QVERIFY(!panel()->timUpload()->isActive());
        QVERIFY(panel()->imgUpload()->isVisible());
        QCOMPARE(m_server->loginCount(), 0);

        // Saved as the user left it, the page is whole and goes.
        m_window->ShowRedPill(1);
        QVERIFY(m_window->fileCommands()->SaveBuilder(document));
        m_window->ShowRedPill(3);
        QVERIFY(upload());
        QVERIFY(QFileInfo::exists(m_server->root() + QStringLiteral("/site/Club.html")));
    }

    void serverBoxStartsOnTheLastChoice_data()
    {
        QTest::addColumn<QString>("lastServer");
        QTest::addColumn<QString>("selected");
        QTest::newRow("none chosen yet") << ""
                                         << "Alpha";
        QTest::newRow("the last chosen") << "Beta"
                                         << "Beta";
        QTest::newRow("a deleted server") << "Gone"
                                          << "Alpha";
    }
    void serverBoxStartsOnTheLastChoice()
    {
        QFETCH(QString, lastServer);
        QFETCH(QString, selected);
        if (!lastServer.isEmpty())
            QVERIFY(SetLastServer(SettingsStore::shared(), lastServer));
        makeWindow({serverRecord("Alpha", "127.0.0.1:1", ""), serverRecord("Beta", "127.0.0.1:1", ""),
                    serverRecord("Gamma", "127.0.0.1:1", "")});
        openAndSend(savedPage(QStringLiteral("Club.qmp"), {}));
        QCOMPARE(panel()->cmbServers()->count(), 3);
        QCOMPARE(panel()->cmbServers()->currentText(), selected);
        // Filling the box is no choice of the user's.
        QCOMPARE(LastServer(SettingsStore::shared()), lastServer);

        // The user's choice is remembered for the next time.
        panel()->cmbServers()->setFocus();
        QTest::keyClick(panel()->cmbServers(), Qt::Key_Down);
        const QString chosen = panel()->cmbServers()->currentText();
        QVERIFY(chosen != selected);
        QCOMPARE(LastServer(SettingsStore::shared()), chosen);
        m_window->ShowRedPill(2);
        m_window->ShowRedPill(3);
        QCOMPARE(panel()->cmbServers()->currentText(), chosen);
    }

    // Two pictures, the logo's button and the style's background, in the
    // order the page names them, then the page itself.
    void fileListShowsWhatGoes()
    {
        TStyleChunk waves;
        waves.Name = QStringLiteral("Waves");
        waves.Background = QStringLiteral("backgrnd\\waves.jpg");
        QVERIFY(WriteStylesToFile(StylesFile(), {waves}));
        WriteTestFile(JoinPath(BackgroundsFolder(), QStringLiteral("waves.jpg")), PatternBytes(900, 9));
        makeWindow({});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {{"cat.jpg", 700}, {"sun.png", 800}},
                              QStringLiteral("Waves")));
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(files(), (QStringList{"graphics/cat.jpg", "graphics/sun.png", "graphics/button.gif",
                                       "backgrnd/waves.jpg", "My Page.html"}));
        // The list only shows: nothing in it can be chosen.
        QCOMPARE(panel()->lstFiles()->selectionMode(), QAbstractItemView::NoSelection);

        // Without the logo its button goes from the list.
        panel()->chkLogo()->setChecked(false);
        QVERIFY(!m_window->document().showsLogo());
        QCOMPARE(files(),
                 (QStringList{"graphics/cat.jpg", "graphics/sun.png", "backgrnd/waves.jpg", "My Page.html"}));
        // The box shows the page's logo, however it comes back.
        m_window->document().setShowsLogo(true);
        QVERIFY(panel()->chkLogo()->isChecked());
        QVERIFY(files().contains("graphics/button.gif"));
    }

    // A second upload of the same page sends nothing: a picture changed on
    // the server behind the program's back (same size) stays as it is. The
    // box under the list sends every file again; it starts unticked.
    void everyFileAgainBoxSendsAll()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {{"cat.jpg", 700}}));
        QCheckBox *everyFile = panel()->chkEveryFile();
        QVERIFY(everyFile->isVisible());
        QVERIFY(!everyFile->isChecked());
        QCOMPARE(everyFile->text(), LoadStr(10508));
        for (QWidget *other :
             {static_cast<QWidget *>(panel()->lstFiles()), static_cast<QWidget *>(panel()->chkLogo())})
            QVERIFY2(!everyFile->geometry().intersects(other->geometry()), qPrintable(other->objectName()));
        QVERIFY(panel()->rect().contains(everyFile->geometry()));

        QVERIFY(upload());
        const QString cat = m_server->root() + QStringLiteral("/site/graphics/cat.jpg");
        const QByteArray sent = ReadTestFile(cat);
        QCOMPARE(sent, ReadTestFile(JoinPath(GraphicsFolder(), QStringLiteral("cat.jpg"))));
        const QByteArray other = QByteArray(sent.size(), 'x');
        WriteTestFile(cat, other);
        m_window->ShowRedPill(3);
        QVERIFY(upload());
        QCOMPARE(ReadTestFile(cat), other);

        m_window->ShowRedPill(3);
        QTest::mouseClick(everyFile, Qt::LeftButton);
        QVERIFY(everyFile->isChecked());
        QVERIFY(upload());
        QCOMPARE(ReadTestFile(cat), sent);
    }

    // Turning the web from the empty magnifier, before and after an upload;
    // the logos open their addresses.
    void magnifierCycle()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        QCOMPARE(shownName(), QString());

        ImageBox *right = panel()->imgUploadRight();
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(right->resourceName(), QStringLiteral("Web_RightDn"));
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(right->resourceName(), QStringLiteral("Web_RightUp"));
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavWebTurn"));
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgTarvPage"));
        QCOMPARE(panel()->lblMag()->text(), LoadStr(5077) + LoadStr(9410));
        QTest::mouseClick(shownUnderMagnifier(), Qt::LeftButton);
        QCOMPARE(openedAddress(), HomePageAddress());

        // From the empty magnifier again; the other arrow in mid-turn turns
        // the web the other way: the last partner.
        m_window->ShowRedPill(3);
        QCOMPARE(shownName(), QString());
        turnWeb("imgUploadRight");
        QTest::qWait(300);
        turnWeb("imgUploadLeft");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgLookSmartPage"));
        QTest::mouseClick(shownUnderMagnifier(), Qt::LeftButton);
        QCOMPARE(openedAddress(), PartnerAddress(6));
        // Before an upload the cycle goes from the last partner to the first.
        turnWeb("imgUploadRight");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgTarvPage"));

        QVERIFY(upload());
        QCOMPARE(shownName(), QStringLiteral("imgYourPage"));
        // After it, the user's page is in the cycle: left from the empty
        // magnifier, and between the last partner and the first.
        m_window->ShowRedPill(3);
        QCOMPARE(shownName(), QString());
        turnWeb("imgUploadLeft");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgYourPage"));
        turnWeb("imgUploadLeft");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgLookSmartPage"));
        turnWeb("imgUploadRight");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgYourPage"));
        turnWeb("imgUploadRight");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->timWebAn()->isActive(), TurnWaitMs);
        QCOMPARE(shownName(), QStringLiteral("imgTarvPage"));
    }

    // Ticked once, the fireworks stay away; the page still comes under the
    // magnifier.
    void showJoyNoSkipsTheFireworks()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        TfrmJoy::setRunner([this](TfrmJoy &joy) {
            ++m_joys;
            joy.show();
            joy.chkJoy()->setChecked(true);
            QTest::mouseClick(joy.btnJoy(), Qt::LeftButton);
        });
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        QVERIFY(upload());
        QCOMPARE(m_joys, 1);
        QCOMPARE(ReadSetting("General", "ShowJoy"), QStringLiteral("No"));

        m_window->ShowRedPill(3);
        QVERIFY(upload());
        QCOMPARE(m_joys, 1);
        QCOMPARE(m_window->CurrentStage(), 4);
        QCOMPARE(shownName(), QStringLiteral("imgYourPage"));
    }

    void changingTheServerChangesTheAddress()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback(), serverRecord("Other", "127.0.0.1:1", "www.other.example")});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        QTest::mouseClick(panel()->imgYourPage(), Qt::LeftButton);
        QVERIFY(m_launcher->openedFiles.isEmpty());  // no page uploaded yet

        QVERIFY(upload());
        QTest::mouseClick(panel()->imgYourPage(), Qt::LeftButton);
        QCOMPARE(openedAddress(), QStringLiteral("http://www.club.example/~me/MyPage.html"));
        panel()->cmbServers()->setFocus();
        QTest::keyClick(panel()->cmbServers(), Qt::Key_Down);
        QCOMPARE(panel()->cmbServers()->currentText(), QStringLiteral("Other"));
        QTest::mouseClick(panel()->imgYourPage(), Qt::LeftButton);
        QCOMPARE(openedAddress(), QStringLiteral("http://www.other.example/MyPage.html"));
        // The address shown says so too.
        QCOMPARE(panel()->findChild<QLineEdit *>(QStringLiteral("txtPageAddress"))->text(),
                 QStringLiteral("http://www.other.example/MyPage.html"));
    }

    // Two servers ticked by keys alone: "Send to several servers", back
    // to the list, Down and Space. The flashing page names both, the page
    // goes to both, the fireworks go off once, and the ticks are there
    // the next time.
    void severalServersTickedByKeys()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        FtpServerFixture club;
        QVERIFY2(club.start(), qPrintable(club.errorString()));
        makeWindow({loopback(),
                    serverRecord(QStringLiteral("Club"), club.address(), QStringLiteral("club.example"))});
        openAndSend(savedPage(QStringLiteral("Our Club.qmp"), {{QStringLiteral("cat.gif"), 3000}}));
        QCOMPARE(m_window->CurrentStage(), 3);
        QCheckBox *several = panel()->chkSeveral();
        QVERIFY(several->isVisible());
        QVERIFY(!panel()->lstServers()->isVisible());

        several->setFocus();
        QTest::keyClick(several, Qt::Key_Space);
        QVERIFY(panel()->lstServers()->isVisible());
        QVERIFY(!panel()->cmbServers()->isVisible());
        QCOMPARE(panel()->imgUpload()->accessibleName(), QStringLiteral("Send the page to Loopback"));
        QTest::keyClick(several, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), panel()->lstServers());
        QCOMPARE(panel()->lstServers()->accessibleName(), LoadStr(11906));
        QTest::keyClick(panel()->lstServers(), Qt::Key_Down);
        QTest::keyClick(panel()->lstServers(), Qt::Key_Space);
        QCOMPARE(panel()->imgUpload()->accessibleName(),
                 QStringLiteral("Send the page to Loopback and Club"));
        QCOMPARE(TickedServers(SettingsStore::shared()), QStringList({"Loopback", "Club"}));
        QVERIFY(SendsToSeveralServers(SettingsStore::shared()));
        // VELMORA_SAVE_SHOTS names a folder to keep the stage's picture in.
        if (const QString folder = qEnvironmentVariable("VELMORA_SAVE_SHOTS"); !folder.isEmpty())
            QVERIFY(panel()->grab().save(folder + "/sendstage-several.png"));

        QVERIFY(upload());
        QCOMPARE(m_window->CurrentStage(), 4);
        QCOMPARE(m_joys, 1);
        QCOMPARE(panel()->lastUploadOutcome(), QStringLiteral("Sent to Loopback and Club."));
        for (const QString &root : {m_server->root(), club.root()})
            QVERIFY(QFile::exists(root + "/site/OurClub.html")
                    && QFile::exists(root + "/site/graphics/cat.gif"));

        m_window->ShowRedPill(3);
        QVERIFY(several->isChecked());
        QCOMPARE(panel()->serversToSendTo(), QList<int>({0, 1}));
    }

    // One of two servers fails: the upload window stays open with the
    // results until it is closed; the page is on the web at the other
    // server's address, without fireworks, and the page is back to try
    // again.
    void severalServersOneFailing()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        SetSendsToSeveralServers(SettingsStore::shared(), true);
        SetTickedServers(SettingsStore::shared(), {QStringLiteral("Club"), QStringLiteral("Loopback")});
        makeWindow({serverRecord(QStringLiteral("Club"), FtpServerFixture::unusedAddress(),
                                 QStringLiteral("club.example")),
                    loopback()});
        openAndSend(savedPage(QStringLiteral("Our Club.qmp"), {}));
        QCOMPARE(panel()->imgUpload()->accessibleName(),
                 QStringLiteral("Send the page to Club and Loopback"));
        bool stayedOpen = false;
        TfrmUpload::setRunner([&](TfrmUpload &window) {
            window.show();
            QVERIFY(QTest::qWaitFor([&] { return window.uploadsEnded(); }, UploadWaitMs));
            stayedOpen = window.isVisible();
            QTest::mouseClick(window.butCancel(), Qt::LeftButton);
        });
        QVERIFY(upload());
        QVERIFY(stayedOpen);
        QVERIFY(m_prompt->questions.isEmpty());
        QCOMPARE(m_window->CurrentStage(), 4);
        QCOMPARE(m_joys, 0);
        QVERIFY2(panel()->lastUploadOutcome().startsWith(QStringLiteral("Sent to Loopback; Club failed: ")),
                 qPrintable(panel()->lastUploadOutcome()));
        QCOMPARE(panel()->findChild<QLineEdit *>(QStringLiteral("txtPageAddress"))->text(),
                 QStringLiteral("http://www.club.example/~me/OurClub.html"));
        QVERIFY(panel()->imgUpload()->isVisible());
        QVERIFY(QFile::exists(m_server->root() + "/site/OurClub.html"));
    }

    // Of two ticked servers, one has a password that cannot be read: it is
    // named on arrival and refused before logging in, while the other
    // gets the page.
    void severalServersOneUnreadablePassword()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        FtpServerFixture open;
        open.allowAnonymous();
        QVERIFY2(open.start(), qPrintable(open.errorString()));
        tWWWServerType1 anonymous = serverRecord(QStringLiteral("Open"), open.address(), QString());
        anonymous.UserName = QStringLiteral("anonymous");
        anonymous.Password.clear();
        QVERIFY(SaveServerList(SettingsStore::shared(), {loopback(), anonymous}).Saved);
        QVERIFY(QFile::remove(PasswordProtector::keyFileFor(m_home->settingsFile())));
        SetSendsToSeveralServers(SettingsStore::shared(), true);
        SetTickedServers(SettingsStore::shared(), {QStringLiteral("Loopback"), QStringLiteral("Open")});
        makeWindow(LoadServerList(SettingsStore::shared()));
        QVERIFY(m_window->serverList().first().PasswordUnreadable);
        QVERIFY(!m_window->serverList().last().PasswordUnreadable);
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        QTRY_COMPARE_WITH_TIMEOUT(m_prompt->questions.size(), 1, 2000);
        QCOMPARE(m_prompt->questions.first().text,
                 UnreadablePasswordsMessage({m_window->serverList().first()}));

        TfrmUpload::setRunner([&](TfrmUpload &window) {
            window.show();
            QVERIFY(QTest::qWaitFor([&] { return window.uploadsEnded(); }, UploadWaitMs));
            QTest::mouseClick(window.butCancel(), Qt::LeftButton);
        });
        QVERIFY(upload());
        QCOMPARE(m_prompt->questions.size(), 1);
        QCOMPARE(panel()->lastUploadOutcome(), QStringLiteral("Sent to Open; Loopback failed: ")
                                                   + LoadStr(9325).arg(QStringLiteral("Loopback")));
        QCOMPARE(m_server->loginCount(), 0);
        QVERIFY(QFile::exists(open.root() + "/site/MyPage.html"));
    }

    // A server added in the wizard opened from the stage is in the box at
    // once, chosen and remembered, and the page goes to it: from the edit
    // button, and from the button that stands in for an empty box.
    void serverAddedInTheWizardIsChosen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Edit WWW Server List") << "spdEditWWW";
        QTest::newRow("Add a server... (no server yet)") << "butAddServer";
    }
    void serverAddedInTheWizardIsChosen()
    {
        QFETCH(QString, button);
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        const bool first = button == QLatin1String("butAddServer");
        makeWindow(first ? ServerList{}
                         : ServerList{serverRecord("Other", "127.0.0.1:1", "www.other.example")});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        bool ran = false;
        TfrmServerWizard::setRunner([&](TfrmServerWizard &wizard) {
            ran = true;
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            const auto click = [&wizard](const char *name) {
                auto *button = wizard.findChild<QAbstractButton *>(QLatin1String(name));
                QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            };
            const auto type = [&wizard](const char *name, const QString &text) {
                auto *edit = wizard.findChild<QLineEdit *>(QLatin1String(name));
                QVERIFY2(edit && edit->isEnabled(), name);
                edit->setFocus();
                QTest::keyClicks(edit, text);
            };
            click("NextButt");  // add a server
            click("NextButt");  // of the common kind
            QCOMPARE(wizard.currentPage(), TfrmServerWizard::Tab2);
            type("txtName", QStringLiteral("Club Server"));
            type("txtAddress", m_server->address());
            type("txtLogin", m_server->user());
            type("txtPassword", m_server->password());
            m_prompt->answers.enqueue(PromptAnswer::Yes);  // save the list
            click("FinishButt");
        });
        auto *opener = panel()->findChild<QAbstractButton *>(button);
        QVERIFY(opener->isVisible());
        QTest::mouseClick(opener, Qt::LeftButton);
        TfrmServerWizard::setRunner(nullptr);
        QVERIFY(ran);

        QCOMPARE(panel()->cmbServers()->count(), first ? 1 : 2);
        QVERIFY(panel()->cmbServers()->isVisible());
        QVERIFY(!panel()->findChild<QPushButton *>(QStringLiteral("butAddServer"))->isVisible());
        QCOMPARE(panel()->cmbServers()->currentText(), QStringLiteral("Club Server"));
        QCOMPARE(LastServer(SettingsStore::shared()), QStringLiteral("Club Server"));
        QVERIFY(upload());
        QCOMPARE(m_server->loginCount(), 1);
    }

    // After the upload the page's web address, made from the server's host
    // alone, takes the place of the instruction to click the flashing page,
    // with a button that opens it and one that copies it; the caption of
    // the magnifier stands clear of the web.
    void theSentPageShowsItsAddressAndNothingOverlaps()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({serverRecord(QStringLiteral("Loopback"), m_server->address(), QString())});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        auto *instruction = panel()->findChild<QLabel *>(QStringLiteral("lblUpDesc"));
        auto *sent = panel()->findChild<QWidget *>(QStringLiteral("pnlSent"));
        QVERIFY(instruction->isVisible());
        QVERIFY(!sent->isVisible());
        // A partner's caption before the upload: beside the instruction, off the web.
        turnWeb("imgUploadRight");
        QTRY_VERIFY_WITH_TIMEOUT(panel()->lblMag()->isVisible(), TurnWaitMs);
        QVERIFY(!panel()->lblMag()->geometry().intersects(instruction->geometry()));
        QVERIFY(!panel()->lblMag()->geometry().intersects(panel()->imgWebBack()->geometry()));

        QVERIFY(upload());
        const QString address
            = QStringLiteral("http://127.0.0.1/~") + m_server->user() + QStringLiteral("/MyPage.html");
        QVERIFY(!instruction->isVisible());
        QVERIFY(sent->isVisible());
        QCOMPARE(sent->findChild<QLineEdit *>(QStringLiteral("txtPageAddress"))->text(), address);
        QCOMPARE(panel()->lblMag()->text(), LoadStr(5078));
        for (QWidget *each : {static_cast<QWidget *>(sent), static_cast<QWidget *>(panel()->imgWebBack())})
            QVERIFY2(!panel()->lblMag()->geometry().intersects(each->geometry()),
                     qPrintable(each->objectName()));
        QVERIFY(!sent->geometry().intersects(panel()->imgWebBack()->geometry()));
        QVERIFY(panel()->rect().contains(sent->geometry()));

        QTest::mouseClick(sent->findChild<QPushButton *>(QStringLiteral("butOpenPage")), Qt::LeftButton);
        QCOMPARE(openedAddress(), address);
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(sent->findChild<QPushButton *>(QStringLiteral("butCopyAddress")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), address);

        // Back on the send stage, a new upload is ahead: the instruction returns.
        m_window->ShowRedPill(2);
        m_window->ShowRedPill(3);
        QVERIFY(instruction->isVisible());
        QVERIFY(!sent->isVisible());
    }

    // Cancel while a large picture goes: the page is back, flashing, and
    // nothing was said or changed.
    void cancelDuringALargeFile()
    {
        QVERIFY2(startServer("throttle:200000"), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {{"big.jpg", 3'000'000}}));
        const QByteArray pageBefore = ReadTestFile(JoinPath(HTMLFolder(), QStringLiteral("My Page.html")));
        bool cancelled = false;
        TfrmUpload::setRunner([&](TfrmUpload &window) {
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(window.pbProgress()->value() > 300, 15000);
            QTest::mouseClick(window.butCancel(), Qt::LeftButton);
            cancelled = !window.isVisible();
        });
        QVERIFY(!upload());
        QVERIFY(cancelled);
        QCOMPARE(m_window->CurrentStage(), 3);
        QVERIFY(m_prompt->questions.isEmpty());
        QCOMPARE(m_joys, 0);
        QVERIFY(panel()->imgUpload()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(panel()->imgUpload()->resourceName(), QStringLiteral("Web_PageFlash"),
                                  2000);
        QCOMPARE(ReadTestFile(JoinPath(HTMLFolder(), QStringLiteral("My Page.html"))), pageBefore);
        QCOMPARE(shownName(), QString());
    }

    // Leaving the stage while the page flies stops it: nothing is sent.
    void leavingDuringTheFlightSendsNothing()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        makeWindow({loopback()});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        clickPage();
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->imgUpload()->isVisible(), 1000);
        m_window->ShowRedPill(2);
        QCOMPARE(m_window->CurrentStage(), 2);
        QVERIFY(!panel()->timUpload()->isActive());
        QTest::qWait(800);
        QCOMPARE(m_server->loginCount(), 0);
        QVERIFY(!m_window->findChild<TfrmUpload *>());
        // Back on the stage, the page is there to click again.
        m_window->ShowRedPill(3);
        QVERIFY(panel()->imgUpload()->isVisible());
        QVERIFY(upload());
    }

    // A server that is not there: its message, naming why, and the page
    // flashing again for another try.
    void deadServerLeavesThePageFlashing()
    {
        m_server = std::make_unique<FtpServerFixture>(QStringLiteral("none"));
        QVERIFY(m_server->start());
        makeWindow({loopback()});
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {{"cat.jpg", 700}}));
        QSignalSpy ended(panel(), &SendPanel::uploadEnded);
        clickPage();
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->imgUpload()->isVisible(), 1000);
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavUpload"));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, UploadWaitMs);
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(m_prompt->questions.size(), 1);
        const QString said = m_prompt->questions.first().text;
        // What happened, not a login problem that was none.
        QVERIFY2(said.startsWith(LoadStr(9303).arg(m_server->address())) && !said.contains(LoadStr(212)),
                 qPrintable(said));
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(m_joys, 0);
        QVERIFY(panel()->imgUpload()->isVisible());
        QVERIFY(m_window->findChild<QTimer *>(QStringLiteral("timFlashPage"))->isActive());
        // The web is at rest again, without the flying page.
        QCOMPARE(panel()->imgWebBack()->picture(), ResourceBitmap(QStringLiteral("Web_Back")));
    }

    // A stored password that cannot be read is told on arrival, and the
    // upload refuses the server before logging in.
    void unreadablePasswordIsToldAndRefused()
    {
        QVERIFY2(startServer(), qPrintable(m_server->errorString()));
        QVERIFY(SaveServerList(SettingsStore::shared(), {loopback()}).Saved);
        QVERIFY(QFile::remove(PasswordProtector::keyFileFor(m_home->settingsFile())));
        makeWindow(LoadServerList(SettingsStore::shared()));
        QVERIFY(m_window->serverList().first().PasswordUnreadable);
        openAndSend(savedPage(QStringLiteral("My Page.qmp"), {}));
        QTRY_COMPARE_WITH_TIMEOUT(m_prompt->questions.size(), 1, 2000);
        QCOMPARE(m_prompt->questions.first().text, UnreadablePasswordsMessage(m_window->serverList()));

        QVERIFY(!upload());
        QCOMPARE(m_prompt->questions.size(), 2);
        QVERIFY(m_prompt->questions.last().text.contains(
            LoadStr(9323).arg(QStringLiteral("Loopback"), m_window->serverList().first().PasswordProblem)));
        QCOMPARE(m_server->loginCount(), 0);
    }

    // The program unattended: started with a document and a server, it
    // uploads as a user would and says how it went in its exit code.
    void unattendedUpload_data()
    {
        QTest::addColumn<bool>("serverThere");
        QTest::newRow("server there") << true;
        QTest::newRow("nothing listening") << false;
    }
    void unattendedUpload()
    {
        QFETCH(bool, serverThere);
        m_server = std::make_unique<FtpServerFixture>(serverThere ? QString() : QStringLiteral("none"));
        QVERIFY(m_server->start());
        QVERIFY(SaveServerList(SettingsStore::shared(), {loopback()}).Saved);
        const QString document = savedPage(QStringLiteral("My Page.qmp"), {{"cat.jpg", 700}});
        const QString png = m_home->path(QStringLiteral("s4.png"));

        QProcess velmora;
        velmora.start(qEnvironmentVariable("VELMORA_PROGRAM"),
                      {"--home", m_home->home(), "--settings", m_home->settingsFile(), "--screenshot", png,
                       "--stage", "4", "--server", "Loopback", document});
        QVERIFY(velmora.waitForFinished(UploadWaitMs));
        const QString errors = QString::fromLocal8Bit(velmora.readAllStandardError());
        QVERIFY2(velmora.exitCode() == (serverThere ? 0 : 1), qPrintable(errors));
        QVERIFY(!QImage(png).isNull());
        if (serverThere) {
            QCOMPARE(
                ReadTestFile(m_server->root() + "/site/MyPage.html"),
                ReadTestFile(JoinPath(HTMLFolder(), QStringLiteral("My Page.html"))).replace("\r\n", "\n"));
            QCOMPARE(ReadTestFile(m_server->root() + "/site/graphics/cat.jpg"), PatternBytes(700, 1));
            QCOMPARE(LastServer(SettingsStore::shared()), QStringLiteral("Loopback"));
        } else {
            QVERIFY2(errors.contains(LoadStr(9327).arg(QString())), qPrintable(errors));
        }
    }
};

QTEST_MAIN(TestSendStage)
#include "tst_sendstage.moc"
