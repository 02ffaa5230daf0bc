/*
 * Draws every resource bitmap and every SVG cursor under :/cursors onto one reference sheet.
 * collectTiles sorts the names, puts each into the first family of kFamilies whose pattern matches
 * it, and adds the cursors as a last group. RenderArtSheet then works in two passes. The first
 * wraps the tiles into rows at the given width and records where headings and tiles go, so the
 * sheet's height is known before the image is made. The second pass paints everything.
 */
#include "shell/artsheet.h"

#include "shell/artwork.h"

#include <QCollator>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace velmora {

namespace {

// One picture and the text drawn under it: the name and size for a bitmap, the file name without
// .svg for a cursor.
struct Tile {
    QString caption;
    QImage image;
};

// The families, in the order the sheet shows them; a name goes to the first
// family whose pattern matches it as a whole.
const char *const kFamilies[][2] = {
    {"Toolbar", "Toolbar|Toolbutt\\d"},
    {"Toolbar with the professional editor", "QM4.*"},
    {"Mascot", "WindyDog.*"},
    {"Bricks", "(Para|Link|Image|Heading|Email|Line)(_H)?"},
    {"Detail panel titles", ".*_T"},
    {"Builder canvas", "Page_.*"},
    {"Send screen", "Web_(Back|Rotate\\d)"},
    {"Upload", "Web_Upload\\d"},
    {"Send screen pieces", "Web_.*"},
    {"Fireworks", "Fire\\d+"},
    {"Bottom bar", "Logo|Preview|Max_.*|Min_.*|Exit_.*"},
    {"Splash, About and icons", ".*"},
};

// A new QImage's pixels are not initialised, so the transparent fill must come before painting at
// the SVG's default size.
QImage renderSvg(const QString &path)
{
    QSvgRenderer renderer(path);
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

QList<QPair<QString, QList<Tile>>> collectTiles()
{
    QStringList names = ResourceBitmapNames();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode sorts Fire2 before Fire10, and case is ignored.
    std::sort(names.begin(), names.end(), collator);

    QList<QPair<QString, QList<Tile>>> families;
    for (const auto &family : kFamilies)
        families.append({QString::fromLatin1(family[0]), {}});
    for (const QString &name : names) {
        for (qsizetype i = 0; i < families.size(); ++i) {
            // The anchored pattern must cover the whole name, so "Toolbar" matches but "Toolbar2"
            // does not. The final ".*" family takes whatever no earlier pattern claimed.
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(kFamilies[i][1])));
            if (pattern.match(name).hasMatch()) {
                const QImage image = ResourceBitmap(name);
                families[i].second.append(
                    {QStringLiteral("%1  %2×%3").arg(name).arg(image.width()).arg(image.height()), image});
                // The first match wins, so the order of kFamilies decides: Web_Upload1 lands in
                // Upload before the broader Web_.* is tried.
                break;
            }
        }
    }
    QList<Tile> cursors;
    const QStringList files = QDir(QStringLiteral(":/cursors")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : files) {
        const QImage image = renderSvg(QStringLiteral(":/cursors/") + file);
        cursors.append({file.chopped(4), image});
    }
    families.append({QStringLiteral("Cursors"), cursors});
    // Families no name matched, and Cursors when the folder has no SVG, get no heading.
    families.removeIf([](const auto &family) { return family.second.isEmpty(); });
    return families;
}

}  // namespace

QImage RenderArtSheet(int width)
{
    const int margin = 16, gap = 18, captionHeight = 16, headingHeight = 26;
    const auto families = collectTiles();
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(11);
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setPixelSize(15);
    headingFont.setBold(true);

    // Lay out first (rows wrap at the sheet's width), then paint.
    struct Placed {
        const Tile *tile;
        QPoint at;
    };
    QList<Placed> placed;
    QList<QPair<QString, int>> headings;
    int y = margin;
    for (const auto &family : families) {
        headings.append({family.first, y});
        y += headingHeight;
        int x = margin, rowHeight = 0;
        for (const Tile &tile : family.second) {
            // At least 60 pixels across, so a narrow picture leaves room for its caption.
            const int tileWidth = std::max(tile.image.width(), 60);
            // Wraps only when the row already holds a tile, so a picture wider than the sheet gets
            // a row of its own. At width 400, tiles 100 wide sit at x 16, 134 and 252; the next
            // would end at 470, past 384, so it starts a new row.
            if (x > margin && x + tileWidth > width - margin) {
                x = margin;
                y += rowHeight + captionHeight + gap;
                rowHeight = 0;
            }
            // Points into families, which stays unchanged through the paint pass.
            placed.append({&tile, QPoint(x, y)});
            x += tileWidth + gap;
            rowHeight = std::max(rowHeight, tile.image.height());
        }
        // Closes the last row, its captions and 6 extra pixels between families.
        y += rowHeight + captionHeight + gap + 6;
    }

    QImage sheet(width, y + margin, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xF4, 0xF6, 0xF9));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(headingFont);
    painter.setPen(QColor(0x23, 0x39, 0x5B));
    for (const auto &heading : headings) {
        // Baseline 16 pixels into the 26-pixel heading band, with a one-pixel rule at 21.
        painter.drawText(QPoint(margin, heading.second + 16), heading.first);
        painter.fillRect(QRect(margin, heading.second + 21, width - 2 * margin, 1), QColor(0xD3, 0xDC, 0xE6));
    }
    painter.setFont(captionFont);
    for (const Placed &p : placed) {
        // Silver behind each picture, as the program's window shows it.
        painter.fillRect(QRect(p.at, p.tile->image.size()), QColor(0xC0, 0xC0, 0xC0));
        painter.drawImage(p.at, p.tile->image);
        painter.setPen(QColor(0x23, 0x39, 0x5B));
        painter.drawText(QPoint(p.at.x(), p.at.y() + p.tile->image.height() + 12), p.tile->caption);
    }
    return sheet;
}

}  // namespace velmora
