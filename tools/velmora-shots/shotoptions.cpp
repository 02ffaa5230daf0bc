/*
 * Turns the command line into a ShotOptions and stops at the first problem, with `error` set and
 * the fields parsed so far kept. Options that take one text are looked up in a table of member
 * pointers. Numeric options are parsed and range-checked inline, and a single bare argument
 * becomes the document. After the loop, checks reject options that need a partner they lack.
 */
#include "shotoptions.h"

#include "base/preferences.h"

namespace velmora {

namespace {

// The options that take a text, what they fill in, and what they need.
struct TextOption {
    const char *name;
    // The ShotOptions member the value goes to, written through `.*` in the parser.
    QString ShotOptions::*field;
    // Finishes the message "<option> needs ..." when the value is missing.
    const char *needs;
};

const TextOption TextOptions[] = {
    {"--home", &ShotOptions::home, "a folder"},
    {"--settings", &ShotOptions::settings, "a file"},
    {"--screenshot", &ShotOptions::screenshot, "a PNG file"},
    {"--screenshot-splash", &ShotOptions::screenshotSplash, "a PNG file"},
    {"--screenshot-about", &ShotOptions::screenshotAbout, "a PNG file"},
    {"--screenshot-style-wizard", &ShotOptions::screenshotStyleWizard, "a PNG file"},
    {"--screenshot-upload", &ShotOptions::screenshotUpload, "a PNG file"},
    {"--screenshot-joy", &ShotOptions::screenshotJoy, "a PNG file"},
    {"--screenshot-server-wizard", &ShotOptions::screenshotServerWizard, "a PNG file"},
    {"--screenshot-preferences", &ShotOptions::screenshotPreferences, "a PNG file"},
    {"--server", &ShotOptions::server, "the name of a Web Server"},
};

// A linear search by exact name; nullptr sends the argument on to the other branches.
const TextOption *textOption(const QString &arg)
{
    for (const TextOption &option : TextOptions) {
        if (arg == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

}  // namespace

ShotOptions ParseShotOptions(const QStringList &arguments)
{
    ShotOptions options;
    // Tracks whether --page appeared at all, since screenshotPage's default 0 cannot tell.
    bool pageGiven = false;
    // Stores the message and returns the options, so each check ends parsing with a single return.
    auto fail = [&options](const QString &message) {
        options.error = message;
        return options;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Takes the next argument as the value and moves i past it. A missing or empty next
        // argument fails and leaves both target and i unchanged.
        auto takeValue = [&](QString &target) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return false;
            target = arguments.at(++i);
            return true;
        };
        if (const TextOption *option = textOption(arg)) {
            if (!takeValue(options.*option->field))
                return fail(QStringLiteral("%1 needs %2").arg(arg, QLatin1String(option->needs)));
        } else if (arg == QLatin1String("--page")) {
            QString value;
            bool ok = false;
            // A missing value gives -1 with ok false, and a non-number also leaves ok false:
            // "--page x" fails, "--page 3" sets 3.
            const int page = takeValue(value) ? value.toInt(&ok) : -1;
            if (!ok || page < 0 || page > 4)
                return fail(QStringLiteral("--page needs a page number from 0 to 4"));
            options.screenshotPage = page;
            pageGiven = true;
        } else if (arg == QLatin1String("--scale")) {
            QString value;
            bool ok = false;
            const int scale = takeValue(value) ? value.toInt(&ok) : -1;
            // Only sizes listed by InterfaceSizes() pass, so "--scale 110" fails unless that list
            // holds it.
            if (!ok || !InterfaceSizes().contains(scale))
                return fail(QStringLiteral("--scale needs an interface size: 100, 125, 150, 175 or 200"));
            options.scale = scale;
        } else if (arg == QLatin1String("--stage")) {
            QString value;
            bool ok = false;
            const int stage = takeValue(value) ? value.toInt(&ok) : -1;
            if (!ok || stage < 0 || stage > 4)
                return fail(QStringLiteral("--stage needs a stage number from 0 to 4"));
            options.screenshotStage = stage;
        } else if (arg == QLatin1String("--phone")) {
            options.phone = true;
        } else if (arg == QLatin1String("--measure-startup")) {
            options.measureStartup = true;
        } else if (arg == QLatin1String("--measure-preview")) {
            QString document;
            if (!takeValue(document))
                return fail(QStringLiteral("--measure-preview needs a document"));
            // A document given earlier, bare or after --, makes two; a bare one given later is
            // rejected by the bare-argument branch.
            if (!options.document.isEmpty())
                return fail(QStringLiteral("only one document can be opened at start"));
            options.document = document;
            options.measurePreview = true;
        } else if (arg == QLatin1String("--")) {
            // The argument after -- becomes the document even when it starts with --, and it
            // replaces any earlier one. Later arguments are parsed as usual.
            if (i + 1 < arguments.size())
                options.document = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            // A single-dash argument is not caught here and becomes the document.
            return fail(QStringLiteral("unknown option %1").arg(arg));
        } else if (options.document.isEmpty()) {
            options.document = arg;
        } else {
            return fail(QStringLiteral("only one document can be opened at start"));
        }
    }
    // These checks run after every argument is read, so options may come in any order.
    if (options.screenshotStage >= 0 && options.screenshot.isEmpty())
        return fail(QStringLiteral("--stage goes with --screenshot"));
    if (options.phone && (options.screenshot.isEmpty() || options.screenshotStage != 2))
        return fail(QStringLiteral("--phone goes with --screenshot and --stage 2"));
    // Tests pageGiven rather than the value, so an explicit "--page 0" without a wizard still
    // fails.
    if (pageGiven && options.screenshotStyleWizard.isEmpty() && options.screenshotServerWizard.isEmpty())
        return fail(
            QStringLiteral("--page goes with --screenshot-style-wizard or --screenshot-server-wizard"));
    // Pages up to 4 have already passed the --page check; only the style wizard is held to 2.
    if (!options.screenshotStyleWizard.isEmpty() && options.screenshotPage > 2)
        return fail(QStringLiteral("the style wizard has the pages 0 to 2"));
    // An upload needs a page to send and a server to send it to.
    const bool sendRun
        = !options.screenshot.isEmpty() && options.screenshotStage == 4 && !options.server.isEmpty();
    // --server is allowed only for a send run or with --screenshot-upload, so --server with
    // --screenshot and --stage 2 fails.
    if (!options.server.isEmpty() && !sendRun && options.screenshotUpload.isEmpty())
        return fail(
            QStringLiteral("--server goes with --screenshot-upload, or with --screenshot and --stage 4"));
    if (!options.screenshotUpload.isEmpty() && options.server.isEmpty())
        return fail(QStringLiteral("--screenshot-upload needs --server NAME"));
    if (!options.server.isEmpty() && options.document.isEmpty())
        return fail(QStringLiteral("--server needs the document to upload"));
    return options;
}

QString ShotOptionsUsage()
{
    return QStringLiteral("Usage: velmora-shots [--home DIR] [--settings FILE] and one of\n"
                          "         --screenshot OUT.png [--stage N] [DOCUMENT.qmp]\n"
                          "         --screenshot OUT.png --stage 2 --phone [DOCUMENT.qmp]\n"
                          "         --screenshot-splash OUT.png | --screenshot-about OUT.png\n"
                          "         --screenshot-style-wizard OUT.png [--page N]\n"
                          "         --screenshot OUT.png --stage 4 --server NAME DOCUMENT.qmp\n"
                          "         --screenshot-upload OUT.png --server NAME DOCUMENT.qmp\n"
                          "         --screenshot-joy OUT.png\n"
                          "         --screenshot-server-wizard OUT.png [--page N]\n"
                          "         --screenshot-preferences OUT.png\n"
                          "         --measure-startup\n"
                          "         --measure-preview DOCUMENT.qmp\n"
                          "       any of them with --scale PERCENT (100, 125, 150, 175, 200):\n"
                          "         the interface size drawn, in place of the stored one\n"
                          "(velmora hands these options over to velmora-shots.)\n");
}

}  // namespace velmora
