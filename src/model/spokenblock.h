#pragma once
// What a block is called where it cannot be seen: its kind and its
// content ("Heading: Our Family", "Image: crest.gif"), as assistive tools
// say the bricks of the page column.

#include <QString>

namespace velmora {

class TWebChunk;

// The kind's name ("Paragraph" ... "Line"); "" outside 0..5.
QString BlockKindName(int kind);
// The kind, then the words the block shows, cut to one short line; the
// kind alone when it shows none (a line, a block not filled in yet).
QString SpokenBlockName(const TWebChunk &chunk);
// What a palette brick adds ("New Heading block").
QString SpokenPaletteName(int kind);

}  // namespace velmora
