#include "base/toolbarzones.h"

#include "base/artwork.h"

#include <QImage>

#include <algorithm>
#include <climits>

namespace velmora {

namespace {

constexpr int kZoneWidth = 140;

// The box of the pixels in which two pictures of one size differ, looking
// only at the columns from `first` to `last`.
QRect differingPixels(const QImage &a, const QImage &b, int first = 0, int last = INT_MAX)
{
    QRect box;
    last = std::min(last, a.width() - 1);
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = std::max(first, 0); x <= last; ++x) {
            if (rowA[x] != rowB[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

int ToolbarZoneAt(int x)
{
    // A release dragged off the picture's left edge is not a click on it.
    if (x < 0 || x > ToolbarLastClickableX)
        return -1;
    return x / kZoneWidth;
}

ToolbarZone ToolbarZoneOf(int stage)
{
    if (stage < 0 || stage >= ToolbarZoneCount)
        return {};
    const int first = stage * kZoneWidth;
    return {first, std::min(first + kZoneWidth - 1, ToolbarLastClickableX)};
}

QRect ToolbarLabelInk(const QString &name, int stage, QString *error)
{
    // The picture as drawn, against the same picture with the name hidden.
    const QByteArray source = ResourceBitmapSource(name, error);
    const QByteArray group = "<g id=\"stage" + QByteArray::number(stage) + '"';
    if (!source.contains(group))
        return {};
    QByteArray hidden = source;
    hidden.replace(group, group + " display=\"none\"");
    const QImage shown = RenderArtSource(source);
    const QImage without = RenderArtSource(hidden);
    return differingPixels(shown, without);
}

QList<QRect> ToolbarLabelInks(const QString &name, QString *error)
{
    const QByteArray source = ResourceBitmapSource(name, error);
    QByteArray hidden = source;
    for (int stage = 0; stage < ToolbarZoneCount; ++stage) {
        const QByteArray group = "<g id=\"stage" + QByteArray::number(stage) + '"';
        hidden.replace(group, group + " display=\"none\"");
    }
    QList<QRect> inks(ToolbarZoneCount);
    if (hidden == source)
        return inks;
    const QImage shown = RenderArtSource(source);
    const QImage without = RenderArtSource(hidden);
    for (int stage = 0; stage < ToolbarZoneCount; ++stage) {
        const ToolbarZone zone = ToolbarZoneOf(stage);
        inks[stage] = differingPixels(shown, without, zone.first, zone.last);
    }
    return inks;
}

}  // namespace velmora
