#pragma once
// Runs the companion program (VELMORA_CLI) as a separate process with the
// test's home folder and settings, feeding it `input` on stdin.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

struct CliRun {
    int exitCode = -1;  // -1 when it crashed or did not finish in time
    QByteArray out;
    QByteArray err;
};

// How else to run it.
struct CliSetup {
    QString Program;          // empty: velmora-cli
    QString InputFile;        // the standard input, instead of `input`
    QString WorkingFolder;    // empty: the test's own
    qint64 AddressSpace = 0;  // the most memory it may map, when not 0
};

// velmora-cli-full, beside velmora-cli.
QString FullCliProgram();

CliRun RunCli(const QStringList &args, const QString &home, const QByteArray &input = QByteArray(),
              const CliSetup &setup = CliSetup());

}  // namespace velmora::test
