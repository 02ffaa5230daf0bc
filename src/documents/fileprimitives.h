#pragma once
// The six primitives documents and the style file are made of.
//
// Integer: 4 bytes, two's complement, little-endian. Byte: 1 byte.
// String: an Integer holding the byte count minus one, then the bytes; the
// empty string is the count -1 with nothing behind it ("abc" is
// 02 00 00 00 61 62 63).
//
// Text is written as UTF-8 and the count is the number of BYTES minus one,
// so the same primitive reads a string back without knowing its characters,
// and plain ASCII text stays byte for byte what older files hold.
// On reading, bytes that are not valid UTF-8 are taken as Windows-1252
// (older files).
//
// Readers return false when the device ends before the item is whole; the
// value is then left untouched. ReadString also refuses, without allocating,
// a count larger than what the device still holds.

#include <cstdint>
#include <QByteArray>
#include <QString>

class QIODevice;

namespace velmora {

bool WriteString(QIODevice &out, const QString &text);
bool WriteInteger(QIODevice &out, std::int32_t value);
bool WriteByte(QIODevice &out, std::uint8_t value);
// The characters alone, with no count (magic, version, trailer).
bool WriteFixedText(QIODevice &out, const QByteArray &text);

// The same items appended to bytes in memory, so that a whole file is built
// first and written at once. AppendString refuses (false, `out` unchanged) a
// text too long for its count.
bool AppendString(QByteArray &out, QStringView text);
void AppendInteger(QByteArray &out, std::int32_t value);
void AppendByte(QByteArray &out, std::uint8_t value);

enum class ReadStatus {
    Ok,
    Truncated,  // the device ended inside the item
    TooLong,    // a string count larger than what is left
};

ReadStatus ReadString(QIODevice &in, QString &text);
ReadStatus ReadInteger(QIODevice &in, std::int32_t &value);
ReadStatus ReadByte(QIODevice &in, std::uint8_t &value);
// Exactly `size` bytes, or Truncated.
ReadStatus ReadFixedText(QIODevice &in, qint64 size, QByteArray &text);
// Appends what is left of `in` to `bytes`, which may grow to `limit` bytes:
// TooLong when there is more. A file larger than that is refused from its
// size, before anything is read; a stream (a pipe, /dev/zero) is read in
// pieces and given up as soon as it passes the limit.
ReadStatus AppendRest(QIODevice &in, qint64 limit, QByteArray &bytes);

}  // namespace velmora
