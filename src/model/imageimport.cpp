#include "model/imageimport.h"

#include "base/atomicfile.h"
#include "base/pathhelpers.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QUrl>
#include <QPainter>

namespace velmora {

namespace {

ImportedImage refused(const QString &error)
{
    ImportedImage result;
    result.error = error;
    return result;
}

// JPEG has no transparency: transparent parts become white, as on a page.
QImage flattenedForJpeg(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// Saves `picture` as a JPEG of quality 100 at `path`; "" when it was
// saved, otherwise why not.
QString saveAsJpeg(const QImage &picture, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    if (!writer.write(flattenedForJpeg(picture)))
        return LoadStr(9063).arg(writer.errorString());
    QString error;
    if (!WriteFileAtomically(path, bytes, &error))
        return LoadStr(9064).arg(path, error);
    return QString();
}

ImportedImage imported(const QString &diskPath, QSize size, const QString &htmlFolder)
{
    ImportedImage result;
    result.ok = true;
    result.diskPath = diskPath;
    result.size = size;
    // Stored references keep the Windows form the documents have always had.
    const QString relative =
        MakeRelativePath(JoinPath(htmlFolder, QStringLiteral("shouser")), diskPath, NativeSeparator).toLower();
    result.storedName = QString(relative).replace(NativeSeparator, WindowsSeparator);
    return result;
}

}  // namespace

QString ImagePickerFilter()
{
    return QStringLiteral(
        "All Graphic Files|*.jpg;*.bmp;*.gif;*.pcx;*.png;*.pcd;*.tif;*.tga;*.eps|jpeg|*.jpg|bmp|*.bmp|"
        "gif|*.gif|pcx|*.pcx|png|*.png|pcd|*.pcd|tif|*.tif|tga|*.tga|eps|*.eps");
}

QString ImportedFileName(const QString &chosenPath)
{
    const QString name = QFileInfo(chosenPath).fileName();
    return ReplaceAllNoCase(name, QStringLiteral(" "), QString()).toLower();
}

ImportedImage ImportBlockImage(const QString &chosenPath, const QString &htmlFolder,
                               const QString &graphicsFolder)
{
    // Read first, so that a picture the program cannot use leaves nothing
    // behind in the graphics folder.
    QImageReader reader(chosenPath);
    const QImage picture = reader.read();
    if (picture.isNull())
        return refused(LoadStr(9060).arg(QDir::toNativeSeparators(chosenPath), reader.errorString()));

    if (!QDir().mkpath(graphicsFolder))
        return refused(LoadStr(9061).arg(graphicsFolder));

    // Only the name is lower-cased: the folders above it keep their case.
    const QString name = ImportedFileName(chosenPath);
    QString target = JoinPath(graphicsFolder, name);
    QString error;
    if (QDir::cleanPath(QFileInfo(chosenPath).absoluteFilePath()) != QDir::cleanPath(target)) {
        QFile source(chosenPath);
        if (!source.open(QIODevice::ReadOnly) || !WriteFileAtomically(target, source.readAll(), &error))
            return refused(LoadStr(9062).arg(target, error));
    }

    const QString extension = QFileInfo(name).suffix().toUpper();
    if (extension != QLatin1String("JPG") && extension != QLatin1String("GIF")) {
        // The converted copy is named in lower case too, so that the name
        // the page refers to is the name on disk (file names here, and on
        // most web servers, are case-sensitive).
        const int dot = FindLast(0, name, QStringLiteral("."));
        const QString base = dot > 0 ? name.left(dot - 1) : name;
        const QString jpegName = base + QStringLiteral(".jpg");
        const QString jpegPath = JoinPath(graphicsFolder, jpegName);
        error = saveAsJpeg(picture, jpegPath);
        if (!error.isEmpty())
            return refused(error);
        target = jpegPath;
    }
    return imported(target, picture.size(), htmlFolder);
}

ImportedImage ImportPastedImage(const QImage &picture, const QString &htmlFolder, const QString &graphicsFolder)
{
    if (picture.isNull())
        return refused(LoadStr(9745));
    if (!QDir().mkpath(graphicsFolder))
        return refused(LoadStr(9061).arg(graphicsFolder));
    // A name of its own, so that no picture of the page is replaced.
    QString target;
    for (int number = 1; target.isEmpty() || QFileInfo::exists(target); ++number)
        target = JoinPath(graphicsFolder, QStringLiteral("pasted%1.jpg").arg(number));
    const QString error = saveAsJpeg(picture, target);
    if (!error.isEmpty())
        return refused(error);
    return imported(target, picture.size(), htmlFolder);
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
