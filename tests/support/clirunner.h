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

CliRun RunCli(const QStringList &args, const QString &home, const QByteArray &input = QByteArray());

}  // namespace velmora::test
