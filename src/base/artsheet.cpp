/*
 * Builds one large reference image of the program's bitmaps for checking its artwork. collectTiles
 * sorts every bitmap name with naturalLess and puts it in the first family of kFamilies whose
 * pattern matches. It then adds the SVG cursors and the composed scenes from scenes and
 * toolbarWithZones. RenderArtSheet lays these tiles out in wrapping rows under family headings and
 * paints them with their captions. Empty families are dropped, so every heading has pictures under
 * it.
 */
#include "base/artsheet.h"

#include "base/artwork.h"
#include "base/toolbarzones.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace velmora {

namespace {

// One picture on the sheet; a newline in caption starts a second caption line under it.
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

// "Fire2" before "Fire10": runs of digits compare by their value.
bool naturalLess(const QString &a, const QString &b)
{
    // Splits a name into alternating runs of digits and non-digits, so "Fire10" becomes "Fire" and
    // "10".
    static const QRegularExpression parts(QStringLiteral("(\\d+|\\D+)"));
    auto ia = parts.globalMatch(a), ib = parts.globalMatch(b);
    while (ia.hasNext() && ib.hasNext()) {
        const QString pa = ia.next().captured(), pb = ib.next().captured();
        // Two digit runs compare by value, so "Fire2" against "Fire10" compares 2 with 10. Other
        // runs compare without case, and equal digit runs such as "007" and "7" move on to the
        // next run.
        if (pa.front().isDigit() && pb.front().isDigit()) {
            if (pa.toLongLong() != pb.toLongLong())
                return pa.toLongLong() < pb.toLongLong();
        } else if (const int c = pa.compare(pb, Qt::CaseInsensitive); c != 0) {
            return c < 0;
        }
    }
    // When every run so far is equal, the name with runs left over sorts later: "Fire" before
    // "Fire2". Equal names are not less.
    return !ia.hasNext() && ib.hasNext();
}

// The toolbar with the pill of `stage` over it, and over both the click
// zones (tinted, with their first and last x) and a frame round the ink of
// each stage's name: every name should sit inside its own zone.
QImage toolbarWithZones(bool pro, int stage)
{
    // The x position of each stage's pill, indexed by stage, so stage must be 0 to 4.
    const int pillLeft[] = {0, 103, 230, 354, 481};
    const QString toolbarName = pro ? QStringLiteral("QM4Toolbar") : QStringLiteral("Toolbar");
    // The QM4 prefix is used only for the professional editor's stages 2 to 4, and file names
    // count stages from 1: professional stage 3 gives "QM4Toolbutt4", plain stage 1 gives
    // "Toolbutt2".
    const QString pillName = QStringLiteral("%1Toolbutt%2")
                                 .arg(pro && stage >= 2 ? QStringLiteral("QM4") : QString())
                                 .arg(stage + 1);
    QImage toolbar = ResourceBitmap(toolbarName);
    QPainter painter(&toolbar);
    DrawResourceBitmap(painter, pillName, pillLeft[stage], 0);

    const QColor zoneColours[ToolbarZoneCount] = {QColor(0x2E, 0x86, 0xDE), QColor(0x3B, 0xAA, 0x6E),
                                                  QColor(0x8A, 0x63, 0xD2), QColor(0xE0, 0x53, 0x4A)};
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    painter.setFont(font);
    // Each zone gets a solid 8-pixel band in its colour at the top, labelled in white with its
    // first and last x, and a faint tint (alpha 36 of 255) over the rest of the toolbar's height.
    for (int zone = 0; zone < ToolbarZoneCount; ++zone) {
        const ToolbarZone range = ToolbarZoneOf(zone);
        QColor tint = zoneColours[zone];
        tint.setAlpha(36);
        painter.fillRect(QRect(range.first, 0, range.last - range.first + 1, 8), zoneColours[zone]);
        painter.fillRect(QRect(range.first, 8, range.last - range.first + 1, toolbar.height() - 8), tint);
        painter.setPen(Qt::white);
        painter.drawText(QRect(range.first + 2, -1, 80, 10), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1-%2").arg(range.first).arg(range.last));
        // The name's ink: from the pill for the current stage, else from the
        // toolbar itself.
        QRect ink = zone == stage ? ToolbarLabelInk(pillName, zone).translated(pillLeft[stage], 0)
                                  : ToolbarLabelInk(toolbarName, zone);
        painter.setPen(QPen(zoneColours[zone].darker(130), 1));
        // Shrunk by one pixel on the right and bottom so the 1-pixel outline lies on the ink's
        // last column and row, not one past them.
        painter.drawRect(ink.adjusted(0, 0, -1, -1));
    }
    // Past the send zone a click does nothing.
    painter.fillRect(QRect(ToolbarLastClickableX + 1, 0, toolbar.width() - ToolbarLastClickableX - 1, 8),
                     QColor(0x66, 0x76, 0x8A));
    painter.setPen(Qt::white);
    painter.drawText(QRect(ToolbarLastClickableX + 3, -1, 120, 10), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("no stage"));
    // Stage 4 is framed in the no-stage grey, not in a zone colour, and only when its own pill is
    // drawn.
    if (stage == 4) {
        painter.setPen(QPen(QColor(0x66, 0x76, 0x8A), 1));
        painter.drawRect(ToolbarLabelInk(pillName, 4).translated(pillLeft[stage], 0).adjusted(0, 0, -1, -1));
    }
    return toolbar;
}

// A few pictures put together as the program puts them together, to judge
// whether they belong to one another.
QList<Tile> scenes()
{
    QList<Tile> tiles;
    // Ten toolbar tiles: the plain and the professional toolbar, each with every stage from 0 to 4
    // current.
    for (bool pro : {false, true}) {
        for (int stage = 0; stage < 5; ++stage)
            tiles.append({QStringLiteral("%1toolbar, stage %2 current; click zones and the names' ink")
                              .arg(pro ? QStringLiteral("professional editor's ") : QString())
                              .arg(stage),
                          toolbarWithZones(pro, stage)});
    }
    {
        QImage toolbar = ResourceBitmap(QStringLiteral("Toolbar"));
        QPainter painter(&toolbar);
        DrawResourceBitmap(painter, QStringLiteral("WindyDog"), 220, 12);
        tiles.append({QStringLiteral("toolbar, mascot walking"), toolbar});
    }
    {
        // A silver canvas with the bricks in a left column 22 pixels apart and a sample page in a
        // right column 31 pixels apart.
        QImage canvas(301, 273, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(QColor(0xC0, 0xC0, 0xC0));
        QPainter painter(&canvas);
        DrawResourceBitmap(painter, QStringLiteral("Page_Back"), 0, 1);
        const char *const bricks[] = {"Para", "Link", "Image", "Heading", "Email", "Line"};
        for (int i = 0; i < 6; ++i)
            DrawResourceBitmap(painter, QLatin1String(bricks[i]), 1, 1 + 22 * i);
        const char *const page[] = {"Heading", "Para", "Image_H", "Line", "Link", "Email"};
        for (int r = 0; r < 6; ++r)
            DrawResourceBitmap(painter, QLatin1String(page[r]), 199, 1 + 31 * r);
        // Placed at x -10, so its leftmost 10 pixels fall outside the canvas.
        DrawResourceBitmap(painter, QStringLiteral("Page_BuzzBack"), -10, 248);
        painter.setPen(QColor(0x23, 0x39, 0x5B));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        painter.setFont(font);
        painter.drawText(QPoint(17, 148), QStringLiteral(" Web Blocks"));
        painter.drawText(QPoint(3, 235), QStringLiteral("Delete Web Block"));
        tiles.append({QStringLiteral("builder canvas"), canvas});
    }
    {
        QImage web = ResourceBitmap(QStringLiteral("Web_Back"));
        QPainter painter(&web);
        DrawResourceBitmap(painter, QStringLiteral("Web_LeftUp"), 0, 0);
        DrawResourceBitmap(painter, QStringLiteral("Web_RightUp"), 356, 0);
        DrawResourceBitmap(painter, QStringLiteral("Web_Page"), 320, 114);
        DrawResourceBitmap(painter, QStringLiteral("Web_Tucows"), 172, 90);
        tiles.append({QStringLiteral("send screen"), web});
        // A fresh copy of the background, since the first copy has already been painted on.
        QImage turning = ResourceBitmap(QStringLiteral("Web_Back"));
        QPainter turn(&turning);
        DrawResourceBitmap(turn, QStringLiteral("Web_Rotate2"), 72, 0);
        DrawResourceBitmap(turn, QStringLiteral("Web_Upload5"), 290, 80);
        tiles.append({QStringLiteral("turning, page flying"), turning});
    }
    return tiles;
}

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
    // Names are sorted before grouping, so each family lists its members in natural order.
    std::sort(names.begin(), names.end(), naturalLess);

    QList<QPair<QString, QList<Tile>>> families;
    // Every family is added, in table order, before any name is placed, so the sheet follows the
    // table's order rather than the names'.
    for (const auto &family : kFamilies)
        families.append({QString::fromLatin1(family[0]), {}});
    for (const QString &name : names) {
        // The first match wins, and the last pattern matches anything, so every name is placed:
        // "Page_T" goes to Detail panel titles before Builder canvas, and "Web_Upload3" goes to
        // Upload before Send screen pieces.
        for (qsizetype i = 0; i < families.size(); ++i) {
            // anchoredPattern makes the pattern match the whole name only; the expression is
            // rebuilt for every name and family.
            const QRegularExpression pattern(
                QRegularExpression::anchoredPattern(QString::fromLatin1(kFamilies[i][1])));
            if (pattern.match(name).hasMatch()) {
                const QImage image = ResourceBitmap(name);
                families[i].second.append(
                    {QStringLiteral("%1\n%2 × %3").arg(name).arg(image.width()).arg(image.height()), image});
                break;
            }
        }
    }
    QList<Tile> cursors;
    const QStringList files
        = QDir(QStringLiteral(":/cursors")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : files) {
        const QImage image = renderSvg(QStringLiteral(":/cursors/") + file);
        // The caption is the file name without ".svg".
        cursors.append({file.chopped(4), image});
    }
    families.append({QStringLiteral("Cursors"), cursors});
    families.append({QStringLiteral("Put together"), scenes()});
    families.removeIf([](const auto &family) { return family.second.isEmpty(); });
    return families;
}

}  // namespace

QImage RenderArtSheet(int width)
{
    const int margin = 16, gap = 18, captionHeight = 30, headingHeight = 26;
    const auto families = collectTiles();
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(11);
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setPixelSize(15);
    headingFont.setBold(true);

    // Lay out first (rows wrap at the sheet's width), then paint.
    struct Placed {
        // Points into families, which lives until this function returns, so each pointer stays
        // valid through painting.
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
            // Every slot is at least 92 pixels wide, so a narrow picture still leaves room for its
            // caption.
            const int tileWidth = std::max(tile.image.width(), 92);
            // A row wraps when the tile would cross the right margin, but never before a row's
            // first tile, so a tile wider than the sheet runs past the edge. With width 800, x 700
            // and tileWidth 92, 792 is more than 784, so the tile starts the next row.
            if (x > margin && x + tileWidth > width - margin) {
                x = margin;
                // The next row starts below this row's tallest picture, plus the caption space and
                // the gap.
                y += rowHeight + captionHeight + gap;
                rowHeight = 0;
            }
            placed.append({&tile, QPoint(x, y)});
            x += tileWidth + gap;
            rowHeight = std::max(rowHeight, tile.image.height());
        }
        // After a family's last row, 6 extra pixels separate it from the next heading.
        y += rowHeight + captionHeight + gap + 6;
    }

