// velmora-cli make DOC.qmp < PAGE.json
//
// Writes the page described on the standard input (the PAGE.json shape of
// the html command) as a document, replacing DOC.qmp whole. No thumbnail.
#include "cli/clicommand.h"
#include "documents/documentformat.h"
#include "documents/pagejson.h"

#include <QFile>

namespace velmora::cli {

int RunMake(const QStringList &args, QTextStream &, QTextStream &err)
{
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        err << "usage: velmora-cli make DOC.qmp < PAGE.json\n";
        return ExitUsage;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        err << "velmora-cli make: cannot read the standard input\n";
        return ExitFailure;
    }
    JsonPage page;
    QString why;
    if (!ReadPageJson(in.readAll(), page, &why)) {
        err << "velmora-cli make: " << why << '\n';
        return ExitFailure;
    }
    const DocumentWriteResult result = WriteDocument(args[0], page.Style, page.PageTitle, page.Blocks);
    if (!result.DocumentWritten) {
        err << "velmora-cli make: " << result.Error << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

}  // namespace velmora::cli
