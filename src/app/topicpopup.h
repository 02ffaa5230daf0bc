#pragma once
// A small window with one help topic's text, shown at the mouse; any click
// closes it.

#include <QFrame>

namespace velmora {

class TopicPopup : public QFrame
{
    Q_OBJECT

public:
    explicit TopicPopup(int topic, QWidget *parent = nullptr);

    int topic() const { return m_topic; }
    // Shows the pop-up with its top-left corner near `globalPos`, kept on
    // the screen.
    void showAt(const QPoint &globalPos);

private:
    int m_topic;
};

}  // namespace velmora
