#pragma once
// A page's blocks held as the bytes a document stores them in: about the
// size of their texts plus a few bytes each, where a block object with its
// strings takes some hundreds. The companion holds a large page this way and
// writes it out block by block, each one decoded when it is reached.

#include "model/webchunk.h"

#include <functional>
#include <QByteArray>

namespace velmora {

class PackedBlocks
{
public:
    PackedBlocks() = default;
    // `count` blocks stored in `bytes` from `first` on, in the document's
    // block format, that have been read once whole.
    PackedBlocks(QByteArray bytes, qsizetype first, qsizetype count);

    // Appends a block; false (nothing appended) when a text is too long to
    // be stored.
    bool append(const TWebChunk &chunk);
    qsizetype size() const { return m_count; }

    // Calls visit(block) for every block in page order. The block lives
    // for the call only.
    void forEach(const std::function<void(const TWebChunk &)> &visit) const;

private:
    QByteArray m_bytes;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
};

}  // namespace velmora
