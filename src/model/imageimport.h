#pragma once
// Bringing a picture into a page: the picture the user picked is copied
// into the graphics folder under a name without blanks, in lower case,
// converted to JPEG (quality 100) unless it is a JPEG or a GIF already, and
// its stored name and pixel size are handed back for the Image block.

#include "model/blockrecords.h"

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
    QSize size;          // in pixels
};

// The file filter of the image picker.
QString ImagePickerFilter();

// The name a picked file gets in the graphics folder before any
// conversion: its file name without blanks, in lower case.
QString ImportedFileName(const QString &chosenPath);

// Copies (and converts) `chosenPath` into `graphicsFolder`, a folder inside
// `htmlFolder`. A picture that cannot be read is refused before anything
// is copied; a copy or conversion that fails is refused too.
ImportedImage ImportBlockImage(const QString &chosenPath, const QString &htmlFolder,
                               const QString &graphicsFolder);

// A picture that comes without a file (pasted from the clipboard): saved
// into `graphicsFolder` as a JPEG under the first free name "pasted1.jpg",
// "pasted2.jpg" ...
ImportedImage ImportPastedImage(const QImage &picture, const QString &htmlFolder, const QString &graphicsFolder);

// The Image block takes the picture: its stored name, height and width.
void TakePicture(TBlockImage &record, const ImportedImage &picture);

// The files on this computer that a drop or the clipboard carries, in
// their order (addresses of other places are left out).
QStringList PictureFilesIn(const QMimeData &data);

}  // namespace velmora
