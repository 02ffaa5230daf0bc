// Quomar Velmora: the desktop program.
#include "app/mainwindow.h"
#include "app/programstart.h"
#include "app/splashwindow.h"
#include "app/terminationwatch.h"
#include "app/velmoraapplication.h"
#include "base/appfolders.h"
#include "base/appinfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <QCommandLineParser>
#include <string_view>
#include <unistd.h>

using namespace velmora;

namespace {

// The options that photograph or measure, made by velmora-shots.
bool isToolOption(std::string_view arg)
{
    return arg.starts_with("--screenshot") || arg.starts_with("--measure-") || arg == "--stage"
           || arg == "--page" || arg == "--server";
}

bool wantsTools(int argc, char **argv)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (isToolOption(argv[i]))
            return true;
    }
    return false;
}

// Runs velmora-shots, found beside this program, in place of this process
// with the same arguments; returns only when it cannot.
int handOverToTools(char **argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string tools = (self.parent_path() / "velmora-shots").string();
    if (!error) {
        argv[0] = const_cast<char *>(tools.c_str());
        execv(tools.c_str(), argv);
    }
    const int why = error ? error.value() : errno;
    std::fprintf(
        stderr,
        "velmora: the screenshot and measuring options are made by velmora-shots, which could not be "
        "started from %s: %s\n",
        tools.c_str(), std::strerror(why));
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (wantsTools(argc, argv))
        return handOverToTools(argv);
    TerminationWatch::installSignalHandlers();

    VelmoraApplication app(argc, argv);
    if (TerminationWatch::requested())
        return 0;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        ApplicationTitle
        + QStringLiteral(
            "\n\nThe screenshot and measuring options (--screenshot..., --measure-...) are made by "
            "velmora-shots;\nsee velmora-shots --help."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("The home folder to use."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("The settings file to use."),
                                      QStringLiteral("FILE"));
    parser.addOptions({home, settings});
    parser.addPositionalArgument(QStringLiteral("DOCUMENT.qmp"), QStringLiteral("A page opened at start."),
                                 QStringLiteral("[DOCUMENT.qmp]"));
    QString error;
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

    PrepareApplication(parser.value(settings));
    TerminationWatch termination;
    SplashWindow splash;
    const std::unique_ptr<MainWindow> window = OpenMainWindowAfterSplash(
        splash, DefaultAppFolder(parser.value(home)), parser.positionalArguments().value(0));
    if (!window)
        return 0;
    return app.exec();
}
