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

void ImageBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (m_autoSize && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

bool ImageBox::drawResource(const QString &name)
{
    QString error;
    const QImage picture = ResourceBitmap(name, 1.0, &error);
    if (picture.isNull()) {
        std::fprintf(stderr, "velmora: %s (for %s)\n", qPrintable(error), qPrintable(objectName()));
        return false;
    }
    setPicture(picture);
    m_resourceName = name;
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
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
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
