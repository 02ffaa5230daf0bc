/*
 * Reads one line of standard input and strips its trailing line ends, so a secret never appears on
 * the command line.
 */
#include "cli/secretinput.h"

#include <cstdio>
#include <QFile>

namespace velmora::cli {

QString ReadSecretLine()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    QByteArray line = in.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

}  // namespace velmora::cli
