#pragma once
// The pictures of the build stage. Each comes from the program's artwork;
// while a picture is missing (the artwork is still being drawn, or a build
// without it) a plain coloured stand-in of the same size is used instead, so
// that the stage never fails for want of a picture.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;

namespace velmora {

// The named picture, or a stand-in of `size` filled with `colour` and
// showing `caption`.
QPixmap ArtOrStandIn(const QString &name, QSize size, const QColor &colour,
                     const QString &caption = QString());
// The size ArtOrStandIn's picture will have, found without drawing it.
QSize ArtOrStandInSize(const QString &name, QSize size);

// Draws the named picture at (x, y); false (and nothing drawn) when the
// program has no such picture.
bool DrawArtIfPresent(QPainter &painter, const QString &name, int x, int y);

// The name of the art of a brick of `kind` ("Para" ... "Line"; "_H" added
// for the highlighted brick); "" outside 0..5.
QString BrickArtName(int kind);

// The art of a page brick of `kind` (plain or highlighted) without its
// kind's word, so that the brick can show its block's content there: the
// same picture with the caption left out, drawn as fine as `ratio` asks. A
// plain stand-in in the kind's colour while the art is missing.
QPixmap BrickBody(int kind, bool highlighted, qreal ratio);

// The colour a brick of `kind` has in its stand-in picture.
QColor KindColour(int kind);

}  // namespace velmora
