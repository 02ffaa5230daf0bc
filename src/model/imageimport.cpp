#include "model/imageimport.h"

#include "base/atomicfile.h"
#include "base/pathhelpers.h"
#include "base/picturemetadata.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"

#include <memory>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPromise>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

namespace velmora {

namespace {

// Photos are written at a quality at which the loss does not show on a
// page, at about a sixth of the bytes of quality 100.
constexpr int PhotoQuality = 85;
// A picture with at most this many colours is a drawing, kept lossless.
constexpr int FewColours = 256;

constexpr int CannotReadText = 9060;
constexpr int FolderNotMadeText = 9061;
constexpr int CannotWriteText = 11204;
constexpr int CannotSaveText = 9064;
constexpr int ClipboardUnusableText = 9745;

// The formats the picker offers (when a reader for them is installed), by
// the extensions their files have.
const struct {
    const char *format;
    const char *extensions;
} pickedFormats[] = {
    {"jpeg", "*.jpg;*.jpeg"}, {"png", "*.png"},         {"gif", "*.gif"}, {"webp", "*.webp"},
    {"bmp", "*.bmp"},         {"tiff", "*.tif;*.tiff"}, {"tga", "*.tga"},
};

ImportedImage refused(const QString &error)
{
    ImportedImage result;
    result.error = error;
    return result;
}

QString extensionFor(const QByteArray &format)
{
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}

bool hasTransparentPixels(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) < 255)
                return true;
    }
    return false;
}

bool hasFewColours(const QImage &picture)
{
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono
        || picture.format() == QImage::Format_MonoLSB)
        return true;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() > FewColours)
                return false;
        }
    }
    return true;
}

// A JPEG is decoded straight at a half, a quarter or an eighth of its
// size when that is still at least `wanted` (in the file's own
// orientation): far quicker, and far less memory, than the whole picture.
QSize jpegDecodeSize(QSize stored, QSize wanted)
{
    QSize decoded = stored;
    for (int denominator : {2, 4, 8}) {
        const QSize reduced((stored.width() + denominator - 1) / denominator,
                            (stored.height() + denominator - 1) / denominator);
        if (reduced.width() < wanted.width() || reduced.height() < wanted.height())
            break;
        decoded = reduced;
    }
    return decoded;
}

// The picture as it will be written; `error` filled when it cannot be.
QByteArray encoded(const QImage &picture, const QByteArray &format, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg" || format == "webp")
        writer.setQuality(PhotoQuality);
    const QImage written = format == "jpeg" ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    if (!writer.write(written)) {
        *error = LoadStr(CannotWriteText).arg(QString::fromLatin1(format).toUpper(), writer.errorString());
        return {};
    }
    return bytes;
}

ImportedImage imported(const QString &diskPath, QSize size, QSize originalSize, const QString &htmlFolder)
{
    ImportedImage result;
    result.ok = true;
    result.diskPath = diskPath;
    result.size = size;
    result.originalSize = originalSize;
    // Stored references keep the Windows form the documents have always had.
    const QString relative
        = MakeRelativePath(JoinPath(htmlFolder, QStringLiteral("shouser")), diskPath, NativeSeparator)
              .toLower();
    result.storedName = QString(relative).replace(NativeSeparator, WindowsSeparator);
    return result;
}

bool samePlace(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
           == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

ImportedImage written(const QByteArray &bytes, const QString &target, QSize size, QSize originalSize,
                      const QString &htmlFolder)
{
    QString error;
    if (!WriteFileAtomically(target, bytes, &error))
        return refused(LoadStr(CannotSaveText).arg(target, error));
    return imported(target, size, originalSize, htmlFolder);
}

}  // namespace

QString ImagePickerFilter()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList all;
    QStringList each;
    for (const auto &entry : pickedFormats) {
        if (!readable.contains(entry.format))
            continue;
        all << QLatin1String(entry.extensions);
        each << QLatin1String(entry.format) + u'|' + QLatin1String(entry.extensions);
    }
    return QStringLiteral("All Graphic Files|") + all.join(u';') + u'|' + each.join(u'|');
}

QString ImportedFileName(const QString &chosenPath)
{
    const QString name = QFileInfo(chosenPath).fileName();
    return ReplaceAllNoCase(name, QStringLiteral(" "), QString()).toLower();
}

QSize SizeForPage(QSize size, int longestSide)
{
    if (longestSide <= 0 || std::max(size.width(), size.height()) <= longestSide)
        return size;
    const double factor = double(longestSide) / std::max(size.width(), size.height());
    return QSize(std::max(1, qRound(size.width() * factor)), std::max(1, qRound(size.height() * factor)));
}

QByteArray WebPictureFormat(const QByteArray &readFormat, const QImage &picture)
{
    if (readFormat == "jpeg" || readFormat == "png" || readFormat == "gif" || readFormat == "webp")
        return readFormat;
    return hasTransparentPixels(picture) || hasFewColours(picture) ? QByteArray("png") : QByteArray("jpeg");
}

