// Quomar Velmora: the desktop program.
#include "app/interfacesizestart.h"
#include "app/mainwindow.h"
#include "app/programstart.h"
#include "app/splashwindow.h"
#include "app/terminationwatch.h"
#include "app/velmoraapplication.h"
#include "base/appfolders.h"
#include "base/appinfo.h"
#include "base/helperprogram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <QCommandLineParser>
#include <string_view>
#include <unistd.h>

using namespace velmora;

namespace {

// The options that photograph or measure, made by velmora-shots.
bool isToolOption(std::string_view arg)
{
    // Options starting with "--screenshot" or "--measure-" match with any suffix; the other five
    // must match exactly, so "--stage" matches but "--stages" does not.
    return arg.starts_with("--screenshot") || arg.starts_with("--measure-") || arg == "--stage"
           || arg == "--scale" || arg == "--phone" || arg == "--page" || arg == "--server";
}

bool wantsTools(int argc, char **argv)
{
    // The scan starts after the program's name and stops at "--", so an argument after it, such as
    // a document named "--page", never sends the run to velmora-shots.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (isToolOption(argv[i]))
            return true;
    }
    return false;
}

// Runs velmora-shots (beside this program, or in ../lib/velmora when
// installed) in place of this process with the same arguments; returns only
// when it cannot.
int handOverToTools(char **argv)
{
    std::string tools = HelperProgramPath("velmora-shots");
    // execv passes argv on unchanged except for its first entry. The list stays null-terminated
    // because argv[argc] is null, and tools must stay alive until execv is called.
    argv[0] = tools.data();
    execv(tools.c_str(), argv);
    // execv returns only on failure, so this message is reached only when velmora-shots could not
    // be started.
    std::fprintf(
        stderr,
        "velmora: the screenshot and measuring options are made by velmora-shots, which could not be "
        "started from %s: %s\n",
        tools.c_str(), std::strerror(errno));
    // Uses the same exit code as a bad command line below.
    return 2;
}

void printVersion()
{
    std::printf("%s\n", qPrintable(VersionLine));
}

}  // namespace

int main(int argc, char *argv[])
{
    // Answered before the application starts, so that it needs no screen.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        printVersion();
        return 0;
    }
    if (wantsTools(argc, argv))
        return handOverToTools(argv);
    // Installed before the application object exists, so a termination request during start-up is
    // recorded and checked right after construction.
    TerminationWatch::installSignalHandlers();

    // The interface size is Qt's to draw: asked for before the application
    // object is made.
    ApplyInterfaceSize(argc, argv, SettingsFileArgument(argc, argv));
    VelmoraApplication app(argc, argv);
    ForgetInterfaceSizeRequest();
    if (TerminationWatch::requested())
        return 0;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        ApplicationTitle
        + QStringLiteral(
            "\n\nThe screenshot and measuring options (--screenshot..., --measure-...) are made by "
            "velmora-shots;\nsee velmora-shots --help."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("The home folder to use."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("The settings file to use."),
                                      QStringLiteral("FILE"));
    parser.addOptions({home, settings});
    parser.addPositionalArgument(QStringLiteral("DOCUMENT.qmp"), QStringLiteral("A page opened at start."),
                                 QStringLiteral("[DOCUMENT.qmp]"));
    QString error;
    // Either a parse error or a second document gives exit code 2, with the help text after the
    // message on stderr.
    if (!parser.parse(QApplication::arguments()))
        error = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        error = QStringLiteral("only one document can be opened at start");
    if (!error.isEmpty()) {
        std::fprintf(stderr, "velmora: %s\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (parser.isSet(version)) {
        printVersion();
        return 0;
    }

    PrepareApplication(parser.value(settings));
    TerminationWatch termination;
    SplashWindow splash;
    const std::unique_ptr<MainWindow> window = OpenMainWindowAfterSplash(
        splash, DefaultAppFolder(parser.value(home)), parser.positionalArguments().value(0));
    // A null window ends the run with code 0 without entering the event loop.
    if (!window)
        return 0;
    // The window is declared after app, so it is destroyed before the application object once exec
    // returns.
    return app.exec();
}
