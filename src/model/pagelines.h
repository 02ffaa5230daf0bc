#pragma once
// Where the page breaks lines. A block follows the one before it on the
// same line unless that one has "new line after" pressed, or either of them
// is markup a browser always puts on lines of its own: a heading, a line
// across the page, an aligned paragraph, link or e-mail (a paragraph or
// division of its own), a centred picture. The build column draws blocks
// that share a line joined.

namespace velmora {

class TWebChunk;

// Whether `after`, the block below `before` in the page, shares its line.
bool SharesLine(const TWebChunk &before, const TWebChunk &after);

}  // namespace velmora
