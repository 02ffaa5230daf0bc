/*
 * Makes test pictures and reads their metadata back. PhotoPicture paints the pixels, and
 * EncodedPicture turns them into file bytes in memory. PhoneTagged adds EXIF fields to JPEG bytes
 * through Exiv2, and ExifKeys lists the EXIF keys that a saved file carries. Together they let a
 * test check what an import or upload kept or dropped.
 */
#include "support/picturefixtures.h"

#include <exiv2/exiv2.hpp>

#include <QBuffer>
#include <QImageWriter>

namespace velmora::test {

QImage PhotoPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Each pixel takes its half's base colour and shifts it by position, so the picture
            // has many colours while each half stays near its base. For x=3, y=2 the red rises by
            // (21+26)%31=16, the green by 3+2=5, and the blue falls by (15+6)%23=21; every channel
            // stays within 0..255.
            const QColor base = x < size.width() / 2 ? PhotoLeft : PhotoRight;
            picture.setPixelColor(x, y,
                                  QColor(base.red() + (x * 7 + y * 13) % 31, base.green() + x % 16 + y % 16,
                                         base.blue() - (x * 5 + y * 3) % 23));
        }
    }
    return picture;
}

QByteArray EncodedPicture(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The quality setting only affects lossy formats such as jpeg.
    writer.setQuality(95);
    writer.write(picture);
    return bytes;
}

QByteArray PhoneTagged(const QByteArray &jpeg, int orientation)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()),
                                           long(jpeg.size()));
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    exif["Exif.Image.Make"] = "Phonemaker";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 8/1 2940/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "11/1 34/1 3120/100";
    exif["Exif.Photo.BodySerialNumber"] = "SN-4711";
    exif["Exif.Photo.CameraOwnerName"] = "Ada Example";
    exif["Exif.Image.Artist"] = "Ada Example Photography";
    exif["Exif.Image.Copyright"] = "(c) 2026 Ada Example";
    // writeMetadata rewrites the image inside Exiv2's memory io. Reading that io from its start
    // copies the tagged bytes out.
    image->writeMetadata();
    Exiv2::BasicIo &io = image->io();
    io.open();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buffer = io.read(long(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), buffer.size_);
}

QStringList ExifKeys(const QString &path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    QStringList keys;
    for (const Exiv2::Exifdatum &datum : image->exifData())
        keys << QString::fromStdString(datum.key());
    return keys;
}

}  // namespace velmora::test
