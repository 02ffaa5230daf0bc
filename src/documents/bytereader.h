#pragma once
// Reads the items of fileprimitives.h from bytes in memory: a whole file is
// read at once and then taken apart here, with no device call per item. The
// results are those of the device readers: Truncated when the bytes end
// inside an item, TooLong for a string count larger than what is left.

#include "documents/fileprimitives.h"

#include <QByteArrayView>

namespace velmora {

class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes) : m_bytes(bytes) { }

    ReadStatus readString(QString &text);
    ReadStatus readInteger(std::int32_t &value);
    ReadStatus readByte(std::uint8_t &value);
    // Exactly `size` bytes, or Truncated.
    ReadStatus readFixedText(qsizetype size, QByteArray &text);
    // Off: readString checks a text and passes over it, leaving `text` as
    // it is, for a pass that only checks that a file is whole.
    void setDecodeTexts(bool decode) { m_decodeTexts = decode; }
    // How many bytes have been read.
    qsizetype position() const { return m_position; }

private:
    qsizetype left() const { return m_bytes.size() - m_position; }

    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    bool m_decodeTexts = true;
};

}  // namespace velmora
