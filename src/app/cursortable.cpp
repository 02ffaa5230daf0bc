/*
 * Keeps the program's cursors in one static hash keyed by number. LoadCursors fills it and
 * AppCursor reads it, falling back to the arrow, so AppCursor gives arrows until LoadCursors has
 * run.
 */
#include "app/cursortable.h"

#include "app/interfacetables.h"
#include "base/artwork.h"
#include "base/ui/cursors.h"

#include <QHash>

namespace velmora {

namespace {

QHash<int, QCursor> &table()
{
    // Made on first use, so it exists before any caller needs it.
    static QHash<int, QCursor> cursors;
    return cursors;
}

// The program's own pointer, or the system's look-alike when it is missing.
QCursor loadCursor(const char *name, Qt::CursorShape fallback)
{
    return ResourceCursor(QString::fromLatin1(name), fallback);
}

}  // namespace

void LoadCursors()
{
    table().insert(CursorHand, loadCursor("Cursor_Hand", Qt::PointingHandCursor));
    table().insert(CursorHandOpen, loadCursor("Hand_Open", Qt::OpenHandCursor));
    table().insert(CursorHandClosed, loadCursor("Hand_Closed", Qt::ClosedHandCursor));
}

QCursor AppCursor(int number)
{
    return table().value(number, QCursor(Qt::ArrowCursor));
}

}  // namespace velmora
