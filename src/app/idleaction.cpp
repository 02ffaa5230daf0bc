/*
 * Runs the action from a single-shot timer that any key press, mouse press, release, move or wheel
 * event anywhere in the application restarts; the filter never consumes those events. When the
 * action succeeds, the filter is removed and done() turns true. A held mouse button or a false
 * return restarts the wait instead.
 */
#include "app/idleaction.h"

#include <QApplication>
#include <QEvent>

namespace velmora {

IdleAction::IdleAction(int quietMs, std::function<bool()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &IdleAction::run);
    qApp->installEventFilter(this);
    m_quiet.start();
}

bool IdleAction::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        m_quiet.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleAction::run()
{
    // A mouse button still held (a drag in progress) is no quiet moment.
    if (QApplication::mouseButtons() != Qt::NoButton || !m_action()) {
        m_quiet.start();
        return;
    }
    qApp->removeEventFilter(this);
    m_done = true;
}

}  // namespace velmora
