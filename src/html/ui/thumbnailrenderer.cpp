/*
 * Renders the HTML off screen in a scroll-bar-free PageView, waits first for the load and then for
 * a paint within one shared time budget, grabs the view, and scales and crops the picture to the
 * thumbnail's size.
 */
#include "html/ui/thumbnailrenderer.h"

#include "base/ui/pageview.h"
#include "documents/documentformat.h"

#include <QElapsedTimer>

namespace velmora {

QImage RenderThumbnail(const QString &html, const QString &baseFile, int timeoutMs, QSize renderSize)
{
    QElapsedTimer clock;
    clock.start();
    PageView view;
    view.setObjectName(QStringLiteral("ctlThumbnail"));
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setPlain(true);
    view.resize(renderSize);
    view.show();
    view.showHtml(html, baseFile);
    view.waitForLoad(timeoutMs);
    // The paint gets whatever the load left of the timeout, but never less than 200 ms: with 5000
    // ms and a load of 4900 ms, it still waits 200.
    view.waitForPaint(qMax(200, timeoutMs - int(clock.elapsed())));

    QImage shot = view.grab().toImage();
    if (shot.isNull())
        return QImage();
    const QImage scaled = shot.scaled(ThumbnailWidth, ThumbnailHeight, Qt::KeepAspectRatioByExpanding,
                                      Qt::SmoothTransformation);
    // The scaling fills the box in both directions, so only the overflow past the right or bottom
    // edge is cut.
    return scaled.copy(0, 0, ThumbnailWidth, ThumbnailHeight);
}

}  // namespace velmora
