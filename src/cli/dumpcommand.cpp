// velmora-cli dump DOC.qmp
//
// Prints a document as PAGE.json: its title, its stored style name and, for
// each block, its kind and exactly the fields the file stores for it. A
// document that cannot be read whole is refused with the reason.
#include "cli/clicommand.h"
#include "documents/documentformat.h"
#include "documents/pagejson.h"

namespace velmora::cli {

int RunDump(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        err << "usage: velmora-cli dump DOC.qmp\n";
        return ExitUsage;
    }
    PageState page;
    const DocumentReadResult result = ReadDocument(args[0], page);
    if (!result.isComplete()) {
        err << "velmora-cli dump: " << args[0] << ": " << result.Message << '\n';
        return ExitFailure;
    }
    out << QString::fromUtf8(WritePageJson(page.PageTitle, result.StyleName, page.BlockList));
    return ExitOk;
}

}  // namespace velmora::cli
