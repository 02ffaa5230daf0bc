#pragma once
// Runs an action once, when the user has left the program alone for a
// while: every key, click, wheel turn or mouse move anywhere in the program
// starts the wait again. For work that would make the window or a click
// wait if it ran at a busy moment (starting the page engine).

#include <functional>
#include <QObject>
#include <QTimer>

namespace velmora {

class IdleAction : public QObject
{
    Q_OBJECT

public:
    // Runs `action` after `quietMs` without input; `parent` owns this. An
    // action that finds the moment wrong after all (say, an animation is
    // running) returns false, and the wait starts again.
    IdleAction(int quietMs, std::function<bool()> action, QObject *parent);

    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run();

    QTimer m_quiet;
    std::function<bool()> m_action;
    bool m_done = false;
};

}  // namespace velmora
