#include "model/ui/canvasart.h"

#include "base/artwork.h"
#include "model/blockrecords.h"
#include "model/canvasgeometry.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>

namespace velmora {

QPixmap ArtOrStandIn(const QString &name, QSize size, const QColor &colour, const QString &caption)
{
    if (const QImage art = ResourceBitmap(name); !art.isNull())
        return QPixmap::fromImage(art);
    QPixmap pixmap(size);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(colour.darker(150));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    if (!caption.isEmpty()) {
        // The caption colour follows the fill: lightness above 140 gets black text, darker fills
        // get white.
        painter.setPen(colour.lightness() > 140 ? Qt::black : Qt::white);
        QFont font = painter.font();
        font.setPixelSize(qMin(12, size.height() - 6));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, caption);
    }
    return pixmap;
}

QSize ArtOrStandInSize(const QString &name, QSize size)
{
    const QSize art = ResourceBitmapSize(name);
    return art.isValid() ? art : size;
}

bool DrawArtIfPresent(QPainter &painter, const QString &name, int x, int y)
{
    QString missing;  // a stand-in is drawn instead: nothing to report
    return DrawResourceBitmap(painter, name, x, y, &missing);
}

QString BrickArtName(int kind)
{
    static const char *const stems[] = {"Para", "Link", "Image", "Heading", "Email", "Line"};
    return kind >= 0 && kind < BlockKindCount ? QLatin1String(stems[kind]) : QString();
}

QPixmap BrickBody(int kind, bool highlighted, qreal ratio)
{
    // Static cache keyed by name and ratio, e.g. kind 0 highlighted at ratio 2 is "Para_H@2";
    // entries are never removed.
    static QHash<QString, QPixmap> made;
    const QString art = BrickArtName(kind);
    if (art.isEmpty())
        return {};
    const QString name = highlighted ? art + QStringLiteral("_H") : art;
    const QString key = name + u'@' + QString::number(ratio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    const QByteArray svg = ResourceBitmapSource(name);
    QPixmap body;
    if (!svg.isEmpty()) {
        // The caption is the picture's one text element.
        static const QRegularExpression caption(QStringLiteral("<text[^>]*>[^<]*</text>"));
        body = QPixmap::fromImage(RenderArtSource(QString::fromUtf8(svg).remove(caption).toUtf8(), ratio));
    } else {
        body = ArtOrStandIn(QString(), QSize(canvas::BlockWidth, canvas::BlockHeight), KindColour(kind));
        if (highlighted) {
            QPainter painter(&body);
            painter.setPen(QPen(QColor(0xff, 0xd8, 0x20), 3));
            painter.drawRect(body.rect().adjusted(1, 1, -2, -2));
        }
    }
    return *made.insert(key, body);
}

QColor KindColour(int kind)
{
    static const QColor colours[]
        = {QColor(0x4a, 0x7f, 0xc1), QColor(0x3f, 0x9e, 0x5a), QColor(0xc8, 0x8a, 0x2e),
           QColor(0xb0, 0x42, 0x42), QColor(0x7b, 0x5a, 0xb5), QColor(0x6f, 0x6f, 0x6f)};
    return kind >= 0 && kind < 6 ? colours[kind] : QColor(Qt::gray);
}

}  // namespace velmora
