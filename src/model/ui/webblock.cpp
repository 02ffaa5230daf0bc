/*
 * Gives each brick the canvas's fixed block size and keeps it out of keyboard focus.
 */
#include "model/ui/webblock.h"

#include "model/canvasgeometry.h"

namespace velmora {

TWebBlock::TWebBlock(QWidget *parent) : QLabel(parent)
{
    setFixedSize(canvas::BlockWidth, canvas::BlockHeight);
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace velmora
