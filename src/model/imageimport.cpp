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
    if (picture.isNull()) {
        return refused(LoadStr(9060)
                           .arg(QDir::toNativeSeparators(chosenPath), reader.errorString()));
    }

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
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        if (!writer.write(flattenedForJpeg(picture)))
            return refused(LoadStr(9063).arg(writer.errorString()));
        if (!WriteFileAtomically(jpegPath, bytes, &error))
            return refused(LoadStr(9064).arg(jpegPath, error));
        target = jpegPath;
    }

    ImportedImage result;
    result.ok = true;
    result.diskPath = target;
    result.size = picture.size();
    // Stored references keep the Windows form the documents have always had.
    const QString relative =
        MakeRelativePath(JoinPath(htmlFolder, QStringLiteral("shouser")), target, NativeSeparator).toLower();
    result.storedName = QString(relative).replace(NativeSeparator, WindowsSeparator);
    return result;
}

}  // namespace velmora
