#pragma once
// The thumbnail kept beside a document (Index.qmp.bmp): reading it here;
// saving a document with its thumbnail is declared in documentformat.h.

#include <QImage>
#include <QString>

namespace velmora {

// The thumbnail of the document at `documentPath`: null when the file is not
// a document this program reads, or has no readable thumbnail beside it.
QImage ReadThumbnail(const QString &documentPath);

}  // namespace velmora
