// velmora-cli resources PAGE.html [--html-folder DIR]
//
// Prints the local files the page refers to, one a line: the reference as
// the page writes it, a tab, the local path (the file that is there when
// its name differs from the link only in letter case). The HTML folder
// defaults to the page's own folder. A "file:///" link outside the HTML
// folder, which the upload does not send, shows its whole path as the
// reference.
#include "cli/clicommand.h"
#include "html/resourcecollector.h"

#include <QFileInfo>

namespace velmora::cli {

extern const char ResourcesUsage[] = "usage: velmora-cli resources PAGE.html [--html-folder DIR]\n";

int RunResources(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString page;
    QString folder;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--html-folder") && i + 1 < args.size()) {
            folder = args[++i];
        } else if (page.isEmpty() && !args[i].startsWith(u'-')) {
            page = args[i];
        } else {
            page.clear();
            break;
        }
    }
    if (page.isEmpty()) {
        err << ResourcesUsage;
        return ExitUsage;
    }
    const QFileInfo info(page);
    if (!info.isFile() || !info.isReadable()) {
        err << "velmora-cli resources: cannot read " << page << '\n';
        return ExitFailure;
    }
    const QString pagePath = info.absoluteFilePath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    else
        folder = QFileInfo(folder).absoluteFilePath();
    for (const ResourceDetail &entry : CollectResources(pagePath, folder)) {
        out << entry.Reference << '\t' << entry.LocalPath << '\n';
    }
    return ExitOk;
}

}  // namespace velmora::cli
