/*
 * Carries SIGINT and SIGTERM into the Qt event loop through a pipe. The handler writes the signal
 * number as one byte. A socket notifier on the read end drains the pipe and emits interrupted. The
 * pipe ends are file-level statics shared by every instance.
 */
#include "cli/interruptwatch.h"

#include <fcntl.h>
#include <QSocketNotifier>
#include <unistd.h>

namespace velmora::cli {

namespace {

// The handler may only write to a pipe; the event loop reads it.
int wakePipe[2] = {-1, -1};

}  // namespace

void InterruptWatch::handle(int signal)
{
    // The signal number is cut to one byte. Because the pipe is nonblocking, a full pipe drops the
    // byte instead of blocking inside the handler.
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

InterruptWatch::InterruptWatch(QObject *parent) : QObject(parent)
{
    // On failure no notifier is made and no handler is installed, so the destructor returns early
    // and restores nothing.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Reads until the nonblocking pipe is empty, keeping the number of the last signal in
        // m_received.
        while (::read(wakePipe[0], &byte, 1) == 1)
            m_received = byte;
        emit interrupted();
    });
    struct sigaction action { };
    action.sa_handler = &InterruptWatch::handle;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts are restarted instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &m_oldInterrupt);
    ::sigaction(SIGTERM, &action, &m_oldTerminate);
}

InterruptWatch::~InterruptWatch()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGINT, &m_oldInterrupt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerminate, nullptr);
    // The old handlers are back before the pipe closes, so no later signal writes to a closed
    // descriptor.
    delete m_notifier;
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}

}  // namespace velmora::cli
