#include "app/firstframe.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace velmora {

namespace {

// How long the window may take to be shown out of sight.
constexpr int ExposeWaitMs = 2000;

}  // namespace

void ShowWithFirstFrame(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !screen) {
        window.show();
        return;
    }
    const QPoint place = window.pos();
    // Right of and below every screen.
    window.move(screen->virtualGeometry().bottomRight() + QPoint(100, 100));
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < ExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Drawn and handed to the screen now, not at the next turn of the loop.
    window.repaint();
    window.move(place);
}

}  // namespace velmora
