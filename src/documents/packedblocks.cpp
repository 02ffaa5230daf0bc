/*
 * Holds blocks as encoded bytes: append adds one with AppendChunk, and forEach reads them back one
 * by one with ReadChunk from m_first on, so only one decoded block exists at a time.
 */
#include "documents/packedblocks.h"

#include "documents/bytereader.h"
#include "documents/documentformat.h"

namespace velmora {

PackedBlocks::PackedBlocks(QByteArray bytes, qsizetype first, qsizetype count)
    : m_bytes(std::move(bytes)), m_first(first), m_count(count)
{ }

bool PackedBlocks::append(const TWebChunk &chunk)
{
    const qsizetype before = m_bytes.size();
    // Cutting back to the old size drops whatever a failed AppendChunk added.
    if (!AppendChunk(m_bytes, chunk)) {
        m_bytes.truncate(before);
        return false;
    }
    ++m_count;
    return true;
}

void PackedBlocks::forEach(const std::function<void(const TWebChunk &)> &visit) const
{
    ByteReader reader(QByteArrayView(m_bytes).sliced(m_first));
    for (qsizetype i = 0; i < m_count; ++i) {
        DocumentStop stop = DocumentStop::None;
        // The bytes were read whole once already, so every block is there.
        const auto chunk = ReadChunk(reader, stop);
        if (!chunk)
            return;
        visit(*chunk);
    }
}

}  // namespace velmora
