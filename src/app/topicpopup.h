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
    // Shows the pop-up with its top-left corner near `globalPos`, kept
    // inside `within` (the window it explains, in screen coordinates) and
    // on the screen.
    void showAt(const QPoint &globalPos, const QRect &within);

private:
    // Where the pop-up goes for `globalPos`, at its present size.
    QPoint placeFor(const QPoint &globalPos, const QRect &within) const;

    int m_topic;
};

}  // namespace velmora
