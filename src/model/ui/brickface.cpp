#include "model/ui/brickface.h"

#include "base/appfolders.h"
#include "base/artwork.h"
#include "model/canvasgeometry.h"
#include "model/spokenblock.h"
#include "model/ui/canvasart.h"
#include "model/webchunk.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>

namespace velmora {

namespace {

using namespace canvas;

// Right of the kind's coloured square, inside the brick's rim.
const QRect ContentArea(26, 2, BlockWidth - 26 - 4, BlockHeight - 4);
constexpr int ThumbnailWidth = 28;
constexpr int ThumbnailHeight = 16;
const QColor Ink(0x23, 0x39, 0x5b);  // the art's own dark blue

// The picture of an Image block, small; null when its file cannot be read.
// Kept while the file stays as it is, so that selecting does not read it again.
QImage thumbnailOf(const TBlockImage &image)
{
    static QHash<QString, std::pair<QDateTime, QImage>> made;
    QString reference = image.FileName.trimmed();
    reference.replace(u'\\', u'/');
    if (reference.isEmpty())
        return {};
    // Relative to the HTML folder, as the page refers to it; a full path as it stands.
    const QString path = QDir(HTMLFolder()).filePath(reference);
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    const QDateTime changed = file.lastModified();
    if (const auto found = made.constFind(path); found != made.constEnd() && found->first == changed)
        return found->second;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())  // read small: a phone photo need not be decoded whole
        reader.setScaledSize(size.scaled(ThumbnailWidth * 2, ThumbnailHeight * 2, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    made.insert(path, {changed, picture});
    return picture;
}

QFont contentFont(const TWebChunk &chunk)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    font.setBold(chunk.Heading() != nullptr);
    font.setUnderline(chunk.Link() || chunk.Email());
    return font;
}

void drawWords(QPainter &painter, const QRect &area, const QString &words)
{
    const QString line = painter.fontMetrics().elidedText(words.simplified(), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, line);
}

// A rule as wide on the brick as the line is on the page, and the width
// beside it ("100 %" for a line across the whole page).
void drawLine(QPainter &painter, const TBlockLine &line)
{
    QString label = LineWidthText(line);
    bool isNumber = false;
    const double percent = label.chopped(std::min<qsizetype>(2, label.size())).toDouble(&isNumber);
    if (label.isEmpty())
        label = QStringLiteral("100 %");
    QFont small = painter.font();
    small.setPixelSize(9);
    painter.setFont(small);
    const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
    const QRect labelArea(ContentArea.right() - labelWidth, ContentArea.top(), labelWidth,
                          ContentArea.height());
    painter.drawText(labelArea, Qt::AlignRight | Qt::AlignVCenter, label);

    const int room = labelArea.left() - 4 - ContentArea.left();
    const int width = isNumber ? std::clamp(int(room * percent / 100.0 + 0.5), 1, room) : room;
    const QChar digit = line.Thickness.isEmpty() ? QChar(u'6') : line.Thickness.at(0);
    const int thickness = digit >= u'1' && digit <= u'6' ? (digit.digitValue() + 1) / 2 : 3;
    const int left = ContentArea.left() + (room - width) / 2;
    painter.fillRect(QRect(left, ContentArea.center().y() - thickness / 2, width, thickness),
                     painter.pen().color());
}

// The kind's own picture with its word, for a block that shows nothing yet.
QPixmap kindPicture(int kind, bool highlighted, qreal ratio)
{
    const QString name = BrickArtName(kind) + (highlighted ? QStringLiteral("_H") : QString());
    if (const QImage art = ResourceBitmap(name, ratio); !art.isNull())
        return QPixmap::fromImage(art);
    return BrickBody(kind, highlighted, ratio);
}

}  // namespace

QPixmap PageBrickPicture(const TWebChunk &chunk, bool highlighted, qreal ratio)
{
    const QString words = BlockContent(chunk);
    const TBlockImage *image = chunk.Image();
    const QImage thumbnail = image ? thumbnailOf(*image) : QImage();
    if (words.trimmed().isEmpty() && thumbnail.isNull() && !chunk.Line())
        return kindPicture(chunk.Kind(), highlighted, ratio);

    QPixmap picture = BrickBody(chunk.Kind(), highlighted, ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(highlighted ? QColor(Qt::white) : Ink);
    painter.setFont(contentFont(chunk));
    QRect area = ContentArea;
    if (const TBlockLine *line = chunk.Line()) {
        drawLine(painter, *line);
        return picture;
    }
    if (!thumbnail.isNull()) {
        const QSize size = thumbnail.size().scaled(ThumbnailWidth, ThumbnailHeight, Qt::KeepAspectRatio);
        const QRect place(QPoint(area.left(), area.center().y() - size.height() / 2 + 1), size);
        painter.drawImage(place, thumbnail);
        area.setLeft(place.right() + 4);
    }
    drawWords(painter, area, words);
    return picture;
}

}  // namespace velmora
