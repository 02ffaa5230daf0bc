// velmora-cli make PAGE.json FILE [--thumbnail PICTURE]
//
// Writes a document (".qmp") or template (".qmt") from a page described as
// JSON (see documents/pagejson.h), with its "Style" as the style name. With
// --thumbnail the picture is scaled to the thumbnail size and stored beside
// the file (FILE.bmp), as the program does when it saves.
#include "cli/clicommand.h"
#include "documents/documentformat.h"
#include "documents/pagejson.h"

#include <QFile>
#include <QImage>

namespace velmora::cli {

namespace {

const char *const kMakeUsage = "usage: velmora-cli make PAGE.json FILE [--thumbnail PICTURE]\n";

}  // namespace

int RunMake(const QStringList &args, QTextStream &, QTextStream &err)
{
    QStringList positional;
    QString thumbnailPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--thumbnail") && i + 1 < args.size())
            thumbnailPath = args.at(++i);
        else
            positional << args.at(i);
    }
    if (positional.size() != 2 || positional.at(0).startsWith(u'-')
        || positional.at(1).startsWith(u'-')) {
        err << kMakeUsage;
        return ExitUsage;
    }

    QFile json(positional.at(0));
    if (!json.open(QIODevice::ReadOnly)) {
        err << "velmora-cli make: cannot read " << positional.at(0) << ": " << json.errorString() << '\n';
        return ExitFailure;
    }
    JsonPage jsonPage;
    QString why;
    if (!ReadPageJson(json.readAll(), jsonPage, &why)) {
        err << "velmora-cli make: " << positional.at(0) << ": " << why << '\n';
        return ExitFailure;
    }

    QImage thumbnail;
    if (!thumbnailPath.isEmpty()) {
        thumbnail = QImage(thumbnailPath);
        if (thumbnail.isNull()) {
            err << "velmora-cli make: cannot read the picture " << thumbnailPath << '\n';
            return ExitFailure;
        }
        thumbnail = thumbnail.scaled(ThumbnailWidth, ThumbnailHeight, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    }

    PageState page;
    page.PageTitle = jsonPage.PageTitle;
    page.BlockList = std::move(jsonPage.Blocks);
    const DocumentWriteResult result = WriteDocument(positional.at(1), page, jsonPage.Style, thumbnail);
    if (!result.DocumentWritten) {
        err << "velmora-cli make: " << result.Error << '\n';
        return ExitFailure;
    }
    if (!thumbnail.isNull() && !result.ThumbnailWritten) {
        err << "velmora-cli make: the thumbnail was not written: " << result.ThumbnailError << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

}  // namespace velmora::cli
