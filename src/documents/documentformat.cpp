#include "documents/documentformat.h"

#include "base/atomicfile.h"
#include "base/stringtable.h"
#include "documents/bytereader.h"
#include "documents/packedblocks.h"
#include "model/blockfields.h"

#include <functional>
#include <QFile>
#include <QLocale>

namespace velmora {

namespace {

// The device readers behind the interface of ByteReader, for a block read
// straight from a device.
class DeviceReader
{
public:
    explicit DeviceReader(QIODevice &in) : m_in(in) { }
    ReadStatus readString(QString &text) { return ReadString(m_in, text); }
    ReadStatus readInteger(std::int32_t &value) { return ReadInteger(m_in, value); }
    ReadStatus readByte(std::uint8_t &value) { return ReadByte(m_in, value); }

private:
    QIODevice &m_in;
};

// Reads a record's fields in stored order from a ByteReader or a
// DeviceReader. The first failure is kept and the fields after it are not
// read.
template <typename Source> class FieldReader
{
public:
    explicit FieldReader(Source &in) : m_in(in) { }

    void operator()(const char *, StoredAs, QString &value)
    {
        if (m_status == ReadStatus::Ok)
            m_status = m_in.readString(value);
    }
    void operator()(const char *, StoredAs storedAs, std::uint8_t &value)
    {
        if (m_status != ReadStatus::Ok)
            return;
        if (storedAs == StoredAs::Integer) {
            // Align is held in a byte but stored as an integer: only its low
            // byte is kept.
            std::int32_t stored = 0;
            m_status = m_in.readInteger(stored);
            if (m_status == ReadStatus::Ok)
                value = std::uint8_t(std::uint32_t(stored) & 0xFF);
        } else if (storedAs == StoredAs::Byte) {
            m_status = m_in.readByte(value);
        }
    }
    ReadStatus status() const { return m_status; }

private:
    Source &m_in;
    ReadStatus m_status = ReadStatus::Ok;
};

// Appends a record's fields in stored order to the bytes of a file.
class FieldWriter
{
public:
    explicit FieldWriter(QByteArray &out) : m_out(out) { }

