/*
 * Turns SIGTERM and SIGHUP into an orderly exit from the Qt event loop. The handler only writes
 * one byte into a socket pair, one of the few things a signal handler may do. A QSocketNotifier on
 * the other end runs readSignal in the main thread, which sets the flag requested() reports and
 * exits the application. The destructor restores default handling before closing the sockets.
 */
#include "shell/ui/terminationwatch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

int signalPipe[2] = {-1, -1};
bool terminationRequested = false;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

TerminationWatch::TerminationWatch(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and both signals keep their default
    // effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatch::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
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
    return terminationRequested;
}

void TerminationWatch::readSignal()
{
    char byte;
    while (::read(signalPipe[1], &byte, 1) > 0) {
    }
    terminationRequested = true;
    // Leaves the main loop and every nested one (splash wait, mascot walk,
    // dialogs); the main window is destroyed, not closed, so nothing asks.
    QCoreApplication::exit(0);
}

}  // namespace velmora
