#pragma once
// Pictures as cameras and phones make them, for the tests of the picture
// import and the upload.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QStringList>

namespace velmora::test {

// The two halves of PhotoPicture, as the camera stores them.
inline const QColor PhotoLeft(220, 30, 30);
inline const QColor PhotoRight(30, 30, 220);

// A photo-like picture (several hundred colours): left half red, right
// half blue.
QImage PhotoPicture(QSize size);
// The picture in `format` ("jpeg" at quality 95, "png" ...).
QByteArray EncodedPicture(const QImage &picture, const char *format);
// `jpeg` with what a phone writes into it: the orientation flag, the
// place (GPS), the maker, the camera's serial number and owner, and the
// author and copyright.
QByteArray PhoneTagged(const QByteArray &jpeg, int orientation);
// The EXIF keys of the picture file at `path` ("Exif.GPSInfo.GPSLatitude" ...).
QStringList ExifKeys(const QString &path);

}  // namespace velmora::test
