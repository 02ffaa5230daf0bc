/*
 * Gives assistive tools a view of ImageBox. A factory, installed once per run, hands each ImageBox
 * an accessible object whose role and actions follow isKeyboardButton each time they are asked, so
 * a picture made a keyboard button later is seen as a button from then on. Its Press action emits
 * clicked.
 */
#include "base/ui/imageboxaccessible.h"

#include "base/ui/imagebox.h"

#include <QAccessibleWidget>

namespace velmora {

namespace {

class ImageBoxAccessible : public QAccessibleWidget
{
public:
    // The role given here is only the starting one; role() asks again each time.
    explicit ImageBoxAccessible(ImageBox *box)
        : QAccessibleWidget(box, box->isKeyboardButton() ? QAccessible::Button : QAccessible::Graphic)
    { }

    QAccessible::Role role() const override
    {
        return box()->isKeyboardButton() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->isKeyboardButton())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        // Press on a picture that is not a keyboard button goes to the inherited handling.
        if (actionName == pressAction() && box()->isKeyboardButton())
            emit box()->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    ImageBox *box() const { return static_cast<ImageBox *>(widget()); }
};

QAccessibleInterface *imageBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("velmora::ImageBox") && object && object->isWidgetType())
        return new ImageBoxAccessible(static_cast<ImageBox *>(object));
    // Returning null lets Qt try other factories and its own interfaces.
    return nullptr;
}

}  // namespace

void InstallImageBoxAccessibility()
{
    // The static's initializer runs once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(imageBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace velmora
