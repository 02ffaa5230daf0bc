// Feeds arbitrary bytes to the document reader. Whatever it reads must be
// written and read back to the same blocks.
#include "documents/documentformat.h"

#include <cstdlib>
#include <QBuffer>

using namespace velmora;

// Aborts, so the fuzzer records the input, when reading, writing and rereading a document
// disagree; otherwise returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    PageState page;
    const DocumentReadResult result = ReadDocument(buffer, page);
    // Each block the reader counts must be in the page's list, even when reading stopped early.
    if (size_t(result.BlocksRead) != page.BlockList.size())
        std::abort();

    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    // The copy is written from whatever was read, so a stopped read must still make a document
    // that can be written.
    if (!WriteDocument(copy, result.StyleName, page.PageTitle, page.BlockList))
        std::abort();
    copy.close();
    // Reopening read-only starts the buffer at its first byte for the second read.
    copy.open(QIODevice::ReadOnly);
    PageState again;
    const DocumentReadResult reread = ReadDocument(copy, again);
    // The rewritten document must read to its end and give the same title, style name and block
    // count.
    if (reread.Stop != DocumentStop::None || again.BlockList.size() != page.BlockList.size()
        || again.PageTitle != page.PageTitle || reread.StyleName != result.StyleName)
        std::abort();
    for (size_t i = 0; i < page.BlockList.size(); ++i) {
        // Blocks are compared only by kind, position by position.
        if (again.BlockList[i]->Kind() != page.BlockList[i]->Kind())
            std::abort();
    }
    return 0;
}
