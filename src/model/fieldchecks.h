#pragma once
// Whether a value typed into a detail panel is one the page can use. The
// panels take any typing; a value that does not pass keeps the block's last
// good one and shows a quiet hint beside the box.

#include <QString>

namespace velmora {

// An e-mail address such as name@example.com: one "@" between a name and a
// domain with a dot, no blanks. Empty passes (nothing typed yet).
bool IsEmailAddress(const QString &text);

// A line's width: a number ("50", "33.5"), or one followed by "%"; blanks
// around it are allowed. Empty passes (the line spans the page).
bool IsLineWidth(const QString &text);

}  // namespace velmora
