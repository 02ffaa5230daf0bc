/*
 * Builds a one-page document in memory, a heading chunk plus an optional image chunk, and saves it
 * through WriteDocument, reporting only whether the document was written.
 */
#include "support/pagefixtures.h"

#include "documents/documentformat.h"
#include "model/pagestate.h"
#include "model/webchunk.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::test {

bool WriteGardenDocument(const QString &path, const QString &picture)
{
    PageState page;
    page.PageTitle = "Garden";
    auto heading = NewChunk(TBlockKind(3));
    heading->Heading()->Text = "My garden";
    page.BlockList.push_back(std::move(heading));
    if (!picture.isEmpty()) {
        auto image = NewChunk(TBlockKind(2));
        // A backslash always separates the folder, on every platform: the picture "rose.jpg" is
        // stored as graphics\rose.jpg.
        image->Image()->FileName = "graphics\\" + picture;
        page.BlockList.push_back(std::move(image));
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteDocument(path, page, QString()).DocumentWritten;
}

}  // namespace velmora::test
