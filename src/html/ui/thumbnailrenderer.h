#pragma once
// The page's thumbnail: the page rendered off screen by the same engine as
// the Web tab, then scaled down to the page list's preview size with its
// own proportions (a circle stays round).

#include <QImage>
#include <QSize>
#include <QString>

namespace velmora {

// The area the page is rendered in: as wide as the main panel less a small
// margin, and as tall as the thumbnail's proportions make that width.
inline constexpr QSize ThumbnailRenderSize(627, 733);
// How long the rendering waits for the page and its pictures.
inline constexpr int ThumbnailTimeoutMs = 5000;

// Renders `html` as the page `baseFile` would be shown (relative pictures are
// looked up beside it), without scroll bars, waiting until the page and its
// pictures have loaded or `timeoutMs` have passed, and returns it as 196 x
// 229: scaled alike both ways until it fills the box, and cut to it from
// the top left (the top of the page is what a thumbnail shows). A null
// image when the engine showed nothing.
QImage RenderThumbnail(const QString &html, const QString &baseFile, int timeoutMs = ThumbnailTimeoutMs,
                       QSize renderSize = ThumbnailRenderSize);

}  // namespace velmora
