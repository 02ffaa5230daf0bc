#pragma once
// One picture of every named picture and cursor at its own size, each with
// its name and size under it, in rows by family: for reviewing the whole set.
// Drawing text needs a QGuiApplication.

#include <QImage>

namespace velmora {

QImage RenderArtSheet(int width = 1400);

}  // namespace velmora
