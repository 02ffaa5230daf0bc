#include "documents/thumbnailfile.h"

#include "base/atomicfile.h"
#include "documents/documentformat.h"

#include <QFileInfo>
#include <QImageWriter>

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

DocumentWriteResult WriteDocument(const QString &path, const PageState &page, const QString &styleName,
                                  const QImage &thumbnail)
{
    // The document goes first: it is what must not be lost. A thumbnail of
    // a document that was not written would show a page the file lacks.
    DocumentWriteResult result = WriteDocument(path, page, styleName);
    if (!result.DocumentWritten || thumbnail.isNull())
        return result;
    result.ThumbnailWritten = WriteFileAtomically(
        ThumbnailPath(path),
        [&thumbnail](QIODevice &out) {
            QImageWriter writer(&out, "bmp");
            return writer.write(thumbnail);
        },
        &result.ThumbnailError);
    return result;
}

}  // namespace velmora
