#include "base/ui/imagebox.h"

#include "base/artwork.h"
#include "base/ui/imageboxaccessible.h"

#include <cstdio>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmora {

ImageBox::ImageBox(const QString &name, QWidget *parent, bool autoSize)
    : QWidget(parent), m_autoSize(autoSize)
{
    setObjectName(name);
    InstallImageBoxAccessibility();
}

void ImageBox::setKeyboardButton(const QString &name)
{
    setAccessibleName(name);
    // Tab reaches it; a mouse click acts without moving the keyboard.
    setFocusPolicy(Qt::TabFocus);
}

QImage ImageBox::picture() const
{
    if (!m_pendingResource.isEmpty()) {
        // As fine as the screen shows it, the size kept in logical pixels.
        m_picture = ResourceBitmap(m_pendingResource, devicePixelRatioF());
        m_pendingResource.clear();
    }
    return m_picture;
}

void ImageBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_pendingResource.clear();
    if (m_autoSize && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

bool ImageBox::drawResource(const QString &name)
{
    // The name (and the size, for a control that takes it) is enough for
    // now: many pictures belong to stages the user has not opened yet.
    if (!HasResourceBitmap(name)) {
        std::fprintf(stderr, "velmora: %s (for %s)\n", qPrintable(ResourceNotFoundText(name)),
                     qPrintable(objectName()));
        return false;
    }
    m_picture = QImage();
    m_pendingResource = name;
    m_resourceName = name;
    if (m_autoSize)
        resize(ResourceBitmapSize(name));
    update();
    return true;
}

bool ImageBox::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_showHint)
        return true;
    return QWidget::event(event);
}

void ImageBox::paintEvent(QPaintEvent *)
{
    const QImage shown = picture();
    if (shown.isNull() && !hasFocus())
        return;
    QPainter painter(this);
    if (!shown.isNull())
        painter.drawImage(QPoint(0, 0), shown);
    if (hasFocus()) {
        // A dotted frame just inside the edge, in black and white so that it
        // shows on any picture.
        const QRect frame = rect().adjusted(1, 1, -2, -2);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(frame);
    }
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    emit pressed(event->button(), event->position().toPoint());
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && m_leftDown && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    emit released(event->button(), pos);
    if (click)
        emit clicked();
}

void ImageBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isKeyboardButton() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageBox::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void ImageBox::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace velmora
