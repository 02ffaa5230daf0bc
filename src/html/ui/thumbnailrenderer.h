#pragma once
// The page's thumbnail: the page rendered off screen by the same engine as
// the Web tab, then stretched to the page list's preview size.

#include <QImage>
#include <QSize>
#include <QString>

namespace velmora {

// The area the page is rendered in: the main panel less a small margin.
inline constexpr QSize ThumbnailRenderSize(627, 423);
// How long the rendering waits for the page and its pictures.
inline constexpr int ThumbnailTimeoutMs = 5000;

// Renders `html` as the page `baseFile` would be shown (relative pictures are
// looked up beside it), without scroll bars, waiting until the page and its
// pictures have loaded or `timeoutMs` have passed, and returns it stretched
// to 196 x 229. A null image when the engine showed nothing.
QImage RenderThumbnail(const QString &html, const QString &baseFile,
                       int timeoutMs = ThumbnailTimeoutMs,
                       QSize renderSize = ThumbnailRenderSize);

}  // namespace velmora
