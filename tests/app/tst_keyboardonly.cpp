// A page made and sent with the keyboard alone: a template chosen in the
// page list, a block added to the build column and filled in, the preview,
// and the upload to a real FTP server on 127.0.0.1, every step a key
// pressed where the keyboard focus is. Also File > Send to the Web, which
// goes to the send stage from anywhere and starts the upload there, and the
// preview's Phone toggle and full window, in and out by keys.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/imagebox.h"
#include "base/ui/pageview.h"
#include "documents/ui/pagelistview.h"
#include "html/ui/previewpanel.h"
#include "model/pagedocument.h"
#include "publish/serverstore.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/sendpanel.h"
#include "support/ftpserverfixture.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Whole uploads: the engine's own time-outs end a stuck one first.
constexpr int UploadWaitMs = 60000;

}  // namespace

class TestKeyboardOnly : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<FtpServerFixture> m_server;
    std::unique_ptr<MainWindow> m_window;

    // The loopback server stored as the only one, and the window shown.
    void startWithServer()
    {
        m_server = std::make_unique<FtpServerFixture>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        tWWWServerType1 server;
        server.Name = QStringLiteral("Loopback");
        server.Address = m_server->address();
        server.Directory = QStringLiteral("site");
        server.UserName = m_server->user();
        server.Password = m_server->password();
        server.URL = QStringLiteral("http://www.club.example/~me");
        QVERIFY(SaveServerList(SettingsStore::shared(), {server}).Saved);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    // A key pressed wherever the keyboard focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = focused();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
    }
    void type(const QString &text)
    {
        QWidget *target = focused();
        QVERIFY(target);
        QTest::keyClicks(target, text);
    }
    // Tab (or Shift+Tab) until the focus is on `name` (at most once round
    // the window).
    void tabTo(const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int step = 0; step < 60 && (!focused() || focused()->objectName() != name); ++step)
            press(Qt::Key_Tab, modifiers);
        QVERIFY2(focused() && focused()->objectName() == name, qPrintable(name));
    }
    // Waits for the page's flight, the upload and the fireworks.
    bool uploadEnds(QSignalSpy &ended)
    {
        return QTest::qWaitFor([&] { return ended.size() == 1; }, UploadWaitMs)
               && ended.first().first().toBool();
    }
    QByteArray sentPage(const QString &name) const
    {
        return ReadTestFile(m_server->root() + QStringLiteral("/site/") + name);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        OpenAppSubKey(QString(), true);
        QVERIFY(InitAppFolder(m_home->path(QStringLiteral("seeded"))));
        m_prompt = std::make_unique<ScriptedPrompt>();
        // The fireworks' window closes from its button, by the keyboard.
        TfrmJoy::setRunner([](TfrmJoy &joy) {
            joy.show();
            joy.btnJoy()->setFocus();
            QTest::keyClick(joy.btnJoy(), Qt::Key_Space);
        });
    }
    void cleanup()
    {
        TfrmJoy::setRunner(nullptr);
        if (m_window)
            m_window->document().setModified(false);
        m_window.reset();
        m_server.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void templateToServerByKeys()
    {
        startWithServer();
        QCOMPARE(m_window->CurrentStage(), 0);
        // The page list has the keyboard from the start.
        QCOMPARE(focused()->objectName(), QStringLiteral("lvTemplates"));
        type(QStringLiteral("Family"));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_window->CurrentStage(), 1);
        QCOMPARE(m_window->document().title(), QStringLiteral("The Morgan Family"));

        // The build column: a heading after the selected block, filled in.
        QCOMPARE(focused()->objectName(), QStringLiteral("pnlToolBox"));
        const int blocks = m_window->document().blockCount();
        press(Qt::Key_Insert);
        press(Qt::Key_H);
        QCOMPARE(m_window->document().blockCount(), blocks + 1);
        const int heading = m_window->document().currentIndex();
        QVERIFY(m_window->document().block(heading)->Heading());
        press(Qt::Key_Return);
        QCOMPARE(focused()->objectName(), QStringLiteral("txtHeading"));
        type(QStringLiteral("Sent by keys"));
        press(Qt::Key_Escape);
        QCOMPARE(focused()->objectName(), QStringLiteral("pnlToolBox"));
        QCOMPARE(m_window->document().block(heading)->Heading()->Text, QStringLiteral("Sent by keys"));

        press(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(m_window->CurrentStage(), 2);

        // The send stage's pill, reached with Tab; the page is saved on the way.
        m_prompt->saveFiles.enqueue(JoinPath(DocumentFolder(), QStringLiteral("Keys.qmp")));
        tabTo(QStringLiteral("btnStage3"));
        press(Qt::Key_Return);
        QCOMPARE(m_window->CurrentStage(), 3);
        QCOMPARE(focused(), m_window->sendPanel()->imgUpload());
        QCOMPARE(focused()->accessibleName(), QStringLiteral("Send the page to Loopback"));
        QSignalSpy ended(m_window->sendPanel(), &SendPanel::uploadEnded);
        press(Qt::Key_Space);
        QVERIFY(uploadEnds(ended));
        QCOMPARE(m_window->CurrentStage(), 4);
        QVERIFY2(sentPage(QStringLiteral("Keys.html")).contains("Sent by keys"),
                 qPrintable(m_server->root()));
    }

    // Ctrl+1 to Ctrl+4 are the Go menu's keys, and go back as well as on.
    void stageKeysFollowTheGoMenu()
    {
        startWithServer();
        const QStringList items = {QStringLiteral("menGoStage0"), QStringLiteral("menGoStage1"),
                                   QStringLiteral("menGoStage2"), QStringLiteral("menGoStage3")};
        for (int stage = 0; stage < items.size(); ++stage) {
            auto *item = m_window->findChild<QAction *>(items[stage]);
            QVERIFY(item);
            QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + stage)));
        }
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(m_window->CurrentStage(), 1);
        press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(m_window->CurrentStage(), 0);
    }

    // The Phone toggle and the full window reached with Tab; Escape leaves
    // the full window and the keyboard is back on the picture that opened it.
    void phoneAndFullWindowByKeys()
    {
        startWithServer();
        press(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(m_window->CurrentStage(), 2);
        tabTo(QStringLiteral("chkPhone"));
        press(Qt::Key_Space);
        QVERIFY(m_window->previewPanel()->ctlPhone() && m_window->previewPanel()->ctlPhone()->isVisible());
        // Back past the tabs: the rendered page keeps a Tab that enters it.
        tabTo(QStringLiteral("imgView"), Qt::ShiftModifier);
        press(Qt::Key_Return);
        QVERIFY(m_window->previewPanel()->isEnlarged());
        press(Qt::Key_Escape);
        QVERIFY(!m_window->previewPanel()->isEnlarged());
        QCOMPARE(focused()->objectName(), QStringLiteral("imgView"));
    }

    // From the build stage, File > Send to the Web saves the page, goes to
    // the send stage and sends it.
    void sendToTheWebFromAnyStage()
    {
        startWithServer();
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(m_window->CurrentStage(), 1);
        press(Qt::Key_Insert);
        press(Qt::Key_P);
        press(Qt::Key_Return);
        type(QStringLiteral("From the menu"));
        m_prompt->saveFiles.enqueue(JoinPath(DocumentFolder(), QStringLiteral("Menu.qmp")));
        QSignalSpy ended(m_window->sendPanel(), &SendPanel::uploadEnded);
        m_window->findChild<QAction *>(QStringLiteral("menFileSendToWeb"))->trigger();
        QVERIFY(uploadEnds(ended));
        QCOMPARE(m_window->CurrentStage(), 4);
        QVERIFY(sentPage(QStringLiteral("Menu.html")).contains("From the menu"));
    }
};

QTEST_MAIN(TestKeyboardOnly)
#include "tst_keyboardonly.moc"