    void operator()(const char *, StoredAs, const QString &value)
    {
        m_ok = AppendString(m_out, value) && m_ok;
    }
    void operator()(const char *, StoredAs storedAs, std::uint8_t value)
    {
        if (storedAs == StoredAs::Integer)
            AppendInteger(m_out, value);
        else if (storedAs == StoredAs::Byte)
            AppendByte(m_out, value);
    }
    bool ok() const { return m_ok; }

private:
    QByteArray &m_out;
    bool m_ok = true;
};

DocumentStop stopFor(ReadStatus status)
{
    return status == ReadStatus::TooLong ? DocumentStop::StringTooLong : DocumentStop::Truncated;
}

QString messageFor(DocumentStop stop, const DocumentReadResult &result)
{
    switch (stop) {
    case DocumentStop::None:
        return {};
    case DocumentStop::CannotOpen:
        return LoadStr(9050);
    case DocumentStop::NotADocument:
        return LoadStr(9051);
    case DocumentStop::TooLarge:
        return LoadStr(11300).arg(MaxDocumentSize / (1024 * 1024));
    case DocumentStop::BadVersion:
        return LoadStr(9052).arg(QString::fromLatin1(result.Version));
    case DocumentStop::OtherVersion:
        return LoadStr(9053).arg(QString::fromLatin1(result.Version));
    case DocumentStop::Truncated:
        return LoadStr(9054).arg(result.BlocksRead).arg(result.StoredBlockCount);
    case DocumentStop::StringTooLong:
        return LoadStr(9055).arg(result.BlocksRead).arg(result.StoredBlockCount);
    case DocumentStop::EndMarker:
        return LoadStr(9056).arg(result.BlocksRead).arg(result.StoredBlockCount);
    case DocumentStop::UnknownKind:
        return LoadStr(9057).arg(result.BlocksRead).arg(result.StoredBlockCount);
    }
    return {};
}

DocumentReadResult stopped(DocumentReadResult result, DocumentStop stop)
{
    result.Stop = stop;
    result.Message = messageFor(stop, result);
    return result;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The magic and the version: major from the first character, minor from the
// last two. Returns None when the header is one this reader takes.
DocumentStop readHeader(ByteReader &in, DocumentReadResult &result)
{
    QByteArray magic;
    if (in.readFixedText(DocumentMagic.size(), magic) != ReadStatus::Ok || magic != DocumentMagic)
        return DocumentStop::NotADocument;
    if (in.readFixedText(4, result.Version) != ReadStatus::Ok)
        return DocumentStop::NotADocument;
    const QByteArray &v = result.Version;
    if (!isDigit(v[0]) || !isDigit(v[2]) || !isDigit(v[3]))
        return DocumentStop::BadVersion;
    result.Major = v[0] - '0';
    result.Minor = (v[2] - '0') * 10 + (v[3] - '0');
    return result.Major == 1 ? DocumentStop::None : DocumentStop::OtherVersion;
}

}  // namespace

// ---- block entries ------------------------------------------------------------

namespace {

template <typename Source> std::unique_ptr<TWebChunk> readChunkFrom(Source &in, DocumentStop &stop)
{
    std::int32_t kind = 0;
    if (in.readInteger(kind) != ReadStatus::Ok) {
        stop = DocumentStop::Truncated;
        return nullptr;
    }
    if (kind == DocumentEndMarker) {
        stop = DocumentStop::EndMarker;
        return nullptr;
    }
    if (kind < 0 || kind >= BlockKindCount) {
        stop = DocumentStop::UnknownKind;
        return nullptr;
    }
    auto chunk = TWebChunk::blank(TBlockKind(kind));
    FieldReader reader(in);
    forEachField(chunk->details(), reader);
    if (const ReadStatus status = reader.status(); status != ReadStatus::Ok) {
        stop = stopFor(status);
        return nullptr;
    }
    stop = DocumentStop::None;
    return chunk;
}

}  // namespace

bool AppendChunk(QByteArray &out, const TWebChunk &chunk)
{
    AppendInteger(out, chunk.Kind());
    FieldWriter writer(out);
    forEachField(chunk.details(), writer);
    return writer.ok();
}

std::unique_ptr<TWebChunk> ReadChunk(QIODevice &in, DocumentStop &stop)
{
    DeviceReader reader(in);
    return readChunkFrom(reader, stop);
}

std::unique_ptr<TWebChunk> ReadChunk(ByteReader &in, DocumentStop &stop)
{
    return readChunkFrom(in, stop);
}

bool WriteChunk(QIODevice &out, const TWebChunk &chunk)
{
    QByteArray bytes;
    return AppendChunk(bytes, chunk) && out.write(bytes) == bytes.size();
}

// ---- documents --------------------------------------------------------------

namespace {

// Reads the header and every block, handing each block to `keep`; with no
// `keep` the blocks are only checked, their texts passed over undecoded.
// `blocksAt` is where the first block starts in the bytes.
DocumentReadResult readDocumentFrom(ByteReader &in, QString &pageTitle, qsizetype &blocksAt,
                                    const std::function<void(std::unique_ptr<TWebChunk>)> &keep)
{
    DocumentReadResult result;
    if (const DocumentStop stop = readHeader(in, result); stop != DocumentStop::None)
        return stopped(result, stop);

    if (result.Minor > 0) {
        if (const ReadStatus s = in.readString(result.StyleName); s != ReadStatus::Ok)
            return stopped(result, stopFor(s));
        result.HasStyleName = true;
    }
    if (result.Minor > 2) {
        if (const ReadStatus s = in.readString(result.PageTitle); s != ReadStatus::Ok)
            return stopped(result, stopFor(s));
        result.HasPageTitle = true;
        pageTitle = result.PageTitle;
    }
    if (in.readInteger(result.StoredBlockCount) != ReadStatus::Ok)
        return stopped(result, DocumentStop::Truncated);
    blocksAt = in.position();
    in.setDecodeTexts(bool(keep));

    // The count is not trusted for anything but the number of tries: each
    // block is read from the file before room is made for it.
    for (std::int32_t i = 0; i < result.StoredBlockCount; ++i) {
        DocumentStop stop = DocumentStop::None;
        auto chunk = readChunkFrom(in, stop);
        if (!chunk)
            return stopped(result, stop);
        if (keep)
            keep(std::move(chunk));
        ++result.BlocksRead;
    }
    // The end values and the trailer are not needed to read the page.
    return result;
}

// The whole file into `bytes`, its header first: a file that does not start
// as a document this reader takes, or one too large to be one, is refused
// without reading the rest (the result says why).
DocumentReadResult readDocumentBytes(QIODevice &in, QByteArray &bytes)
{
    DocumentReadResult result;
    if (ReadFixedText(in, DocumentMagic.size() + DocumentVersion.size(), bytes) != ReadStatus::Ok)
        return stopped(result, DocumentStop::NotADocument);
    ByteReader header(bytes);
    if (const DocumentStop stop = readHeader(header, result); stop != DocumentStop::None)
        return stopped(result, stop);
    if (AppendRest(in, MaxDocumentSize, bytes) != ReadStatus::Ok)
        return stopped(result, DocumentStop::TooLarge);
    return {};
}

}  // namespace

DocumentReadResult ReadDocument(QIODevice &in, PageState &page)
{
    // Documents are small: read whole, they are taken apart in memory.
    QByteArray bytes;
    if (const DocumentReadResult refused = readDocumentBytes(in, bytes); refused.Stop != DocumentStop::None)
        return refused;
    ByteReader reader(bytes);
    qsizetype blocksAt = 0;
    return readDocumentFrom(reader, page.PageTitle, blocksAt, [&page](std::unique_ptr<TWebChunk> chunk) {
        page.BlockList.push_back(std::move(chunk));
    });
}

DocumentReadResult ReadDocument(const QString &path, PageState &page)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stopped(DocumentReadResult(), DocumentStop::CannotOpen);
    return ReadDocument(file, page);
}

DocumentReadResult ReadDocument(const QString &path, QString &pageTitle, PackedBlocks &blocks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stopped(DocumentReadResult(), DocumentStop::CannotOpen);
    QByteArray bytes;
    if (const DocumentReadResult refused = readDocumentBytes(file, bytes); refused.Stop != DocumentStop::None)
        return refused;
    file.close();
    ByteReader reader(bytes);
    qsizetype blocksAt = 0;
    // Each block is checked and let go: the bytes hold them all.
    const DocumentReadResult result = readDocumentFrom(reader, pageTitle, blocksAt, {});
    blocks = PackedBlocks(std::move(bytes), blocksAt, result.BlocksRead);
    return result;
}

bool HasDocumentHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(DocumentMagic.size() + DocumentVersion.size());
    ByteReader reader(header);
    DocumentReadResult result;
    return readHeader(reader, result) == DocumentStop::None;
}

