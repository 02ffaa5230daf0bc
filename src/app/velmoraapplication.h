#pragma once
// The application object. An error thrown by an event handler does not
// cross the event loop: it is dropped with one line on stderr, the
// interrupted handler is abandoned and the program goes on.

#include <QApplication>

namespace velmora {

class VelmoraApplication : public QApplication
{
    Q_OBJECT

public:
    VelmoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // How many errors were dropped so far (tests).
    static int droppedErrors();
};

}  // namespace velmora
