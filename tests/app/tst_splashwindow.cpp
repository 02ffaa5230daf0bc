// The splash window's start: the main window is opened once, at the end of
// the wait, and the splash keeps nothing of the caller's afterwards.
#include "app/splashwindow.h"
#include "support/testsupport.h"

#include <memory>
#include <QTest>

using namespace velmora;

class TestSplashWindow : public QObject
{
    Q_OBJECT

private slots:
    void startRunsTheCallbackOnceAndKeepsNoCopy()
    {
        test::TempHome home;
        SplashWindow splash;
        // The callback holds a token: every copy of the callback is one more
        // owner of it.
        auto openings = std::make_shared<int>(0);
        splash.start(home.home(), [openings] { ++*openings; });
        QCOMPARE(*openings, 1);
        QCOMPARE(openings.use_count(), 1);
    }
};

QTEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"