bool WriteDocument(QIODevice &out, const QString &styleName, const QString &pageTitle,
                   const std::vector<std::unique_ptr<TWebChunk>> &blocks)
{
    if (blocks.size() > size_t(std::numeric_limits<std::int32_t>::max()))
        return false;
    // The whole file is built in memory and written at once.
    QByteArray bytes;
    bytes.reserve(64 + qsizetype(blocks.size()) * 64);
    bytes += DocumentMagic;
    bytes += DocumentVersion;
    bool ok = AppendString(bytes, styleName) && AppendString(bytes, pageTitle);
    AppendInteger(bytes, std::int32_t(blocks.size()));
    for (const auto &chunk : blocks)
        ok = ok && AppendChunk(bytes, *chunk);
    AppendInteger(bytes, DocumentEndValue);
    AppendInteger(bytes, DocumentEndMarker);
    bytes += DocumentTrailer;
    return ok && out.write(bytes) == bytes.size();
}

QString ThumbnailPath(const QString &documentPath)
{
    return documentPath + QStringLiteral(".bmp");
}

DocumentWriteResult WriteDocument(const QString &path, const PageState &page, const QString &styleName)
{
    return WriteDocument(path, styleName, page.PageTitle, page.BlockList);
}

DocumentWriteResult WriteDocument(const QString &path, const QString &styleName, const QString &pageTitle,
                                  const std::vector<std::unique_ptr<TWebChunk>> &blocks)
{
    DocumentWriteResult result;
    result.DocumentWritten = WriteFileAtomically(
        path, [&](QIODevice &out) { return WriteDocument(out, styleName, pageTitle, blocks); },
        &result.Error);
    return result;
}

int SelectStyleByName(const QStringList &names, const QString &name)
{
    const QLocale locale;
    const QString wanted = locale.toLower(name);
    for (int i = 0; i < names.size(); ++i) {
        if (locale.toLower(names[i]) == wanted)
            return i;
    }
    return -1;
}

}  // namespace velmora
