#pragma once
// What a brick of the page column shows: its kind's colour and symbol on the
// left, and on the rest of the brick the block's content in one line: a
// heading's or paragraph's first words, a link's or e-mail's words, a small
// picture of an image with its file name, a line drawn as wide as it is on
// the page with its width. A block that shows nothing yet keeps its kind's
// word, as the palette brick has it.

#include <QPixmap>

namespace velmora {

class TWebChunk;

// The brick's picture, plain or highlighted (the selected block), as fine
// as `ratio` asks. An Image block's picture is looked for in the HTML
// folder, where its file name points.
QPixmap PageBrickPicture(const TWebChunk &chunk, bool highlighted, qreal ratio);

}  // namespace velmora
