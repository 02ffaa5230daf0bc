// velmora-cli html --json PAGE.json [--no-logo] [--fit-phones] [--style NAME] [--styles FILE]
//                  [--home DIR] [--settings FILE]
// velmora-cli html DOC.qmp [--no-logo] [--fit-phones] [--style NAME] [--styles FILE]
//                  [--home DIR] [--settings FILE]
//
// Prints the page's HTML as the preview stage puts it into the HTML tab:
// the page generated (not for export), with the logo unless --no-logo, and
// the chosen style's body tag put in. The page is described as JSON or read
// from a document. It fits phones (a viewport line and a picture-width style
// in its head) when the settings' FitPhones preference is on, or for this
// run with --fit-phones.
//
// The style is looked up in the style file (--styles, else "Styles.data"
// in the home folder) by name, ignoring case: the one named by --style, or
// else the page's own stored style. A page whose style the file lacks gets
// no style; a --style the file lacks is an error.
//
// The blocks are held packed and the page is written out block by block, so
// a large page takes about its own size in memory.
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "cli/clicommand.h"
#include "cli/clifolders.h"
#include "cli/jsoninput.h"
#include "documents/documentformat.h"
#include "documents/packedblocks.h"
#include "documents/pagejson.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "html/pagehtml.h"
#include "styles/stylefile.h"

#include <QFile>

namespace velmora::cli {

extern const char HtmlUsage[]
    = "usage: velmora-cli html --json PAGE.json [--no-logo] [--fit-phones] [--style NAME] [--styles FILE]\n"
      "                         [--home DIR] [--settings FILE]\n"
      "       velmora-cli html DOC.qmp [--no-logo] [--fit-phones] [--style NAME] [--styles FILE]\n"
      "                         [--home DIR] [--settings FILE]\n";

namespace {

struct HtmlOptions {
    QString jsonPath;
    QString documentPath;
    bool logo = true;
    bool fitPhones = false;  // for this run, whatever the preference says
    bool haveStyle = false;
    QString styleName;
    QString stylesPath;  // empty: the home folder's
    QString home;
    QString settings;  // empty: VELMORA_SETTINGS, else the per-user file
};

// Fills `options`; on wrong usage returns false with the reason.
bool parseHtmlOptions(const QStringList &args, HtmlOptions &options, QString &why)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // The home folder is never a word that looks like an option:
        // `--home --no-logo` names none.
        const auto takeValue = [&](QString &value, bool isFolder = false) {
            if (i + 1 >= args.size() || (isFolder && !IsOptionValue(args.at(i + 1)))) {
                why = arg + QStringLiteral(" needs a value");
                return false;
            }
            value = args.at(++i);
            return true;
        };
        if (arg == QLatin1String("--json")) {
            if (!takeValue(options.jsonPath))
                return false;
        } else if (arg == QLatin1String("--no-logo")) {
            options.logo = false;
        } else if (arg == QLatin1String("--fit-phones")) {
            options.fitPhones = true;
        } else if (arg == QLatin1String("--style")) {
            if (!takeValue(options.styleName))
                return false;
            options.haveStyle = true;
        } else if (arg == QLatin1String("--styles")) {
            if (!takeValue(options.stylesPath))
                return false;
        } else if (arg == QLatin1String("--home")) {
            if (!takeValue(options.home, true))
                return false;
        } else if (arg == QLatin1String("--settings")) {
            if (!takeValue(options.settings, true))
                return false;
        } else if (!arg.startsWith(u'-') && options.documentPath.isEmpty()) {
            options.documentPath = arg;
        } else {
            why = QStringLiteral("unknown argument \"%1\"").arg(arg);
            return false;
        }
    }
    if (options.jsonPath.isEmpty() == options.documentPath.isEmpty()) {
        why = QStringLiteral("give either --json PAGE.json or DOC.qmp");
        return false;
    }
    return true;
}

// The page to print, from JSON or from a document.
bool readPage(const HtmlOptions &options, PackedJsonPage &page, QString &why)
{
    if (!options.jsonPath.isEmpty()) {
        QFile file(options.jsonPath);
        if (!file.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("cannot read %1: %2").arg(options.jsonPath, file.errorString());
            return false;
        }
        QByteArray json;
        if (!ReadJsonInput(file, options.jsonPath, json, why))
            return false;
        if (!ReadPageJson(json, page, &why)) {
            why = options.jsonPath + QStringLiteral(": ") + why;
            return false;
        }
        return true;
    }
    page.PageTitle = PageState().PageTitle;  // when the file stores none
    const DocumentReadResult result = ReadDocument(options.documentPath, page.PageTitle, page.Blocks);
    if (!result.isComplete()) {
        why = options.documentPath + QStringLiteral(": ") + result.Message;
        return false;
    }
    page.Style = result.StyleName;
    return true;
}

// The style to put in, or none. Fails on a style file that is named but
// cannot be read, one that is damaged, or a --style it does not hold.
bool chooseStyle(const HtmlOptions &options, const QString &pageStyle, std::optional<TStyleChunk> &style,
                 QString &why)
{
    const QString wanted = options.haveStyle ? options.styleName : pageStyle;
    if (wanted.isEmpty())
        return true;
    const bool named = !options.stylesPath.isEmpty();
    const QString path = named ? options.stylesPath
                               : JoinPath(DefaultAppFolder(options.home), QStringLiteral("Styles.data"));
    const StyleLoadResult loaded = LoadStyles(path);
    if (loaded.Stop == StyleLoadStop::CannotOpen && !named && !options.haveStyle)
        return true;  // no style file: the page shows without its style
    if (loaded.Stop == StyleLoadStop::CannotOpen) {
        why = loaded.Error;
        return false;
    }
    if (loaded.Stop != StyleLoadStop::None) {
        why = path + QStringLiteral(": ") + loaded.Error;
        return false;
    }
    QStringList names;
    for (const TStyleChunk &s : loaded.Styles)
        names << s.Name;
    const int index = SelectStyleByName(names, wanted);
    if (index >= 0)
        style = loaded.Styles[index];
    else if (options.haveStyle) {
        why = QStringLiteral("%1 holds no style named \"%2\"").arg(path, wanted);
        return false;
    }
    return true;
}

}  // namespace

int RunHtml(const QStringList &args, QTextStream &out, QTextStream &err)
{
    HtmlOptions options;
    QString why;
    if (!parseHtmlOptions(args, options, why)) {
        err << "velmora-cli html: " << why << '\n' << HtmlUsage;
        return ExitUsage;
    }
    // Only read: the settings file is never made here.
    if (!options.settings.isEmpty())
        SettingsStore::setSharedPath(options.settings);
    PackedJsonPage page;
    std::optional<TStyleChunk> style;
    if (!readPage(options, page, why) || !chooseStyle(options, page.Style, style, why)) {
        err << "velmora-cli html: " << why << '\n';
        return ExitFailure;
    }
    // The preview generates the page with a plain "<BODY>" and then puts the
    // chosen style's body tag in; the head holds that tag whole.
    const PageWriter writer(options.logo, options.fitPhones || PagesFitPhones());
    out << PutBodyTag(writer.head(page.PageTitle), style ? &*style : nullptr);
    QString html;
    page.Blocks.forEach([&](const TWebChunk &chunk) {
        writer.appendBlock(html, chunk);
        if (html.size() >= OutputPieceSize) {
            out << html;
            html.truncate(0);  // the room is kept for the next piece
        }
    });
    out << html << writer.tail();
    return ExitOk;
}

}  // namespace velmora::cli
