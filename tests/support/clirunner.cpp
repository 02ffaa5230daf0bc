#include "support/clirunner.h"

#include <QProcess>

namespace velmora::test {

CliRun RunCli(const QStringList &args, const QString &home, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_HOME"), home);
    env.insert(QStringLiteral("VELMORA_SETTINGS"), home + QStringLiteral("/settings.ini"));
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("VELMORA_CLI"), args);
    CliRun run;
    if (!process.waitForStarted(30000))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace velmora::test
