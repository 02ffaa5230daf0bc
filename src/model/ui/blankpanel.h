#pragma once
// The empty detail panel, shown while no block is selected.

#include "model/ui/detailpanel.h"

namespace velmora {

class BlankPanel : public DetailPanel
{
    Q_OBJECT

public:
    BlankPanel(PageDocument &document, QWidget *buildPanel);
};

}  // namespace velmora
