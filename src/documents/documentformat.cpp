#include "documents/documentformat.h"

#include "base/stringtable.h"

#include "base/atomicfile.h"
#include "model/blockfields.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLocale>

namespace velmora {

namespace {

// Reads a record's fields in stored order. The first failure is kept and
// the fields after it are not read.
class FieldReader
{
public:
    explicit FieldReader(QIODevice &in) : m_in(in) {}

    void operator()(const char *, StoredAs, QString &value)
    {
        if (m_status == ReadStatus::Ok)
            m_status = ReadString(m_in, value);
    }
    void operator()(const char *, StoredAs storedAs, std::uint8_t &value)
    {
        if (m_status != ReadStatus::Ok)
            return;
        if (storedAs == StoredAs::Integer) {
            // Align is held in a byte but stored as an integer: only its low
            // byte is kept.
            std::int32_t stored = 0;
            m_status = ReadInteger(m_in, stored);
            if (m_status == ReadStatus::Ok)
                value = std::uint8_t(std::uint32_t(stored) & 0xFF);
        } else if (storedAs == StoredAs::Byte) {
            m_status = ReadByte(m_in, value);
        }
    }
    ReadStatus status() const { return m_status; }

private:
    QIODevice &m_in;
    ReadStatus m_status = ReadStatus::Ok;
};

class FieldWriter
{
public:
    explicit FieldWriter(QIODevice &out) : m_out(out) {}

    void operator()(const char *, StoredAs, const QString &value)
    {
        m_ok = m_ok && WriteString(m_out, value);
    }
    void operator()(const char *, StoredAs storedAs, std::uint8_t value)
    {
        if (storedAs == StoredAs::Integer)
            m_ok = m_ok && WriteInteger(m_out, value);
        else if (storedAs == StoredAs::Byte)
            m_ok = m_ok && WriteByte(m_out, value);
    }
    bool ok() const { return m_ok; }

private:
    QIODevice &m_out;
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
    case DocumentStop::BadVersion:
        return LoadStr(9052)
            .arg(QString::fromLatin1(result.Version));
    case DocumentStop::OtherVersion:
        return LoadStr(9053)
            .arg(QString::fromLatin1(result.Version));
    case DocumentStop::Truncated:
        return LoadStr(9054)
            .arg(result.BlocksRead)
            .arg(result.StoredBlockCount);
    case DocumentStop::StringTooLong:
        return LoadStr(9055)
            .arg(result.BlocksRead)
            .arg(result.StoredBlockCount);
    case DocumentStop::EndMarker:
        return LoadStr(9056)
            .arg(result.BlocksRead)
            .arg(result.StoredBlockCount);
    case DocumentStop::UnknownKind:
        return LoadStr(9057)
            .arg(result.BlocksRead)
            .arg(result.StoredBlockCount);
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
DocumentStop readHeader(QIODevice &in, DocumentReadResult &result)
{
    QByteArray magic;
    if (ReadFixedText(in, DocumentMagic.size(), magic) != ReadStatus::Ok || magic != DocumentMagic)
        return DocumentStop::NotADocument;
    if (ReadFixedText(in, 4, result.Version) != ReadStatus::Ok)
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

std::unique_ptr<TWebChunk> ReadChunk(QIODevice &in, DocumentStop &stop)
{
    std::int32_t kind = 0;
    if (ReadInteger(in, kind) != ReadStatus::Ok) {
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

bool WriteChunk(QIODevice &out, const TWebChunk &chunk)
{
    if (!WriteInteger(out, chunk.Kind()))
        return false;
    FieldWriter writer(out);
    forEachField(chunk.details(), writer);
    return writer.ok();
}

// ---- documents --------------------------------------------------------------

DocumentReadResult ReadDocument(QIODevice &in, PageState &page, const ChunkLoaded &loaded)
{
    DocumentReadResult result;
    if (const DocumentStop stop = readHeader(in, result); stop != DocumentStop::None)
        return stopped(result, stop);

    if (result.Minor > 0) {
        if (const ReadStatus s = ReadString(in, result.StyleName); s != ReadStatus::Ok)
            return stopped(result, stopFor(s));
        result.HasStyleName = true;
    }
    if (result.Minor > 2) {
        if (const ReadStatus s = ReadString(in, result.PageTitle); s != ReadStatus::Ok)
            return stopped(result, stopFor(s));
        result.HasPageTitle = true;
        page.PageTitle = result.PageTitle;
    }
    if (ReadInteger(in, result.StoredBlockCount) != ReadStatus::Ok)
        return stopped(result, DocumentStop::Truncated);

    // The count is not trusted for anything but the number of tries: each
    // block is read from the file before room is made for it.
    for (std::int32_t i = 0; i < result.StoredBlockCount; ++i) {
        DocumentStop stop = DocumentStop::None;
        auto chunk = ReadChunk(in, stop);
        if (!chunk)
            return stopped(result, stop);
        page.BlockList.push_back(std::move(chunk));
        ++result.BlocksRead;
        if (loaded)
            loaded(int(page.BlockList.size()) - 1);
    }
    // The end values and the trailer are not needed to read the page.
    return result;
}

DocumentReadResult ReadDocument(const QString &path, PageState &page, const ChunkLoaded &loaded)
{
    // Documents are small: read whole, they are parsed from memory, where
    // asking how much is left costs nothing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stopped(DocumentReadResult(), DocumentStop::CannotOpen);
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    return ReadDocument(buffer, page, loaded);
}

bool HasDocumentHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    DocumentReadResult result;
    return readHeader(file, result) == DocumentStop::None;
}

bool WriteDocument(QIODevice &out, const QString &styleName, const QString &pageTitle,
                   const std::vector<std::unique_ptr<TWebChunk>> &blocks)
{
    if (blocks.size() > size_t(std::numeric_limits<std::int32_t>::max()))
        return false;
    bool ok = WriteFixedText(out, DocumentMagic) && WriteFixedText(out, DocumentVersion)
              && WriteString(out, styleName) && WriteString(out, pageTitle)
              && WriteInteger(out, std::int32_t(blocks.size()));
    for (const auto &chunk : blocks)
        ok = ok && WriteChunk(out, *chunk);
    return ok && WriteInteger(out, DocumentEndValue) && WriteInteger(out, DocumentEndMarker)
           && WriteFixedText(out, DocumentTrailer);
}

QString ThumbnailPath(const QString &documentPath)
{
    return documentPath + QStringLiteral(".bmp");
}

DocumentWriteResult WriteDocument(const QString &path, const PageState &page,
                                  const QString &styleName, const QImage &thumbnail)
{
    return WriteDocument(path, styleName, page.PageTitle, page.BlockList, thumbnail);
}

DocumentWriteResult WriteDocument(const QString &path, const QString &styleName,
                                  const QString &pageTitle,
                                  const std::vector<std::unique_ptr<TWebChunk>> &blocks,
                                  const QImage &thumbnail)
{
    DocumentWriteResult result;
    // The document goes first: it is what must not be lost. A thumbnail of
    // a document that was not written would show a page the file lacks.
    result.DocumentWritten = WriteFileAtomically(
        path,
        [&](QIODevice &out) { return WriteDocument(out, styleName, pageTitle, blocks); },
        &result.Error);
    if (!result.DocumentWritten || thumbnail.isNull())
        return result;

    const QString thumbPath = ThumbnailPath(path);
    result.ThumbnailWritten = WriteFileAtomically(
        thumbPath,
        [&thumbnail](QIODevice &out) {
            QImageWriter writer(&out, "bmp");
            return writer.write(thumbnail);
        },
        &result.ThumbnailError);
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