    // The height is known only once the layout is done: the final y plus the bottom margin.
    QImage sheet(width, y + margin, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xF4, 0xF6, 0xF9));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(headingFont);
    painter.setPen(QColor(0x23, 0x39, 0x5B));
    for (const auto &heading : headings) {
        // The heading's baseline sits 16 pixels into its slot, with a 1-pixel rule at 21, inside
        // the 26-pixel heading height.
        painter.drawText(QPoint(margin, heading.second + 16), heading.first);
        painter.fillRect(QRect(margin, heading.second + 21, width - 2 * margin, 1), QColor(0xD3, 0xDC, 0xE6));
    }
    painter.setFont(captionFont);
    for (const Placed &p : placed) {
        // Silver behind each picture, as the program's window shows it.
        painter.fillRect(QRect(p.at, p.tile->image.size()), QColor(0xC0, 0xC0, 0xC0));
        painter.drawImage(p.at, p.tile->image);
        painter.setPen(QColor(0x23, 0x39, 0x5B));
        const QStringList lines = p.tile->caption.split(u'\n');
        // Caption lines start 12 pixels below the picture and are 13 apart, so two lines fit in
        // the 30-pixel caption space.
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(QPoint(p.at.x(), p.at.y() + p.tile->image.height() + 12 + 13 * int(i)),
                             lines[i]);
    }
    return sheet;
}

}  // namespace velmora
