/*
 * Maps the three known pointer names to SVG resources and hot spots, renders each one on first use
 * at the screen's pixel ratio, and keeps the resulting QCursor for later calls. Names match
 * without regard to case, and an unknown name gets the caller's fallback shape.
 */
#include "base/ui/cursors.h"

#include "base/artwork.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace velmora {

namespace {

struct CursorEntry {
    const char *name;
    QPoint hotSpot;  // in the 32 x 32 picture
};

// Where each pointer points: the fingertip of the pointing hand, the middle
// of the palm for the two grabbing hands.
const CursorEntry kCursors[] = {
    {"Cursor_Hand", QPoint(12, 3)},
    {"Hand_Open", QPoint(16, 16)},
    {"Hand_Closed", QPoint(16, 16)},
};

// Returns a pointer into the static table, so it stays valid for the life of the program.
const CursorEntry *findEntry(const QString &name)
{
    for (const CursorEntry &entry : kCursors) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QPixmap renderCursor(const QString &name)
{
    // Drawn sharp on high-density screens, at the size the pointer has there.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QSvgRenderer renderer(QStringLiteral(":/cursors/%1.svg").arg(name));
    QPixmap pixmap(QSize(32, 32) * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

QCursor ResourceCursor(const QString &name, Qt::CursorShape fallback, QString *error)
{
    const CursorEntry *entry = findEntry(name);
    if (!entry) {
        if (error)
            *error = ResourceNotFoundText(name);
        return QCursor(fallback);
    }
    // Keyed by the table's spelling, so "hand_open" and "Hand_Open" share one entry. The ratio is
    // not part of the key, so a cursor is reused at the ratio it was first drawn at.
    static QHash<QString, QCursor> cache;
    const QString key = QLatin1String(entry->name);
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    return *cache.insert(key, QCursor(renderCursor(key), entry->hotSpot.x(), entry->hotSpot.y()));
}

QPoint CursorHotSpot(const QString &name)
{
    const CursorEntry *entry = findEntry(name);
    return entry ? entry->hotSpot : QPoint(-1, -1);
}

QStringList ResourceCursorNames()
{
    QStringList names;
    for (const CursorEntry &entry : kCursors)
        names << QLatin1String(entry.name);
    return names;
}

}  // namespace velmora
