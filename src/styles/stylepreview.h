#pragma once
// The small page the style wizard shows a style on: the style's body tag
// (its background picture written as the user's field holds it) and one
// line in each of the four text colours, named by the wizard's own labels.

#include "styles/stylechunk.h"

#include <QString>

namespace velmora {

// The page for `style`, with `background` (a path relative to the HTML
// folder, backslashes and all; empty for none) as its background picture.
QString StylePreviewHTML(const TStyleChunk &style, const QString &background);

}  // namespace velmora
