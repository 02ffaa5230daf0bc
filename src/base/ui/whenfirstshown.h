#pragma once
// Work put off until a widget is first needed: the first time it is shown
// or painted (a hidden widget painted for a grab). Pictures on panels the
// user has not opened yet then cost nothing at start.

#include <QPixmap>

#include <functional>

class QLabel;
class QWidget;

namespace velmora {

// Runs `action` once, when `widget` is first shown or painted, just before
// it paints. Nothing runs if the widget dies first.
void WhenFirstShown(QWidget *widget, std::function<void()> action);

// Gives the label its picture when it is first shown or painted, unless a
// picture has been set on it in the meantime.
void SetPixmapWhenShown(QLabel *label, std::function<QPixmap()> makePicture);

}  // namespace velmora
