/*
 * Gives a child process a process group of its own, then ends that whole group: SIGTERM first, and
 * SIGKILL once the grace time has passed.
 */
#include "support/processgroup.h"

#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace velmora::test {

void RunInOwnProcessGroup(QProcess &process)
{
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void StopProcessGroup(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    const qint64 pid = process.processId();
    // A negative pid addresses the group, whose id equals the leader's pid.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGTERM);
    if (!process.waitForFinished(graceMs)) {
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process.waitForFinished(3000);
    }
}

}  // namespace velmora::test
