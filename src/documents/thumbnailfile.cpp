#include "documents/thumbnailfile.h"

#include "documents/documentformat.h"

#include <QFileInfo>

namespace velmora {

QImage ReadThumbnail(const QString &documentPath)
{
    if (!QFileInfo::exists(documentPath) || !HasDocumentHeader(documentPath))
        return QImage();
    const QString picture = ThumbnailPath(documentPath);
    if (!QFileInfo::exists(picture))
        return QImage();
    return QImage(picture);
}

}  // namespace velmora
