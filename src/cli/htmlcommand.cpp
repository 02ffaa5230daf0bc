// velmora-cli html --json PAGE.json [--no-logo] [--style NAME --styles FILE]
//
// Prints the page's HTML as the preview stage puts it into the HTML tab:
// the page generated (not for export), with the logo unless --no-logo, and
// the named style's body tag put in.
#include "cli/clicommand.h"
#include "documents/pagejson.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"

#include <QFile>

namespace velmora::cli {

namespace {

struct HtmlOptions {
    QString jsonPath;
    bool logo = true;
    QString styleName;
    QString stylesPath;
};

// Fills `options`; on wrong usage returns false with the reason.
bool parseHtmlOptions(const QStringList &args, HtmlOptions &options, QString &why)
{
    bool haveStyle = false;
    bool haveStyles = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto takeValue = [&](QString &value) {
            if (i + 1 >= args.size()) {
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
        } else if (arg == QLatin1String("--style")) {
            if (!takeValue(options.styleName))
                return false;
            haveStyle = true;
        } else if (arg == QLatin1String("--styles")) {
            if (!takeValue(options.stylesPath))
                return false;
            haveStyles = true;
        } else {
            why = QStringLiteral("unknown argument \"%1\"").arg(arg);
            return false;
        }
    }
    if (options.jsonPath.isEmpty()) {
        why = QStringLiteral("--json PAGE.json is required");
        return false;
    }
    if (haveStyle != haveStyles) {
        why = QStringLiteral("--style and --styles go together");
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
        err << "velmora-cli html: " << why << '\n'
            << "usage: velmora-cli html --json PAGE.json [--no-logo] [--style NAME --styles FILE]\n";
        return ExitUsage;
    }
    if (!options.styleName.isEmpty() || !options.stylesPath.isEmpty()) {
        err << "velmora-cli html: --style is not available yet: this build cannot read style "
               "files\n";
        return ExitFailure;
    }

    QFile file(options.jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "velmora-cli html: cannot read " << options.jsonPath << ": " << file.errorString()
            << '\n';
        return ExitFailure;
    }
    JsonPage page;
    if (!ReadPageJson(file.readAll(), page, &why)) {
        err << "velmora-cli html: " << options.jsonPath << ": " << why << '\n';
        return ExitFailure;
    }

    // The preview puts the chosen style's body tag in; with no style chosen
    // that is "<BODY>", which the generated page already has.
    const QString html = PutBodyTag(BuildPageHTML(page.PageTitle, page.Blocks, nullptr, options.logo),
                                    nullptr);
    out << html;
    return ExitOk;
}

}  // namespace velmora::cli
