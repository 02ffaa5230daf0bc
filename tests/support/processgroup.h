#pragma once
// A test server runs in a process group of its own, so that stopping it
// also stops whatever it started (a Python server's workers, sshd's
// children), and nothing of it outlives the test.

class QProcess;

namespace velmora::test {

// Before start(): the process leads a new process group.
void RunInOwnProcessGroup(QProcess &process);
// Asks the whole group to end, and kills it when it has not ended after
// `graceMs`.
void StopProcessGroup(QProcess &process, int graceMs = 3000);

}  // namespace velmora::test
