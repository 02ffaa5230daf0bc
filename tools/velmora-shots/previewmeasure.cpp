/*
 * Times the first preview as a user meets it. After an idle spell, a synthetic click on the
 * toolbar's preview zone starts the clock. The Web tab's page must then load and paint within one
 * shared 30-second budget.
 */
#include "previewmeasure.h"

#include "app/mainwindow.h"
#include "app/stagetable.h"
#include "base/toolbarzones.h"
#include "base/ui/imagebox.h"
#include "base/ui/pageview.h"
#include "html/ui/previewpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

namespace velmora {

namespace {

constexpr int kIdleMs = 2000;
constexpr int kPatienceMs = 30000;

// A nested event loop that the timer quits, so paints and queued work still run in the meantime.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A left-button press and release at `pos`, delivered as the window system
// delivers them.
void click(QWidget *target, const QPoint &pos)
{
    const QPointF local(pos);
    const QPointF global(target->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace

long long MeasureFirstPreview(MainWindow &window)
{
    runEventsFor(kIdleMs);
    auto *toolbar = window.findChild<ImageBox *>(QStringLiteral("picToolbar"));
    const ToolbarZone preview = ToolbarZoneOf(StagePreview);
    QElapsedTimer clock;
    clock.start();
    // x is the middle of the zone, e.g. first 40 and last 80 give 60; y is half the toolbar's
    // height.
    click(toolbar, QPoint((preview.first + preview.last) / 2, toolbar->height() / 2));
    PageView *view = window.previewPanel()->ctlHTML();
    if (!view || !view->waitForLoad(kPatienceMs))
        return -1;
    // The paint wait gets only what the load wait left, so both waits together stay within
    // kPatienceMs.
    const int left = kPatienceMs - int(clock.elapsed());
    if (left <= 0 || !view->waitForPaint(left))
        return -1;
    return clock.elapsed();
}

}  // namespace velmora
