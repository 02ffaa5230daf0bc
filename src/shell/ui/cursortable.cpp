/*
 * Keeps a process-wide table from the program's cursor numbers to Qt's standard cursors. Until
 * LoadCursors fills it, and for any number it does not hold, AppCursor gives the arrow.
 */
#include "shell/ui/cursortable.h"

#include "shell/interfacetables.h"

#include <QHash>

namespace velmora {

namespace {

QHash<int, QCursor> &table()
{
    static QHash<int, QCursor> cursors;
    return cursors;
}

}  // namespace

void LoadCursors()
{
    table().insert(CursorHand, QCursor(Qt::PointingHandCursor));
    table().insert(CursorHandOpen, QCursor(Qt::OpenHandCursor));
    table().insert(CursorHandClosed, QCursor(Qt::ClosedHandCursor));
}

QCursor AppCursor(int number)
{
    return table().value(number, QCursor(Qt::ArrowCursor));
}

}  // namespace velmora
