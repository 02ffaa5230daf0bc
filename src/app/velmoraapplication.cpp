/*
 * Runs every event delivery inside a try block. The static counter dropped is shared by all
 * instances and counts each exception caught.
 */
#include "app/velmoraapplication.h"

#include <cstdio>
#include <exception>

namespace velmora {

namespace {
int dropped = 0;
}

VelmoraApplication::VelmoraApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool VelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ++dropped;
        std::fprintf(stderr, "velmora: an event handler failed and was abandoned: %s\n", error.what());
    } catch (...) {
        ++dropped;
        std::fprintf(stderr, "velmora: an event handler failed and was abandoned\n");
    }
    // Reports the event as not handled.
    return false;
}

int VelmoraApplication::droppedErrors()
{
    return dropped;
}

}  // namespace velmora
