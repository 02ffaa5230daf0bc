/*
 * Puts off work until a widget is first shown or painted, using an event filter object that the
 * widget itself owns. Because the watcher is the widget's child, it dies with the widget, so no
 * action runs for a widget already gone.
 */
#include "base/ui/whenfirstshown.h"

#include <QEvent>
#include <QLabel>

namespace velmora {

namespace {

// Watches one widget until it is first shown or painted, runs the action
// and goes.
class FirstShowWatcher : public QObject
{
public:
    FirstShowWatcher(QWidget *widget, std::function<void()> action)
        : QObject(widget), m_widget(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is removed and the deletion deferred before the action runs, so an action
        // that shows or paints again cannot fire it twice.
        if (watched == m_widget && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
            m_widget->removeEventFilter(this);
            deleteLater();
            m_action();
        }
        // Returning false lets the widget still get the event.
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_action;
};

}  // namespace

void WhenFirstShown(QWidget *widget, std::function<void()> action)
{
    new FirstShowWatcher(widget, std::move(action));
}

void SetPixmapWhenShown(QLabel *label, std::function<QPixmap()> makePicture)
{
    WhenFirstShown(label, [label, makePicture = std::move(makePicture)] {
        // The check happens at show time, so a picture set in between wins and makePicture never
        // runs.
        if (label->pixmap().isNull())
            label->setPixmap(makePicture());
    });
}

}  // namespace velmora
