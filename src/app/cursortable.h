#pragma once
// The program's own cursors, kept under fixed numbers as the controls that
// use them expect: 5 the pointing hand, 12 the open hand, 13 the closed hand.

#include <QCursor>

namespace velmora {

// Loads the cursors into the table (done once at start-up).
void LoadCursors();
// The cursor with `number`; the arrow for a number the table does not hold.
QCursor AppCursor(int number);

}  // namespace velmora
