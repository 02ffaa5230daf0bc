// velmora-cli: the command-line companion of Quomar Velmora, on the core alone.
//
//   velmora-cli COMMAND ARGS...     runs a command
//   velmora-cli help [COMMAND]      the program's or a command's usage, on
//                                   stdout (also --help, -h, COMMAND --help)
//   velmora-cli --version           the version
#include "base/helperprogram.h"
#include "cli/clicommand.h"
#include "cli/commands.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <QTextStream>
#include <string>

#ifdef VELMORA_CLI_CORE_ONLY
#include <cerrno>
#include <QCoreApplication>
#include <unistd.h>
#else
#include <QGuiApplication>
#endif

using namespace velmora::cli;

namespace {

bool isHelpWord(const char *word)
{
    return std::strcmp(word, "help") == 0 || std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

bool asksForHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

// What the command line asks for, read before the application starts: the
// command it names (for `help COMMAND` the one it asks about).
struct Request {
    bool help = false;  // help, --help or -h came first
    const CliCommand *command = nullptr;
};

Request readRequest(int argc, char *argv[])
{
    Request request;
    if (argc < 2)
        return request;
    request.help = isHelpWord(argv[1]);
    const char *name = request.help ? (argc > 2 ? argv[2] : nullptr) : argv[1];
    request.command = name ? FindCommand(name) : nullptr;
    return request;
}

#ifdef VELMORA_CLI_CORE_ONLY
// Runs velmora-cli-full (beside this program, or in ../lib/velmora when
// installed) in this process's place with the same arguments, standard
// streams and exit code. Returns only when it cannot be run.
int runFullCompanion(char *argv[])
{
    std::string full = velmora::HelperProgramPath("velmora-cli-full");
    argv[0] = full.data();
    ::execv(full.c_str(), argv);
    std::fprintf(stderr, "velmora-cli: cannot run %s: %s\n", full.c_str(), std::strerror(errno));
    return ExitFailure;
}
#endif

int usageError(QTextStream &err, const QString &why)
{
    err << "velmora-cli: " << why << '\n';
    PrintProgramUsage(err);
    return ExitUsage;
}

}  // namespace

int main(int argc, char *argv[])
{
    const Request request = readRequest(argc, argv);
#ifdef VELMORA_CLI_CORE_ONLY
    if (request.command && !request.command->run)
        return runFullCompanion(argv);
    const QCoreApplication app(argc, argv);
#else
    // Only drawing pictures needs the GUI layer; it draws without a screen
    // (the offscreen platform unless the caller chose another).
    const bool drawsPictures
        = !request.help && request.command && std::strcmp(request.command->name, "art-sheet") == 0;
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
    const QStringList words = QCoreApplication::arguments().mid(1);

    if (words.isEmpty()) {
        PrintProgramUsage(err);
        return ExitUsage;
    }
    const QString first = words.first();
    if (request.help) {
        if (words.size() == 1) {
            PrintProgramUsage(out);
            return ExitOk;
        }
        if (!request.command)
            return usageError(err, QStringLiteral("unknown command \"%1\"").arg(words.at(1)));
        if (words.size() > 2)
            return usageError(err, QStringLiteral("%1 takes one command").arg(first));
        out << request.command->usage;
        return ExitOk;
    }
    if (first == QLatin1String("--version")) {
        if (words.size() > 1)
            return usageError(err, QStringLiteral("--version takes no arguments"));
        PrintVersion(out);
        return ExitOk;
    }
    if (!request.command) {
        const char *what = first.startsWith(u'-') ? "unknown option" : "unknown command";
        return usageError(err, QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), first));
    }
    const QStringList args = words.mid(1);
    if (asksForHelp(args)) {
        out << request.command->usage;
        return ExitOk;
    }
    const int code = request.command->run(args, out, err);
    out.flush();
    err.flush();
    return code;
}
