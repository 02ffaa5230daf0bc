#pragma once
// What a block is called where it cannot be seen: its kind and its
// content ("Heading: Our Family", "Image: crest.gif"), as assistive tools
// say the bricks of the page column.

#include <QString>

namespace velmora {

class TWebChunk;
struct TBlockLine;

// The words a block shows, as typed: a heading's or paragraph's text, a
// link's or e-mail's words (else its address), a picture's file name (else
// its description), a line's width ("80 %"). "" when it shows none yet.
QString BlockContent(const TWebChunk &chunk);
// A line's width as "80 %" (typed with its "%" or without); "" for a line
// as wide as the page.
QString LineWidthText(const TBlockLine &line);

// The kind's name ("Paragraph" ... "Line"); "" outside 0..5.
QString BlockKindName(int kind);
// The kind, then the words the block shows, cut to one short line; the
// kind alone when it shows none (a line, a block not filled in yet).
QString SpokenBlockName(const TWebChunk &chunk);
// What a palette brick adds ("New Heading block").
QString SpokenPaletteName(int kind);

}  // namespace velmora
