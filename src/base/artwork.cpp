/*
 * Maps picture names to SVG files under the art folder and turns them into images. A lower-cased
 * name index is built once from the folder listing. Rendered images are kept per name and pixel
 * ratio, and sizes per name, in function-level caches that are never cleared. ResourceBitmap,
 * DrawResourceBitmap and RenderArtSource all go through one render helper. ResourceBitmapSize
 * reads the root element's width and height without drawing, and asks the renderer only when those
 * are not plain pixel numbers.
 */
#include "base/artwork.h"

#include "base/stringtable.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace velmora {

namespace {

const QString kArtFolder = QStringLiteral(":/art");

// Lower-cased name -> resource path.
const QHash<QString, QString> &artIndex()
{
    // Built on first use and never rebuilt. Of two files whose names differ only in case, the one
    // inserted later replaces the earlier.
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> files;
        const QStringList entries = QDir(kArtFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
        // chopped(4) drops ".svg", so "Mascot.svg" is found under the key "mascot".
        for (const QString &file : entries)
            files.insert(file.chopped(4).toLower(), kArtFolder + u'/' + file);
        return files;
    }();
    return index;
}

// The pictures name their type face as a CSS list, "Liberation Sans, Arial,
// sans-serif"; the SVG reader hands that text on whole as one family name,
// so the list is taught to the font look-up once.
void registerArtFont()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("Liberation Sans, Arial, sans-serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("Arimo"), QStringLiteral("Sans Serif")});
        return true;
    }();
    Q_UNUSED(done);
}

// The image has the SVG's size times the ratio: 32x24 at 1.5 gives 48x36 pixels. Marking it with
// ratio 1.5 makes painters place it as 32x24 logical pixels.
QImage render(QSvgRenderer &renderer, qreal ratio)
{
    registerArtFont();
    const QSize size = renderer.defaultSize();
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so parts the SVG leaves unpainted would hold
    // garbage without this fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    // The painter is finished before the image is changed and returned, so the returned copy holds
    // every stroke.
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

// The width and height the SVG's root element gives, as the renderer takes
// them; invalid when they are missing or not plain numbers of pixels.
QSize declaredSize(QIODevice &file)
{
    QXmlStreamReader reader(&file);
    // Steps past the XML declaration, comments and doctype to the root element.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement())
        return {};
    const QXmlStreamAttributes attributes = reader.attributes();
    // Examples: "24px" and "24" give 24, and "24.6" rounds to 25. "2em", "100%", "0" and a missing
    // attribute give -1.
    const auto pixels = [&attributes](QLatin1String attribute) {
        QStringView text = attributes.value(attribute);
        if (text.endsWith(u"px"))
            text.chop(2);
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && value > 0 ? qRound(value) : -1;
    };
    // A -1 in either dimension makes the size invalid, which sends the caller to the renderer
    // instead.
    return QSize(pixels(QLatin1String("width")), pixels(QLatin1String("height")));
}

}  // namespace

QString ResourceNotFoundText(const QString &name)
{
    return LoadStr(9000).arg(name);
}

bool HasResourceBitmap(const QString &name)
{
    return artIndex().contains(name.toLower());
}

QImage ResourceBitmap(const QString &name, qreal devicePixelRatio, QString *error)
{
    static QHash<QPair<QString, qreal>, QImage> cache;
    // Ratios of 1 or below, including zero and negative ones, are all rendered and cached as 1.
    const qreal ratio = devicePixelRatio > 1.0 ? devicePixelRatio : 1.0;
    const auto key = qMakePair(name.toLower(), ratio);
    const auto cached = cache.constFind(key);
    // Only found pictures are cached, so an unknown name repeats the index look-up and resets
    // `error` on every call.
    if (cached != cache.constEnd())
        return *cached;
    const auto path = artIndex().constFind(key.first);
    if (path == artIndex().constEnd()) {
        if (error)
            *error = ResourceNotFoundText(name);
        return {};
    }
    QSvgRenderer renderer(*path);
    // insert returns an iterator to the stored image, so the caller gets what the cache now holds.
    return *cache.insert(key, render(renderer, ratio));
}

QSize ResourceBitmapSize(const QString &name)
{
    static QHash<QString, QSize> sizes;
    const QString key = name.toLower();
    const auto known = sizes.constFind(key);
    if (known != sizes.constEnd())
        return *known;
    const auto path = artIndex().constFind(key);
    if (path == artIndex().constEnd())
        return {};
    QFile file(*path);
    QSize size = file.open(QIODevice::ReadOnly) ? declaredSize(file) : QSize();
    if (!size.isValid())  // sized some other way (a view box alone): the renderer knows
        size = QSvgRenderer(*path).defaultSize();
    return *sizes.insert(key, size);
}

bool DrawResourceBitmap(QPainter &painter, const QString &name, int x, int y, QString *error)
{
    // With no device on the painter the picture is drawn at ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QImage picture = ResourceBitmap(name, ratio, error);
    if (picture.isNull()) {
        // With `error` given, reporting is left to the caller. Otherwise the message goes to
        // stderr so the failure is not silent.
        if (!error)
            std::fprintf(stderr, "velmora: %s\n", qPrintable(ResourceNotFoundText(name)));
        return false;
    }
    painter.drawImage(QPoint(x, y), picture);
    return true;
}

QByteArray ResourceBitmapSource(const QString &name, QString *error)
{
    const auto path = artIndex().constFind(name.toLower());
    // The file gets an empty name when the look-up fails, so one test covers both an unknown name
    // and an unreadable file.
    QFile file(path == artIndex().constEnd() ? QString() : *path);
    if (path == artIndex().constEnd() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ResourceNotFoundText(name);
        return {};
    }
    return file.readAll();
}

// Nothing is cached here: every call parses and renders the given text again.
QImage RenderArtSource(const QByteArray &svg, qreal devicePixelRatio)
{
    QSvgRenderer renderer(svg);
    return render(renderer, devicePixelRatio > 1.0 ? devicePixelRatio : 1.0);
}

QStringList ResourceBitmapNames()
{
    QStringList names;
    // Reads the folder again rather than the index, so names keep the file's own case. Two files
    // differing only in case both appear here, while the index holds one.
    const QStringList entries = QDir(kArtFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : entries)
        names << file.chopped(4);
    return names;
}

}  // namespace velmora
