#include "documents/fileprimitives.h"

#include "base/textencoding.h"

#include <QIODevice>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// Reads exactly `size` bytes. A file device is asked first how much it still
// holds, so a count from a damaged file never reserves memory for data that
// is not there; a stream is read in pieces for the same reason.
ReadStatus readExactly(QIODevice &in, qint64 size, QByteArray &bytes)
{
    if (size < 0)
        return ReadStatus::TooLong;
    if (!in.isSequential()) {
        if (size > in.bytesAvailable())
            return ReadStatus::TooLong;
        bytes = in.read(size);
        return bytes.size() == size ? ReadStatus::Ok : ReadStatus::Truncated;
    }
    constexpr qint64 piece = 64 * 1024;
    QByteArray out;
    while (out.size() < size) {
        const QByteArray part = in.read(std::min(piece, size - out.size()));
        // A file stream gives nothing only at its end; a socket may still
        // be waiting for data.
        if (part.isEmpty() && !in.waitForReadyRead(30000))
            return ReadStatus::Truncated;
        out += part;
    }
    bytes = out;
    return ReadStatus::Ok;
}

// An integer's four bytes, little-endian, at `at`.
void putInteger(char *at, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    at[0] = char(v & 0xFF);
    at[1] = char((v >> 8) & 0xFF);
    at[2] = char((v >> 16) & 0xFF);
    at[3] = char((v >> 24) & 0xFF);
}

}  // namespace

void AppendInteger(QByteArray &out, std::int32_t value)
{
    char bytes[4];
    putInteger(bytes, value);
    out.append(bytes, 4);
}

void AppendByte(QByteArray &out, std::uint8_t value)
{
    out.append(char(value));
}

bool AppendString(QByteArray &out, QStringView text)
{
    const qsizetype countAt = out.size();
    if (text.isEmpty()) {
        AppendInteger(out, -1);
        return true;
    }
    // The text is encoded straight behind room for its count: make room for
    // the longest encoding, then cut what it did not use.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(countAt + 4 + utf8.requiredSpace(text.size()));
    char *const start = out.data() + countAt + 4;
    const qsizetype size = utf8.appendToBuffer(start, text) - start;
    // The count is held in 32 bits; no text of the program comes near it.
    if (size > std::numeric_limits<std::int32_t>::max()) {
        out.resize(countAt);
        return false;
    }
    out.resize(countAt + 4 + size);
    putInteger(out.data() + countAt, std::int32_t(size - 1));
    return true;
}

bool WriteInteger(QIODevice &out, std::int32_t value)
{
    char bytes[4];
    putInteger(bytes, value);
    return out.write(bytes, 4) == 4;
}

bool WriteByte(QIODevice &out, std::uint8_t value)
{
    const char byte = char(value);
    return out.write(&byte, 1) == 1;
}

bool WriteFixedText(QIODevice &out, const QByteArray &text)
{
    return out.write(text) == text.size();
}

bool WriteString(QIODevice &out, const QString &text)
{
    QByteArray bytes;
    return AppendString(bytes, text) && out.write(bytes) == bytes.size();
}

ReadStatus ReadInteger(QIODevice &in, std::int32_t &value)
{
    unsigned char b[4];
    if (in.read(reinterpret_cast<char *>(b), 4) != 4)
        return ReadStatus::Truncated;
    value = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8
                                      | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return ReadStatus::Ok;
}

ReadStatus ReadByte(QIODevice &in, std::uint8_t &value)
{
    char byte = 0;
    if (!in.getChar(&byte))
        return ReadStatus::Truncated;
    value = static_cast<std::uint8_t>(byte);
    return ReadStatus::Ok;
}

ReadStatus ReadFixedText(QIODevice &in, qint64 size, QByteArray &text)
{
    const ReadStatus status = readExactly(in, size, text);
    return status == ReadStatus::Ok ? status : ReadStatus::Truncated;
}

ReadStatus AppendRest(QIODevice &in, qint64 limit, QByteArray &bytes)
{
    if (!in.isSequential()) {
        const qint64 left = in.size() - in.pos();
        if (bytes.size() + left > limit)
            return ReadStatus::TooLong;
        bytes.reserve(bytes.size() + left);
    }
    // Read to the end in pieces, up to one byte past the limit: a file
    // whose size says nothing (those in /proc) is read like a stream.
    QByteArray piece(qsizetype(std::min<qint64>(1024 * 1024, limit + 1)), Qt::Uninitialized);
    while (bytes.size() <= limit) {
        const qint64 got = in.read(piece.data(), std::min<qint64>(piece.size(), limit + 1 - bytes.size()));
        if (got <= 0)
            return ReadStatus::Ok;
        bytes.append(piece.constData(), qsizetype(got));
    }
    return ReadStatus::TooLong;
}

ReadStatus ReadString(QIODevice &in, QString &text)
{
    std::int32_t count = 0;
    if (ReadInteger(in, count) != ReadStatus::Ok)
        return ReadStatus::Truncated;
    if (count < 0) {
        text.clear();
        return ReadStatus::Ok;
    }
    QByteArray bytes;
    const ReadStatus status = readExactly(in, qint64(count) + 1, bytes);
    if (status != ReadStatus::Ok)
        return status;
    text = DecodeText(bytes);
    return ReadStatus::Ok;
}

}  // namespace velmora
