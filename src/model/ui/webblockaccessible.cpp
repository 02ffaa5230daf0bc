/*
 * Gives bricks their accessible role and state through a factory that is installed once. A brick
 * with a ChunkIndex of zero or more is treated as a page item, selectable and focusable; any other
 * brick is a graphic.
 */
#include "model/ui/webblockaccessible.h"

#include "model/ui/webblock.h"

#include <QAccessibleWidget>

namespace velmora {

namespace {

class WebBlockAccessible : public QAccessibleWidget
{
public:
    explicit WebBlockAccessible(TWebBlock *brick) : QAccessibleWidget(brick) { }

    QAccessible::Role role() const override
    {
        return onPage() ? QAccessible::ListItem : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (onPage()) {
            state.selectable = true;
            state.selected = brick()->Highlighted;
            // The column holds the keyboard; its selected brick is what it is on.
            const QWidget *column = brick()->parentWidget();
            state.focusable = true;
            state.focused = brick()->Highlighted && column && column->hasFocus();
        }
        return state;
    }

private:
    TWebBlock *brick() const { return static_cast<TWebBlock *>(widget()); }
    bool onPage() const { return brick()->ChunkIndex >= 0; }
};

QAccessibleInterface *webBlockFactory(const QString &className, QObject *object)
{
    // The class name is matched together with its namespace, so only TWebBlock objects get this
    // interface. Returning null leaves every other object to other factories.
    if (className == QLatin1String("velmora::TWebBlock") && object && object->isWidgetType())
        return new WebBlockAccessible(static_cast<TWebBlock *>(object));
    return nullptr;
}

}  // namespace

void InstallWebBlockAccessibility()
{
    // The function-local static runs its initializer once, so repeated calls install the factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(webBlockFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace velmora
