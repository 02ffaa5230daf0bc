#include "app/terminationwatch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t terminationRequested = 0;

void onSignal(int)
{
    terminationRequested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void TerminationWatch::installSignalHandlers()
{
    if (signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    for (int fd : signalPipe)
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

TerminationWatch::TerminationWatch(QObject *parent) : QObject(parent)
{
    installSignalHandlers();
    if (signalPipe[1] < 0)
        return;
    // A signal that came before the event loop ran is still in the pipe.
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatch::readSignal);
}

TerminationWatch::~TerminationWatch()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    delete m_notifier;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool TerminationWatch::requested()
{
    return terminationRequested != 0;
}

void TerminationWatch::readSignal()
{
    char byte;
    while (::read(signalPipe[1], &byte, 1) > 0) { }
    terminationRequested = 1;
    // Leaves the main loop and every nested one (splash wait, mascot walk,
    // dialogs); the main window is destroyed, not closed, so nothing asks.
    QCoreApplication::exit(0);
}

}  // namespace velmora
