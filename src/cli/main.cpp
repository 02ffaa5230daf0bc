// velmora-cli: the command-line companion of Quomar Velmora, on the core alone.
#include "cli/clicommand.h"
#include "cli/commands.h"

#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#ifdef VELMORA_CLI_CORE_ONLY
#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>
#else
#include <QGuiApplication>
#endif

using namespace velmora::cli;

namespace {

const CliCommand *findCommand(const char *name)
{
    for (const CliCommand &command : AllCommands()) {
        if (std::strcmp(name, command.name) == 0)
            return &command;
    }
    return nullptr;
}

#ifdef VELMORA_CLI_CORE_ONLY
// Runs velmora-cli-full, found beside this program, in this process's place
// with the same arguments, standard streams and exit code. Returns only when
// it cannot be run.
int runFullCompanion(char *argv[])
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        self[length] = '\0';
        std::string full(self);
        full.erase(full.rfind('/') + 1);
        full += "velmora-cli-full";
        argv[0] = full.data();
        ::execv(full.c_str(), argv);
    }
    std::fprintf(stderr, "velmora-cli: cannot run velmora-cli-full: %s\n", std::strerror(errno));
    return ExitFailure;
}
#endif

}  // namespace

int main(int argc, char *argv[])
{
    const CliCommand *command = argc > 1 ? findCommand(argv[1]) : nullptr;
#ifdef VELMORA_CLI_CORE_ONLY
    if (command && !command->run)
        return runFullCompanion(argv);
    const QCoreApplication app(argc, argv);
#else
    // Only drawing pictures needs the GUI layer; it draws without a screen
    // (the offscreen platform unless the caller chose another).
    const bool drawsPictures = command && std::strcmp(command->name, "art-sheet") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (drawsPictures) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
#endif
    QCoreApplication::setApplicationName(QStringLiteral("Quomar Velmora"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const auto usage = [&err] {
        err << "usage:\n";
        for (const CliCommand &each : AllCommands())
            err << "  velmora-cli " << each.name << ' ' << each.usage << '\n';
        err.flush();
        return ExitUsage;
    };
    const QStringList args = QCoreApplication::arguments().mid(2);
    if (argc < 2)
        return usage();
    if (!command) {
        err << "velmora-cli: unknown command \"" << QCoreApplication::arguments().value(1) << "\"\n";
        return usage();
    }
    const int code = command->run(args, out, err);
    out.flush();
    err.flush();
    return code;
}
