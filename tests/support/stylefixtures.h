#pragma once
// Styles the tests dress pages with.

#include "styles/stylechunk.h"

namespace velmora::test {

// White background, black text, blue links, red active and purple visited
// links, on a marble picture.
inline TStyleChunk MarbleStyle()
{
    return {QStringLiteral("Marble"),
            QStringLiteral("backgrnd\\Marble.JPG"),
            0xFFFFFF,
            0x000000,
            0xFF0000,
            0x0000FF,
            0x800080};
}

}  // namespace velmora::test
