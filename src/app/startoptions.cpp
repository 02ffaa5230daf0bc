/*
 * Parses the command line into StartOptions in one pass, skipping argument 0, and then checks how
 * the options combine. The first problem stops everything and returns the options with error set.
 * Value options take the next argument, number options are range-checked, and one bare argument is
 * taken as the document.
 */
#include "app/startoptions.h"

namespace velmora {

StartOptions ParseStartOptions(const QStringList &arguments)
{
    StartOptions options;
    bool pageGiven = false;
    // fail returns a copy that still holds what was parsed before the problem, with error filled
    // in.
    auto fail = [&options](const QString &message) {
        options.error = message;
        return options;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // takeValue consumes the next argument only when one exists and is not empty. A following
        // option name is accepted as a value, so "--home --settings" sets home to "--settings". A
        // repeated option keeps its last value.
        auto takeValue = [&](QString &target) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return false;
            target = arguments.at(++i);
            return true;
        };
        if (arg == QLatin1String("--home")) {
            if (!takeValue(options.home))
                return fail(QStringLiteral("--home needs a folder"));
        } else if (arg == QLatin1String("--settings")) {
            if (!takeValue(options.settings))
                return fail(QStringLiteral("--settings needs a file"));
        } else if (arg == QLatin1String("--screenshot")) {
            if (!takeValue(options.screenshot))
                return fail(QStringLiteral("--screenshot needs a PNG file"));
        } else if (arg == QLatin1String("--screenshot-splash")) {
            if (!takeValue(options.screenshotSplash))
                return fail(QStringLiteral("--screenshot-splash needs a PNG file"));
        } else if (arg == QLatin1String("--screenshot-about")) {
            if (!takeValue(options.screenshotAbout))
                return fail(QStringLiteral("--screenshot-about needs a PNG file"));
        } else if (arg == QLatin1String("--screenshot-style-wizard")) {
            if (!takeValue(options.screenshotStyleWizard))
                return fail(QStringLiteral("--screenshot-style-wizard needs a PNG file"));
        } else if (arg == QLatin1String("--screenshot-upload")) {
            if (!takeValue(options.screenshotUpload))
                return fail(QStringLiteral("--screenshot-upload needs a PNG file"));
        } else if (arg == QLatin1String("--screenshot-joy")) {
            if (!takeValue(options.screenshotJoy))
                return fail(QStringLiteral("--screenshot-joy needs a PNG file"));
        } else if (arg == QLatin1String("--server")) {
            if (!takeValue(options.server))
                return fail(QStringLiteral("--server needs the name of a Web Server"));
        } else if (arg == QLatin1String("--screenshot-server-wizard")) {
            if (!takeValue(options.screenshotServerWizard))
                return fail(QStringLiteral("--screenshot-server-wizard needs a PNG file"));
        } else if (arg == QLatin1String("--page")) {
            QString value;
            bool ok = false;
            // A missing value gives -1 with ok false. Text such as "3x" also leaves ok false, and
            // "--page 7" fails the range check.
            const int page = takeValue(value) ? value.toInt(&ok) : -1;
            if (!ok || page < 0 || page > 4)
                return fail(QStringLiteral("--page needs a page number from 0 to 4"));
            options.screenshotPage = page;
            // pageGiven records that --page appeared, for the combination check after the loop.
            pageGiven = true;
        } else if (arg == QLatin1String("--stage")) {
            QString value;
            bool ok = false;
            const int stage = takeValue(value) ? value.toInt(&ok) : -1;
            if (!ok || stage < 0 || stage > 4)
                return fail(QStringLiteral("--stage needs a stage number from 0 to 4"));
            options.screenshotStage = stage;
        } else if (arg == QLatin1String("--measure-startup")) {
            options.measureStartup = true;
        } else if (arg == QLatin1String("--measure-preview")) {
            QString document;
            if (!takeValue(document))
                return fail(QStringLiteral("--measure-preview needs a document"));
            // This fails when a document came earlier. A bare document after it reaches the "only
            // one document" branch, because document is then set.
            if (!options.document.isEmpty())
                return fail(QStringLiteral("only one document can be opened at start"));
            options.document = document;
            options.measurePreview = true;
        } else if (arg == QLatin1String("--")) {
            if (i + 1 < arguments.size())
                options.document = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("unknown option %1").arg(arg));
        } else if (options.document.isEmpty()) {
            options.document = arg;
        } else {
            return fail(QStringLiteral("only one document can be opened at start"));
        }
    }
    // The checks run in this order, and the first failing one decides the message.
    if (options.screenshotStage >= 0 && options.screenshot.isEmpty())
        return fail(QStringLiteral("--stage goes with --screenshot"));
    if (pageGiven && options.screenshotStyleWizard.isEmpty() && options.screenshotServerWizard.isEmpty())
        return fail(QStringLiteral("--page goes with --screenshot-style-wizard or --screenshot-server-wizard"));
    // Pages 3 and 4 fail with the style wizard; the server wizard accepts 0 to 4.
    if (!options.screenshotStyleWizard.isEmpty() && options.screenshotPage > 2)
        return fail(QStringLiteral("the style wizard has the pages 0 to 2"));
    // An upload needs a page to send and a server to send it to.
    const bool sendRun = !options.screenshot.isEmpty() && options.screenshotStage == 4 && !options.server.isEmpty();
    if (!options.server.isEmpty() && !sendRun && options.screenshotUpload.isEmpty())
        return fail(QStringLiteral("--server goes with --screenshot-upload, or with --screenshot and --stage 4"));
    if (!options.screenshotUpload.isEmpty() && options.server.isEmpty())
        return fail(QStringLiteral("--screenshot-upload needs --server NAME"));
    // "--screenshot-upload u.png --server S" passes the checks above but fails here, because no
    // document is named.
    if (!options.server.isEmpty() && options.document.isEmpty())
        return fail(QStringLiteral("--server needs the document to upload"));
    return options;
}

QString StartOptionsUsage()
{
    // This text is written by hand and not derived from the parser, so new options have to be
    // added here as well.
    return QStringLiteral(
        "Usage: velmora [--home DIR] [--settings FILE] [DOCUMENT.qmp]\n"
        "       velmora --screenshot OUT.png [--stage N] [DOCUMENT.qmp]\n"
        "       velmora --screenshot-splash OUT.png | --screenshot-about OUT.png\n"
        "       velmora --screenshot-style-wizard OUT.png [--page N]\n"
        "       velmora --screenshot OUT.png --stage 4 --server NAME DOCUMENT.qmp\n"
        "       velmora --screenshot-upload OUT.png --server NAME DOCUMENT.qmp\n"
        "       velmora --screenshot-joy OUT.png\n"
        "       velmora --screenshot-server-wizard OUT.png [--page N]\n"
        "       velmora --measure-startup\n"
        "       velmora --measure-preview DOCUMENT.qmp\n");
}

}  // namespace velmora
