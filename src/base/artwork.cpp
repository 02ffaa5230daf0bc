#include "base/artwork.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace velmora {

namespace {

const QString kArtFolder = QStringLiteral(":/art");

// Lower-cased name -> resource path.
const QHash<QString, QString> &artIndex()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> files;
        const QStringList entries = QDir(kArtFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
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

QImage render(QSvgRenderer &renderer, qreal ratio)
{
    registerArtFont();
    const QSize size = renderer.defaultSize();
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

ResourceNotFound::ResourceNotFound(const QString &name)
    : std::runtime_error(QStringLiteral("Resource %1 not found").arg(name).toStdString())
{
}

bool HasResourceBitmap(const QString &name)
{
    return artIndex().contains(name.toLower());
}

QImage ResourceBitmap(const QString &name, qreal devicePixelRatio)
{
    static QHash<QPair<QString, qreal>, QImage> cache;
    const qreal ratio = devicePixelRatio > 1.0 ? devicePixelRatio : 1.0;
    const auto key = qMakePair(name.toLower(), ratio);
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    const auto path = artIndex().constFind(key.first);
    if (path == artIndex().constEnd())
        throw ResourceNotFound(name);
    QSvgRenderer renderer(*path);
    return *cache.insert(key, render(renderer, ratio));
}

void DrawResourceBitmap(QPainter &painter, const QString &name, int x, int y)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    painter.drawImage(QPoint(x, y), ResourceBitmap(name, ratio));
}

QByteArray ResourceBitmapSource(const QString &name)
{
    const auto path = artIndex().constFind(name.toLower());
    if (path == artIndex().constEnd())
        throw ResourceNotFound(name);
    QFile file(*path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QImage RenderArtSource(const QByteArray &svg)
{
    QSvgRenderer renderer(svg);
    return render(renderer, 1.0);
}

QStringList ResourceBitmapNames()
{
    QStringList names;
    const QStringList entries = QDir(kArtFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : entries)
        names << file.chopped(4);
    return names;
}

}  // namespace velmora
