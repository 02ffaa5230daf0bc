#pragma once
// SIGTERM and SIGHUP end the program at once, without asking to save: the
// signal handler only writes a byte into a pipe, and the event loop, reading
// it, leaves every loop it runs.

#include <QObject>

class QSocketNotifier;

namespace velmora {

class TerminationWatch : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatch(QObject *parent = nullptr);
    ~TerminationWatch() override;

    // True once a termination signal has arrived: waits in progress stop
    // and nothing new starts.
    static bool requested();
    // Catches the signals from the very start, before the application
    // object exists; the watch made later acts on what was caught.
    static void installSignalHandlers();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

}  // namespace velmora
