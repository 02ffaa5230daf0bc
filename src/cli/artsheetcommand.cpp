// velmora-cli art-sheet OUT.png: every picture and cursor on one sheet.
#include "base/artsheet.h"
#include "cli/clicommand.h"

namespace velmora::cli {

extern const char ArtSheetUsage[] = "usage: velmora-cli art-sheet OUT.png\n";

int RunArtSheet(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Takes exactly one argument, the output path.
    if (args.size() != 1) {
        err << ArtSheetUsage;
        return ExitUsage;
    }
    const QImage sheet = RenderArtSheet();
    // QImage::save picks the format from the path's suffix, so an unknown suffix or a place it
    // cannot write fails here.
    if (!sheet.save(args.first())) {
        err << "velmora-cli: cannot write \"" << args.first() << "\"\n";
        return ExitFailure;
    }
    // Reports the path and the sheet's size as width x height in pixels.
    out << args.first() << ": " << sheet.width() << "x" << sheet.height() << "\n";
    return ExitOk;
}

}  // namespace velmora::cli
