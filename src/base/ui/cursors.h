#pragma once
// The program's own mouse pointers, drawn as SVG under :/cursors, each with
// its hot spot: "Cursor_Hand" (a pointing hand, for things that open a web
// page), "Hand_Open" (over a brick that can be picked up) and "Hand_Closed"
// (while a brick is held). Names ignore case.

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace velmora {

// The named pointer; `fallback` for an unknown name, with `error` set.
QCursor ResourceCursor(const QString &name, Qt::CursorShape fallback = Qt::ArrowCursor,
                       QString *error = nullptr);
// Its hot spot in the 32 x 32 picture; (-1, -1) for an unknown name.
QPoint CursorHotSpot(const QString &name);
QStringList ResourceCursorNames();

}  // namespace velmora
