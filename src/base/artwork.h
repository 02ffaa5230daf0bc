#pragma once
// The program's named pictures. Each is an SVG source under :/art, drawn at
// the pixel size its picture has on screen (the SVG's own width and height).
// Look-up ignores case, as resource look-up always has.

#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

namespace velmora {

// "Resource NAME not found": what a name the program has no picture of
// gives as its error text.
QString ResourceNotFoundText(const QString &name);

bool HasResourceBitmap(const QString &name);
// The picture, rendered once and kept. With a device pixel ratio above 1 it
// is rendered that much finer and carries the ratio, so it keeps its size in
// logical pixels and stays sharp. A null image for a name the program has no
// picture of, with `error` set.
QImage ResourceBitmap(const QString &name, qreal devicePixelRatio = 1.0, QString *error = nullptr);
// The picture's size in logical pixels, read from its SVG without drawing
// it; an invalid size for a name the program has no picture of.
QSize ResourceBitmapSize(const QString &name);
// Draws the picture with its top-left corner at (x, y), as fine as the
// painter's device shows it. False, with nothing drawn, for a name the
// program has no picture of: `error` says so, or without it a line on
// stderr does.
bool DrawResourceBitmap(QPainter &painter, const QString &name, int x, int y, QString *error = nullptr);
// The SVG text of a picture; empty, with `error` set, for a name the
// program has no picture of.
QByteArray ResourceBitmapSource(const QString &name, QString *error = nullptr);
// An SVG text rendered as the pictures are, at its own size (finer with a
// device pixel ratio above 1, as ResourceBitmap).
QImage RenderArtSource(const QByteArray &svg, qreal devicePixelRatio = 1.0);
// Every picture's name, as spelled by its file.
QStringList ResourceBitmapNames();

}  // namespace velmora
