#include "app/topicpopup.h"

#include "app/helpwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace velmora {

TopicPopup::TopicPopup(int topic, QWidget *parent) : QFrame(parent, Qt::Popup), m_topic(topic)
{
    setObjectName(QStringLiteral("popTopic"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("velmora--TopicPopup { background: #ffffe1; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    setPalette(pal);

    auto *label = new QLabel(HelpWindow::TopicBody(topic), this);
    label->setObjectName(QStringLiteral("lblTopic"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setFixedWidth(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(label);
}

void TopicPopup::showAt(const QPoint &globalPos, const QRect &within)
{
    adjustSize();
    move(placeFor(globalPos, within));
    show();
    // Shown, it has its final frame: placed again with it.
    move(placeFor(globalPos, within));
}

QPoint TopicPopup::placeFor(const QPoint &globalPos, const QRect &within) const
{
    QRect area = within;
    if (QScreen *screen = QGuiApplication::screenAt(globalPos))
        area = area.isValid() ? area.intersected(screen->availableGeometry()) : screen->availableGeometry();
    // Pushed back in from the right and the bottom; a pop-up larger than
    // the area starts at its left and top.
    QPoint pos = globalPos;
    if (area.isValid()) {
        pos.setX(qMax(area.left(), qMin(pos.x(), area.right() + 1 - width())));
        pos.setY(qMax(area.top(), qMin(pos.y(), area.bottom() + 1 - height())));
    }
    return pos;
}

}  // namespace velmora
