#pragma once
// Screenshot runs: a window as it shows now, written to a PNG file.

class QString;
class QWidget;

namespace velmora {

// Lets pending paints run, then writes `window` to `file`. False, with a
// line on stderr, when the file cannot be written.
bool SaveWindowPicture(QWidget &window, const QString &file);

}  // namespace velmora
