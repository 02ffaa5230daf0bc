/*
 * Decides whether two neighbouring blocks share a line: that needs the upper one to have no new
 * line after it and neither of them to be markup that stands on lines of its own.
 */
#include "model/pagelines.h"

#include "model/webchunk.h"

namespace velmora {

namespace {

// Markup that stands on lines of its own, whatever is around it.
bool standsAlone(const TWebChunk &chunk)
{
    if (chunk.Heading() || chunk.Line())
        return true;
    if (const TBlockPara *para = chunk.Para())
        return para->Align != AlignNone;
    if (const TBlockLink *link = chunk.Link())
        return link->Align != AlignNone;
    if (const TBlockEmail *email = chunk.Email())
        return email->Align != AlignNone;
    // Of pictures, only a centred one stands alone.
    if (const TBlockImage *image = chunk.Image())
        return image->Align == AlignCenter;
    return false;
}

bool newLineAfter(const TWebChunk &chunk)
{
    // Only these four kinds carry a new-line flag; every other kind returns false and leaves the
    // line open.
    if (const TBlockPara *para = chunk.Para())
        return para->NewLine != 0;
    if (const TBlockLink *link = chunk.Link())
        return link->NewLine != 0;
    if (const TBlockEmail *email = chunk.Email())
        return email->NewLine != 0;
    if (const TBlockImage *image = chunk.Image())
        return image->NewLine != 0;
    return false;
}

}  // namespace

bool SharesLine(const TWebChunk &before, const TWebChunk &after)
{
    return !newLineAfter(before) && !standsAlone(before) && !standsAlone(after);
}

}  // namespace velmora
