#include "base/ui/imagebox.h"

#include "base/artwork.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace velmora {

ImageBox::ImageBox(const QString &name, QWidget *parent, bool autoSize)
    : QWidget(parent), m_autoSize(autoSize)
{
    setObjectName(name);
}

QImage ImageBox::picture() const
{
    if (!m_pendingResource.isEmpty()) {
        m_picture = ResourceBitmap(m_pendingResource);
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
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown);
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

}  // namespace velmora
