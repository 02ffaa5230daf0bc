#pragma once
// The item texts of the heading-size and line-thickness lists. Blocks store
// the chosen item's whole text ("1 (Largest)"), and the generator reads its
// first character, so these texts are part of the document format.

#include <QStringList>

namespace velmora {

// "1 (Largest)" ... "6 (Smallest)": string-table entries 23 to 28.
QStringList HeadingSizeItems();
// "6 (Thickest)" ... "1 (Thinnest)": string-table entries 17 to 22.
QStringList LineThicknessItems();

}  // namespace velmora
