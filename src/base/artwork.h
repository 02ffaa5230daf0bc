#pragma once
// The program's named pictures. Each is an SVG source under :/art, drawn at
// the pixel size its picture has on screen (the SVG's own width and height).
// Look-up ignores case, as resource look-up always has.

#include <QImage>
#include <QString>
#include <QStringList>
#include <stdexcept>

class QPainter;

namespace velmora {

// Raised for a name the program has no picture of: "Resource NAME not found".
class ResourceNotFound : public std::runtime_error
{
public:
    explicit ResourceNotFound(const QString &name);
};

bool HasResourceBitmap(const QString &name);
// The picture, rendered once and kept. Throws ResourceNotFound. With a
// device pixel ratio above 1 it is rendered that much finer and carries the
// ratio, so it keeps its size in logical pixels and stays sharp.
QImage ResourceBitmap(const QString &name, qreal devicePixelRatio = 1.0);
// Draws the picture with its top-left corner at (x, y), as fine as the
// painter's device shows it. Throws ResourceNotFound.
void DrawResourceBitmap(QPainter &painter, const QString &name, int x, int y);
// The SVG text of a picture. Throws ResourceNotFound.
QByteArray ResourceBitmapSource(const QString &name);
// An SVG text rendered as the pictures are, at its own size.
QImage RenderArtSource(const QByteArray &svg);
// Every picture's name, as spelled by its file.
QStringList ResourceBitmapNames();

}  // namespace velmora
