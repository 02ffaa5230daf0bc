#pragma once
// The interface texts by number, from the resource :/strings/strings.json.
// Texts are used exactly as stored, doubled apostrophes and leading blanks
// included.

#include <QString>

namespace velmora {

// The text with number `id`, or "" when there is none.
QString LoadStr(int id);

}  // namespace velmora
