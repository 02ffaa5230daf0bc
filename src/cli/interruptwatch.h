#pragma once
// Turns Ctrl+C (SIGINT) and SIGTERM into a Qt signal for as long as it
// lives, so that a command can stop its work and clean up on its way out
// instead of dying in the middle. The handlers it replaced come back when
// it goes.

#include <csignal>
#include <QObject>

class QSocketNotifier;

namespace velmora::cli {

class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    // The signal that came, 0 while none has.
    int received() const { return m_received; }

signals:
    void interrupted();

private:
    static void handle(int signal);

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
    struct sigaction m_oldInterrupt { };
    struct sigaction m_oldTerminate { };
};

}  // namespace velmora::cli
