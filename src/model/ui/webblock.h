#pragma once
// A brick: the picture of one block on the builder canvas (95 x 22). The
// canvas handles its mouse events; the brick only knows which block it
// shows and in which row. Assistive tools see a page brick as an item of
// the column, named after its block, and a palette brick by what it adds
// (webblockaccessible.h).

#include <QLabel>

namespace velmora {

class TWebBlock : public QLabel
{
    Q_OBJECT

public:
    explicit TWebBlock(QWidget *parent = nullptr);

    int ChunkIndex = -1;       // index in the page's block list
    int SlotIndex = -1;        // canvas row, 0 at the top
    int Tag = 11;              // What's-This topic (the page canvas)
    bool Highlighted = false;  // drawn as the selected block
};

}  // namespace velmora