ImportedImage ImportBlockImage(const QString &chosenPath, const QString &htmlFolder,
                               const QString &graphicsFolder, const PictureSettings &settings)
{
    // Read first, so that a picture the program cannot use leaves nothing
    // behind in the graphics folder.
    QFile source(chosenPath);
    if (!source.open(QIODevice::ReadOnly))
        return refused(
            LoadStr(CannotReadText).arg(QDir::toNativeSeparators(chosenPath), source.errorString()));
    const QByteArray original = source.readAll();
    source.close();
    QBuffer originalBuffer;
    originalBuffer.setData(original);
    QImageReader reader(&originalBuffer);
    reader.setAutoTransform(true);
    const QByteArray readFormat = reader.format();
    const QSize stored = reader.size();
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const bool reoriented = reader.transformation() != QImageIOHandler::TransformationNone;
    const QSize upright = turned ? stored.transposed() : stored;
    // A GIF may move; scaling would keep only its first picture.
    const QSize wanted = readFormat == "gif" ? upright : SizeForPage(upright, settings.LongestSide);
    if (readFormat == "jpeg" && stored.isValid() && wanted != upright)
        reader.setScaledSize(jpegDecodeSize(stored, turned ? wanted.transposed() : wanted));
    QImage picture = reader.read();
    if (picture.isNull())
        return refused(
            LoadStr(CannotReadText).arg(QDir::toNativeSeparators(chosenPath), reader.errorString()));
    if (picture.size() != wanted)
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    if (!QDir().mkpath(graphicsFolder))
        return refused(LoadStr(FolderNotMadeText).arg(graphicsFolder));

    const QByteArray format = WebPictureFormat(readFormat, picture);
    const bool pixelsChange = wanted != upright || reoriented || format != readFormat;
    // Only the name is lower-cased: the folders above it keep their case.
    QString name = ImportedFileName(chosenPath);
    if (format != readFormat)
        name = QFileInfo(name).completeBaseName() + u'.' + extensionFor(format);
    QString target = JoinPath(graphicsFolder, name);

    ImportedImage result;
    if (!pixelsChange && samePlace(chosenPath, target)) {
        // The user's file is not changed: one that lies in the graphics
        // folder already is used as it is (the upload sends it without its
        // personal data).
        result = imported(target, picture.size(), upright, htmlFolder);
    } else if (!pixelsChange) {
        // The picture goes as it is; a JPEG only loses its personal data.
        QByteArray bytes = original;
        if (readFormat == "jpeg" && settings.RemovePersonalData)
            bytes = JpegWithoutPersonalData(original);
        QString error;
        // Metadata the library cannot follow: the pixels alone go.
        if (bytes.isEmpty() && (bytes = encoded(picture, format, &error)).isEmpty())
            return refused(error);
        result = written(bytes, target, picture.size(), upright, htmlFolder);
    } else {
        QString error;
        QByteArray bytes = encoded(picture, format, &error);
        if (bytes.isEmpty())
            return refused(error);
        if (readFormat == "jpeg" && format == "jpeg")
            bytes = JpegWithMetadataOf(bytes, original, !settings.RemovePersonalData);
        // Never over the picked file itself.
        if (samePlace(chosenPath, target))
            target = JoinPath(graphicsFolder,
                              QFileInfo(name).completeBaseName()
                                  + QStringLiteral("-%1x%2.").arg(wanted.width()).arg(wanted.height())
                                  + QFileInfo(name).suffix());
        result = written(bytes, target, picture.size(), upright, htmlFolder);
    }
    result.sourcePath = chosenPath;
    return result;
}

ImportedImage ImportPastedImage(const QImage &picture, const QString &htmlFolder,
                                const QString &graphicsFolder, const PictureSettings &settings)
{
    if (picture.isNull())
        return refused(LoadStr(ClipboardUnusableText));
    if (!QDir().mkpath(graphicsFolder))
        return refused(LoadStr(FolderNotMadeText).arg(graphicsFolder));
    const QSize wanted = SizeForPage(picture.size(), settings.LongestSide);
    const QImage scaled = wanted == picture.size()
                              ? picture
                              : picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray format = WebPictureFormat(QByteArray(), scaled);
    // A name of its own, so that no picture of the page is replaced.
    QString target;
    for (int number = 1; target.isEmpty() || QFileInfo::exists(target); ++number)
        target
            = JoinPath(graphicsFolder, QStringLiteral("pasted%1.%2").arg(number).arg(extensionFor(format)));
    QString error;
    const QByteArray bytes = encoded(scaled, format, &error);
    if (bytes.isEmpty())
        return refused(error);
    return written(bytes, target, wanted, picture.size(), htmlFolder);
}

QFuture<QList<ImportedImage>> ImportBeside(std::function<QList<ImportedImage>()> work)
{
    auto promise = std::make_shared<QPromise<QList<ImportedImage>>>();
    QFuture<QList<ImportedImage>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

void TakePicture(TBlockImage &record, const ImportedImage &picture)
{
    record.FileName = picture.storedName;
    record.Height = QString::number(picture.size.height());
    record.Width = QString::number(picture.size.width());
}

QStringList PictureFilesIn(const QMimeData &data)
{
    QStringList files;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

}  // namespace velmora
