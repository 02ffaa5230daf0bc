// velmora-cli dump DOC.qmp
//
// Prints a document as PAGE.json: its title, its stored style name and, for
// each block, its kind and exactly the fields the file stores for it. A
// document that cannot be read whole is refused with the reason.
//
// The blocks are held as the file stores them and written out one by one,
// so a large document takes about its own size in memory.
#include "cli/clicommand.h"
#include "documents/documentformat.h"
#include "documents/packedblocks.h"
#include "documents/pagejson.h"

namespace velmora::cli {

extern const char DumpUsage[] = "usage: velmora-cli dump DOC.qmp\n";

int RunDump(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        err << DumpUsage;
        return ExitUsage;
    }
    QString pageTitle = PageState().PageTitle;  // when the file stores none
    PackedBlocks blocks;
    const DocumentReadResult result = ReadDocument(args[0], pageTitle, blocks);
    if (!result.isComplete()) {
        err << "velmora-cli dump: " << args[0] << ": " << result.Message << '\n';
        return ExitFailure;
    }
    QByteArray json;
    AppendPageJsonHead(json, pageTitle, result.StyleName);
    bool first = true;
    blocks.forEach([&](const TWebChunk &chunk) {
        AppendPageJsonBlock(json, chunk, first);
        first = false;
        if (json.size() >= OutputPieceSize) {
            out << QString::fromUtf8(json);
            json.truncate(0);  // the room is kept for the next piece
        }
    });
    AppendPageJsonTail(json, blocks.size() == 0);
    out << QString::fromUtf8(json);
    return ExitOk;
}

}  // namespace velmora::cli
