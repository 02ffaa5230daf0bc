// The main window's start as a new user meets it: where the window appears,
// the page engine made ready once the window has been left alone, and the
// first preview drawn in the same native window (no re-creation, no flash).
// Runs offscreen under ctest; run it under Xvfb with QT_QPA_PLATFORM=xcb
// to check the native window of a real window system.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/imagebox.h"
#include "base/ui/pageview.h"
#include "html/ui/previewpanel.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QFile>
#include <QScreen>
#include <QtTest>
#include <QWindow>

using namespace velmora;

class TestWindowStart : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_window;

    void showWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->document().setFileName(JoinPath(DocumentFolder(), QStringLiteral("Page.qmp")));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void clickToolbar(int x)
    {
        QTest::mouseClick(m_window->findChild<ImageBox *>(QStringLiteral("picToolbar")), Qt::LeftButton, {},
                          QPoint(x, 40));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
        m_prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        m_window.reset();
        m_prompt.reset();
        m_home.reset();
    }

    // The large libraries wait until they are needed. Must run first: once
    // opened, a module stays loaded for the rest of the process.
    void windowStartsWithoutPageEngineOrSound()
    {
        showWindow();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray loaded = maps.readAll();
        QVERIFY(!loaded.contains("libQt6WebEngineCore"));
        QVERIFY(!loaded.contains("velmora-pageengine"));
        QVERIFY(!loaded.contains("libQt6Multimedia"));
        QVERIFY(!loaded.contains("velmora-media"));
        QVERIFY(loaded.contains("libQt6Widgets"));  // what was read is the list of what is loaded
    }

    // The window shows in the middle of the screen's free area from its
    // first frame on, not at a corner.
    void showsCentred()
    {
        showWindow();
        const QRect free = m_window->screen()->availableGeometry();
        const QPoint offset = m_window->geometry().center() - free.center();
        QVERIFY2(qAbs(offset.x()) <= 16 && qAbs(offset.y()) <= 40,
                 qPrintable(QStringLiteral("window at %1,%2 %3x%4 on %5x%6")
                                .arg(m_window->x())
                                .arg(m_window->y())
                                .arg(m_window->width())
                                .arg(m_window->height())
                                .arg(free.width())
                                .arg(free.height())));
    }

    // The page engine's first use, ahead of time or at the first preview,
    // keeps the window's native window: the same id, never hidden between.
    void firstPreviewKeepsTheNativeWindow_data()
    {
        QTest::addColumn<bool>("preparedWhenIdle");
        QTest::newRow("engine started by the preview") << false;
        QTest::newRow("engine prepared once idle") << true;
    }
    void firstPreviewKeepsTheNativeWindow()
    {
        QFETCH(bool, preparedWhenIdle);
        showWindow();
        const WId before = m_window->winId();
        const QWindow *handle = m_window->windowHandle();
        QVERIFY(handle);
        QSignalSpy hidden(handle, &QWindow::visibleChanged);
        if (preparedWhenIdle) {
            m_window->prepareEngineWhenIdle();
            QTRY_VERIFY_WITH_TIMEOUT(m_window->previewPanel()->ctlHTML(), 5000);
        }
        clickToolbar(300);
        QCOMPARE(m_window->CurrentStage(), 2);
        PageView *view = m_window->previewPanel()->ctlHTML();
        QVERIFY(view);
        QVERIFY(view->waitForLoad(15000));
        QVERIFY(view->waitForPaint(5000));
        QCOMPARE(m_window->windowHandle(), handle);
        QCOMPARE(m_window->winId(), before);
        QCOMPARE(hidden.size(), 0);
        QVERIFY(m_window->isVisible());
    }

    // The engine waits for a quiet moment: not while the user keeps using
    // the mouse, and it is there by the time they stop.
    void engineWaitsForAQuietMoment()
    {
        showWindow();
        m_window->prepareEngineWhenIdle();
        QWidget *toolbar = m_window->findChild<ImageBox *>(QStringLiteral("picToolbar"));
        for (int step = 0; step < 10; ++step) {
            QTest::mouseMove(toolbar, QPoint(20 + 10 * step, 30 + step % 2));
            QTest::qWait(150);
        }
        QVERIFY(!m_window->previewPanel()->ctlHTML());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->previewPanel()->ctlHTML(), 5000);
        // Made out of sight: the choose stage still shows.
        QCOMPARE(m_window->CurrentStage(), 0);
        QVERIFY(!m_window->previewPanel()->ctlHTML()->isVisible());
    }
};

QTEST_MAIN(TestWindowStart)
#include "tst_windowstart.moc"
