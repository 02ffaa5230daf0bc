#include "base/picturemetadata.h"

#include <exiv2/exiv2.hpp>

#include <mutex>
#include <QStringList>

namespace velmora {

namespace {

// The fields that say who made the picture and who may use it.
const char *const keptExif[] = {"Exif.Image.Artist", "Exif.Image.Copyright"};
const char *const keptIptc[]
    = {"Iptc.Envelope.CharacterSet", "Iptc.Application2.Byline", "Iptc.Application2.BylineTitle",
       "Iptc.Application2.Credit", "Iptc.Application2.Copyright"};
const char *const keptXmpPrefixes[] = {"Xmp.dc.creator", "Xmp.dc.rights", "Xmp.xmpRights."};

bool listed(const std::string &key, const auto &keys)
{
    for (const char *kept : keys)
        if (key == kept)
            return true;
    return false;
}

bool keptXmp(const std::string &key)
{
    for (const char *prefix : keptXmpPrefixes)
        if (key.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The XMP toolkit inside the library is shared by every thread: pictures
// prepared side by side take turns with it.
void lockXmpToolkit(void *mutex, bool lock)
{
    if (lock)
        static_cast<std::mutex *>(mutex)->lock();
    else
        static_cast<std::mutex *>(mutex)->unlock();
}

// The library keeps global state that must be set up once, before any
// thread uses it; its warnings are no business of the user.
void prepareLibrary()
{
    static std::mutex xmpToolkit;
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmpToolkit, &xmpToolkit);
    });
}

Exiv2::Image::AutoPtr openJpeg(const QByteArray &bytes)
{
    prepareLibrary();
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()),
                                           long(bytes.size()));
    if (!image.get() || image->imageType() != Exiv2::ImageType::jpeg)
        throw Exiv2::Error(Exiv2::kerNotAJpeg);
    image->readMetadata();
    return image;
}

QByteArray writtenBytes(Exiv2::Image &image)
{
    image.writeMetadata();
    Exiv2::BasicIo &io = image.io();
    io.open();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buffer = io.read(long(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), qsizetype(buffer.size_));
}

// Sets `image`'s metadata to the parts of `from`'s worth keeping (`from`
// may be `image` itself: what is kept is taken before anything is cleared).
void keepAuthorship(Exiv2::Image &image, Exiv2::Image &from)
{
    Exiv2::ExifData exif;
    for (const Exiv2::Exifdatum &datum : from.exifData())
        if (listed(datum.key(), keptExif))
            exif.add(datum);
    Exiv2::IptcData iptc;
    for (const Exiv2::Iptcdatum &datum : from.iptcData())
        if (listed(datum.key(), keptIptc))
            iptc.add(datum);
    Exiv2::XmpData xmp;
    for (const Exiv2::Xmpdatum &datum : from.xmpData())
        if (keptXmp(datum.key()))
            xmp.add(datum);
    Exiv2::DataBuf profile;
    if (from.iccProfileDefined())
        profile = Exiv2::DataBuf(from.iccProfile()->pData_, from.iccProfile()->size_);

    image.clearMetadata();
    image.setExifData(exif);
    image.setIptcData(iptc);
    image.setXmpData(xmp);
    if (profile.size_ > 0)
        image.setIccProfile(profile, false);
}

unsigned char byteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

// Phones append further pictures after the picture's end (a large preview,
// a depth map), announced by an APP2 "MPF" segment; each has metadata of
// its own. Both go. A file whose segments do not read as expected is left
// as it is.
QByteArray withoutAppendedPictures(const QByteArray &jpeg)
{
    const qsizetype size = jpeg.size();
    if (size < 4 || byteAt(jpeg, 0) != 0xFF || byteAt(jpeg, 1) != 0xD8)
        return jpeg;
    QByteArray kept = jpeg.left(2);
    qsizetype at = 2;
    bool scanStarted = false;
    while (!scanStarted) {
        if (at + 4 > size || byteAt(jpeg, at) != 0xFF)
            return jpeg;
        const unsigned char marker = byteAt(jpeg, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const qsizetype length = (qsizetype(byteAt(jpeg, at + 2)) << 8) | byteAt(jpeg, at + 3);
        if (length < 2 || at + 2 + length > size)
            return jpeg;
        const bool multiPicture = marker == 0xE2 && jpeg.mid(at + 4, 4) == QByteArray("MPF\0", 4);
        if (!multiPicture)
            kept += jpeg.mid(at, 2 + length);
        at += 2 + length;
        scanStarted = marker == 0xDA;
    }
    // Inside the compressed data a 0xFF byte is followed by 0 or a restart
    // marker, so the first end marker is the picture's end.
    for (qsizetype i = at; i + 1 < size; ++i) {
        if (byteAt(jpeg, i) == 0xFF && byteAt(jpeg, i + 1) == 0xD9)
            return kept + jpeg.mid(at, i + 2 - at);
    }
    return jpeg;
}

}  // namespace

QByteArray JpegWithoutPersonalData(const QByteArray &jpeg, QString *error)
{
    try {
        auto image = openJpeg(jpeg);
        keepAuthorship(*image, *image);
        return withoutAppendedPictures(writtenBytes(*image));
    } catch (const Exiv2::AnyError &problem) {
        if (error)
            *error = QString::fromStdString(problem.what());
        return {};
    }
}

QByteArray JpegWithMetadataOf(const QByteArray &encoded, const QByteArray &source, bool keepPersonal)
{
    try {
        auto original = openJpeg(source);
        auto image = openJpeg(encoded);
        if (!keepPersonal) {
            keepAuthorship(*image, *original);
            return writtenBytes(*image);
        }
        Exiv2::ExifData exif = original->exifData();
        Exiv2::ExifThumb(exif).erase();
        if (auto found = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")); found != exif.end())
            exif.erase(found);
        // The size the camera recorded is the size before scaling.
        if (exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension")) != exif.end()) {
            exif["Exif.Photo.PixelXDimension"] = uint32_t(image->pixelWidth());
            exif["Exif.Photo.PixelYDimension"] = uint32_t(image->pixelHeight());
        }
        Exiv2::XmpData xmp = original->xmpData();
        if (auto found = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")); found != xmp.end())
            xmp.erase(found);
        image->setExifData(exif);
        image->setIptcData(original->iptcData());
        image->setXmpData(xmp);
        if (original->iccProfileDefined()) {
            Exiv2::DataBuf profile(original->iccProfile()->pData_, original->iccProfile()->size_);
            image->setIccProfile(profile, false);
        }
        image->setComment(original->comment());
        return writtenBytes(*image);
    } catch (const Exiv2::AnyError &) {
        return encoded;
    }
}

}  // namespace velmora
