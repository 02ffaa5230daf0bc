// velmora-cli: the command-line companion of Quomar Velmora, on the core alone.
#include "cli/clicommand.h"
#include "cli/commands.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

using namespace velmora::cli;

int main(int argc, char *argv[])
{
    // Only drawing pictures needs the GUI layer; it draws without a screen
    // (the offscreen platform unless the caller chose another).
    const bool drawsPictures = argc > 1 && qstrcmp(argv[1], "art-sheet") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (drawsPictures) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Quomar Velmora"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    const auto usage = [&err] {
        err << "usage:\n";
        for (const CliCommand &command : AllCommands())
            err << "  velmora-cli " << command.name << ' ' << command.usage << '\n';
        err.flush();
        return ExitUsage;
    };
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    for (const CliCommand &command : AllCommands()) {
        if (name == QLatin1String(command.name)) {
            const int code = command.run(args, out, err);
            out.flush();
            err.flush();
            return code;
        }
    }
    err << "velmora-cli: unknown command \"" << name << "\"\n";
    return usage();
}
