/*
 * Runs the command-line program as a child process pointed at a test home, with the home folder
 * and settings file passed through the environment. Standard input comes from `setup.InputFile` or
 * else from the `input` bytes, and a nonzero `AddressSpace` caps the child's memory. Starting and
 * finishing are each given up to 30 s. A run that never starts, is killed for taking too long, or
 * crashes comes back with `exitCode` -1; only the first two also leave `out` and `err` empty.
 */
#include "support/clirunner.h"

#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

namespace velmora::test {

QString FullCliProgram()
{
    // The full variant is looked up in the folder of whatever VELMORA_CLI names, so both programs
    // must sit side by side.
    return QFileInfo(qEnvironmentVariable("VELMORA_CLI")).absolutePath()
           + QStringLiteral("/velmora-cli-full");
}

CliRun RunCli(const QStringList &args, const QString &home, const QByteArray &input, const CliSetup &setup)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_HOME"), home);
    env.insert(QStringLiteral("VELMORA_SETTINGS"), home + QStringLiteral("/settings.ini"));
    process.setProcessEnvironment(env);
    if (!setup.InputFile.isEmpty())
        process.setStandardInputFile(setup.InputFile);
    if (!setup.WorkingFolder.isEmpty())
        process.setWorkingDirectory(setup.WorkingFolder);
    if (setup.AddressSpace > 0) {
        const rlim_t limit = rlim_t(setup.AddressSpace);
        // The modifier runs in the child between fork and exec, so the RLIMIT_AS limit binds only
        // the program under test, never the test process itself.
        process.setChildProcessModifier([limit] {
            const rlimit space{limit, limit};
            ::setrlimit(RLIMIT_AS, &space);
        });
    }
    process.start(setup.Program.isEmpty() ? qEnvironmentVariable("VELMORA_CLI") : setup.Program, args);
    CliRun run;
    if (!process.waitForStarted(30000))
        return run;
    // With an input file the pipe is not used at all; otherwise closing the write channel gives
    // the child end-of-file, so a program that reads stdin to the end can finish.
    if (setup.InputFile.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash is reported as -1 so that it cannot be mistaken for a real exit code read from a
    // dead process.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace velmora::test
