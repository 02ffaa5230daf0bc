// velmora-cli make DOC.qmp < PAGE.json
//
// Writes the page described on the standard input (the PAGE.json shape of
// the html command) as a document, replacing DOC.qmp whole. No thumbnail.
#include "cli/clicommand.h"
#include "cli/jsoninput.h"
#include "documents/documentformat.h"
#include "documents/pagejson.h"

#include <QFile>

namespace velmora::cli {

extern const char MakeUsage[] = "usage: velmora-cli make DOC.qmp < PAGE.json\n";

int RunMake(const QStringList &args, QTextStream &, QTextStream &err)
{
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        err << MakeUsage;
        return ExitUsage;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        err << "velmora-cli make: cannot read the standard input\n";
        return ExitFailure;
    }
    QByteArray json;
    QString why;
    if (!ReadJsonInput(in, QStringLiteral("the standard input"), json, why)) {
        err << "velmora-cli make: " << why << '\n';
        return ExitFailure;
    }
    JsonPage page;
    if (!ReadPageJson(json, page, &why)) {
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
