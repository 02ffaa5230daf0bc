/*
 * Implements ByteReader's reads over the borrowed byte view. Each read first compares the size it
 * needs with what is left, then moves m_position past what it took.
 */
#include "documents/bytereader.h"

#include "base/textencoding.h"

namespace velmora {

ReadStatus ByteReader::readInteger(std::int32_t &value)
{
    if (left() < 4)
        return ReadStatus::Truncated;
    const auto *b = reinterpret_cast<const unsigned char *>(m_bytes.data() + m_position);
    // Little-endian: bytes 01 00 00 00 give 1, and FF FF FF FF give -1.
    value = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8
                                      | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    m_position += 4;
    return ReadStatus::Ok;
}

ReadStatus ByteReader::readByte(std::uint8_t &value)
{
    if (left() < 1)
        return ReadStatus::Truncated;
    value = static_cast<std::uint8_t>(m_bytes[m_position++]);
    return ReadStatus::Ok;
}

ReadStatus ByteReader::readFixedText(qsizetype size, QByteArray &text)
{
    // A negative size is reported as Truncated too.
    if (size < 0 || size > left())
        return ReadStatus::Truncated;
    text = m_bytes.sliced(m_position, size).toByteArray();
    m_position += size;
    return ReadStatus::Ok;
}

ReadStatus ByteReader::readString(QString &text)
{
    std::int32_t count = 0;
    if (readInteger(count) != ReadStatus::Ok)
        return ReadStatus::Truncated;
    // A negative count means an empty text, with no further bytes taken.
    if (count < 0) {
        text.clear();
        return ReadStatus::Ok;
    }
    // A stored count n takes n+1 bytes: a count of 4 uses 5 bytes.
    const qsizetype size = qsizetype(count) + 1;
    if (size > left())
        return ReadStatus::TooLong;
    // With decoding off, the bytes are passed over and `text` keeps its old value.
    if (m_decodeTexts)
        text = DecodeText(m_bytes.sliced(m_position, size));
    m_position += size;
    return ReadStatus::Ok;
}

}  // namespace velmora
