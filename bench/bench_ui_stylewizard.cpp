// How closely the style wizard's preview follows the user: from the click on
// a colour panel (the colour dialog answering at once) to the page loaded,
// and to the new colour painted on the preview. The first preview, which
// starts the browser engine, is reported on its own; then the median of 15
// colour changes.
#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/ui/pageview.h"
#include "styles/ui/stylewizard.h"
#include "support/standins/scriptedprompt.h"

#include <algorithm>
#include <cstdio>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

using namespace velmora;

namespace {

// A point of the preview that shows the page's background colour.
const QPoint kBackgroundPoint(5, 215);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from `clock`'s start until the preview shows `colour` at the
// background point; -1 when it does not within 10 s.
double untilPainted(PageView &view, const QColor &colour, const QElapsedTimer &clock)
{
    while (clock.elapsed() < 10000) {
        // The event loop runs between looks, so that frames can arrive.
        QTest::qWait(2);
        if (view.grab().toImage().pixel(kBackgroundPoint) == colour.rgb())
            return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    InitAppFolder(dir.filePath(QStringLiteral("home")));
    SettingsStore::setSharedPath(dir.filePath(QStringLiteral("settings.ini")));
    ScriptedPrompt prompt;

    TfrmStyleWiz wizard({});
    wizard.show();
    if (!QTest::qWaitForWindowExposed(&wizard))
        return 1;
    auto *next = wizard.findChild<QAbstractButton *>(QStringLiteral("NextButt"));
    auto *panel = wizard.findChild<QAbstractButton *>(QStringLiteral("pnlBack"));

    // Add: the details page with a new, silver style.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(next, Qt::LeftButton);
    PageView *view = wizard.ctlHTML();
    if (!view)
        return 1;
    std::printf("first preview (starts the engine): %.0f ms to painted\n",
                untilPainted(*view, QColor(192, 192, 192), clock));

    double loadedAt = -1;
    QObject::connect(view, &PageView::pageLoaded, view, [&] { loadedAt = clock.nsecsElapsed() / 1e6; });
    std::vector<double> loaded;
    std::vector<double> painted;
    for (int run = 0; run < 15; ++run) {
        const QColor colour = QColor::fromHsv(run * 24, 200, 200);
        prompt.colours.enqueue(colour);
        loadedAt = -1;
        clock.restart();
        QTest::mouseClick(panel, Qt::LeftButton);
        const double shown = untilPainted(*view, colour, clock);
        while (loadedAt < 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (shown < 0 || loadedAt < 0) {
            std::printf("run %d: the preview did not follow (painted %.0f, loaded %.0f, shows %s)\n", run,
                        shown, loadedAt,
                        qPrintable(view->grab().toImage().pixelColor(kBackgroundPoint).name()));
            return 1;
        }
        loaded.push_back(loadedAt);
        painted.push_back(shown);
    }
    std::printf("colour chosen to preview loaded: median %.1f ms (of 15: %.1f..%.1f)\n", median(loaded),
                *std::min_element(loaded.begin(), loaded.end()),
                *std::max_element(loaded.begin(), loaded.end()));
    std::printf("colour chosen to preview painted: median %.1f ms (of 15: %.1f..%.1f)\n", median(painted),
                *std::min_element(painted.begin(), painted.end()),
                *std::max_element(painted.begin(), painted.end()));
    return 0;
}
