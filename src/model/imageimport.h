#pragma once
// Bringing a picture into a page. The picture the user picked is written
// into the graphics folder under its name without blanks, in lower case,
// ready for the web:
// - upright: a camera's orientation flag is applied to the pixels;
// - no larger than the page needs: a picture whose longer side is over the
//   limit (a setting) is scaled down to it;
// - in a format every browser shows: JPEG, PNG, GIF and WebP stay what they
//   are; any other picture becomes a PNG when it has transparent parts or
//   few colours (drawings, screenshots) and a JPEG otherwise (photos);
// - without the personal metadata of a JPEG (unless a setting keeps it).
// A picture that needs none of this is copied byte for byte (a JPEG loses
// only its personal metadata, its picture is not compressed again). The
// user's own file is never changed: a picture picked from the graphics
// folder that must be changed is written beside it under a name of its own.

#include "base/picturesettings.h"
#include "model/blockrecords.h"

#include <functional>
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QImage;
class QMimeData;

namespace velmora {

struct ImportedImage {
    bool ok = false;
    QString error;       // a sentence for the user when not ok
    QString diskPath;    // the file in the graphics folder the page uses
    QString storedName;  // as the block stores it: "graphics\bigdog.jpg"
    QSize size;          // in pixels, upright, as the page shows it
    QSize originalSize;  // the picked picture's, upright
    QString sourcePath;  // the picked file ("" for a pasted picture)

    bool scaled() const { return ok && size != originalSize; }
};

// The file filter of the image picker: the formats the import reads.
QString ImagePickerFilter();

// The name a picked file gets in the graphics folder, before its extension
// follows a change of format: its file name without blanks, in lower case.
QString ImportedFileName(const QString &chosenPath);

// The size a picture of `size` has on the page: scaled down, keeping its
// proportions, so that its longer side is `longestSide` (0: no limit).
QSize SizeForPage(QSize size, int longestSide);

// The format ("jpeg", "png", "gif", "webp") a picture read as `readFormat`
// is written in (see above).
QByteArray WebPictureFormat(const QByteArray &readFormat, const QImage &picture);

// Brings `chosenPath` into `graphicsFolder`, a folder inside `htmlFolder`.
// A picture that cannot be read is refused before anything is written; a
// write that fails is refused too.
ImportedImage ImportBlockImage(const QString &chosenPath, const QString &htmlFolder,
                               const QString &graphicsFolder, const PictureSettings &settings = {});

// A picture that comes without a file (pasted from the clipboard): saved
// into `graphicsFolder` under the first free name "pasted1.png" (or .jpg,
// as above), "pasted2.png" ...
ImportedImage ImportPastedImage(const QImage &picture, const QString &htmlFolder,
                                const QString &graphicsFolder, const PictureSettings &settings = {});

// Runs `work` (imports) on a thread beside the caller's, so that the
// window stays live while large pictures are prepared; the result comes
// through the future (QFuture::then with a context object delivers it on
// that object's thread).
QFuture<QList<ImportedImage>> ImportBeside(std::function<QList<ImportedImage>()> work);

// The Image block takes the picture: its stored name, height and width.
void TakePicture(TBlockImage &record, const ImportedImage &picture);

// The files on this computer that a drop or the clipboard carries, in
// their order (addresses of other places are left out).
QStringList PictureFilesIn(const QMimeData &data);

}  // namespace velmora
