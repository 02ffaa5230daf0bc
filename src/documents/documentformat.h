#pragma once
// The document file (".qmp") and template file (".qmt"): one binary format.
//
//   "Quomar Velmora File"            magic, 19 bytes
//   "1.11"                           version, 4 bytes
//   style name                       string (versions x.01 and later)
//   page title                       string (versions x.03 and later)
//   N                                integer
//   N block entries                  kind integer, then the kind's record
//   4, -1                            integers
//   "End of Quomar Velmora File >=)" trailer, 30 bytes
//
// A record is its kind's stored fields in the order forEachField lists them
// (model/blockfields.h): a text as a string, Align as a 4-byte integer,
// NewLine as one byte.
//
// The reader never throws and never trusts the file: it reads the header
// before the rest, stops at the first item the file does not hold whole
// and keeps the blocks read before it.

#include "documents/fileprimitives.h"
#include "model/pagestate.h"
#include "model/webchunk.h"

#include <memory>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

namespace velmora {

class ByteReader;
class PackedBlocks;

inline const QByteArray DocumentMagic = QByteArrayLiteral("Quomar Velmora File");
inline const QByteArray DocumentVersion = QByteArrayLiteral("1.11");
inline const QByteArray DocumentTrailer = QByteArrayLiteral("End of Quomar Velmora File >=)");
inline constexpr std::int32_t DocumentEndValue = 4;
inline constexpr std::int32_t DocumentEndMarker = -1;  // a kind that ends the blocks

// No document the program makes comes near this size; a larger file is
// refused before it is read.
inline constexpr qint64 MaxDocumentSize = qint64(1) << 30;

// The thumbnail the page list shows: as wide as its preview picture and ten
// pixels taller.
inline constexpr int ThumbnailWidth = 196;
inline constexpr int ThumbnailHeight = 229;

// Why a load stopped before the stored block count was reached (or did not
// start).
enum class DocumentStop {
    None,           // every stored block was read
    CannotOpen,     // the file cannot be opened
    NotADocument,   // shorter than the magic, or another magic
    TooLarge,       // larger than MaxDocumentSize
    BadVersion,     // the version text is not made of digits
    OtherVersion,   // a major version other than 1: an empty page
    Truncated,      // the file ends inside an item
    StringTooLong,  // a text's length runs past the end of the file
    EndMarker,      // a block of kind -1 ends the blocks (the reader's flag 3)
    UnknownKind,    // a block of an unknown kind (the reader's flag 4)
};

struct DocumentReadResult {
    DocumentStop Stop = DocumentStop::None;
    QString Message;  // a sentence saying why the load stopped; empty when it did not

    QByteArray Version;  // the four version characters as stored
    int Major = -1;
    int Minor = -1;
    bool HasStyleName = false;  // version 1.01 and later store it
    QString StyleName;
    bool HasPageTitle = false;  // version 1.03 and later store it
    QString PageTitle;
    std::int32_t StoredBlockCount = 0;
    int BlocksRead = 0;

    // True when the file was read as far as it asks: every block, or up to
    // its end marker.
    bool isComplete() const { return Stop == DocumentStop::None || Stop == DocumentStop::EndMarker; }
};

// Appends the file's blocks to `page.BlockList` (the caller clears the page
// first) and sets `page.PageTitle` when the file stores one. The stored style
// name comes back in the result: the caller selects it (SelectStyleByName).
DocumentReadResult ReadDocument(QIODevice &in, PageState &page);
DocumentReadResult ReadDocument(const QString &path, PageState &page);
// The same for a page too large to hold as block objects: every block is
// read once on the way, so the result is ReadDocument's, but `blocks` keeps
// the file's own bytes. `pageTitle` is set when the file stores a title.
DocumentReadResult ReadDocument(const QString &path, QString &pageTitle, PackedBlocks &blocks);

// True when `path` starts with the magic and a version this reader takes
// (what the page list checks before it shows a thumbnail).
bool HasDocumentHeader(const QString &path);

// One block entry: the kind, then its record. ReadChunk returns null and sets
// `stop` when the entry is not a whole block of a known kind; it keeps only
// the low byte of a stored Align.
std::unique_ptr<TWebChunk> ReadChunk(QIODevice &in, DocumentStop &stop);
std::unique_ptr<TWebChunk> ReadChunk(ByteReader &in, DocumentStop &stop);
bool WriteChunk(QIODevice &out, const TWebChunk &chunk);
// The entry appended to the bytes of a file; false when a text is too long.
bool AppendChunk(QByteArray &out, const TWebChunk &chunk);

// The whole document, version "1.11", into an open device.
bool WriteDocument(QIODevice &out, const QString &styleName, const QString &pageTitle,
                   const std::vector<std::unique_ptr<TWebChunk>> &blocks);

struct DocumentWriteResult {
    bool DocumentWritten = false;
    bool ThumbnailWritten = false;  // false also when no thumbnail was given
    QString Error;                  // why the document was not written
    QString ThumbnailError;         // why the thumbnail was not written
};

// The file the thumbnail of `documentPath` is kept in: Index.qmp.bmp.
QString ThumbnailPath(const QString &documentPath);

// Replaces `path` with the page as a document, atomically: when it fails
// the previous file stays whole. The style name is the caller's choice
// (the selected style's text; with none selected, any text works: one that
// names no style leaves the first entry selected when read back).
DocumentWriteResult WriteDocument(const QString &path, const PageState &page, const QString &styleName);
// The same for a page held as a title and blocks.
DocumentWriteResult WriteDocument(const QString &path, const QString &styleName, const QString &pageTitle,
                                  const std::vector<std::unique_ptr<TWebChunk>> &blocks);
// The same, then, when `thumbnail` is not null, the thumbnail beside the
// document as a Windows bitmap, also atomically; a thumbnail that cannot be
// written leaves the document written and is reported in the result.
// (In thumbnailfile.cpp: only a program that draws pictures needs it.)
DocumentWriteResult WriteDocument(const QString &path, const PageState &page, const QString &styleName,
                                  const QImage &thumbnail);

// The index of the first of `names` equal to `name` without regard to case
// (the user's locale decides what case means), or -1.
int SelectStyleByName(const QStringList &names, const QString &name);

}  // namespace velmora
