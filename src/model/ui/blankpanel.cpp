#include "model/ui/blankpanel.h"

namespace velmora {

BlankPanel::BlankPanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, -1, "pnlBlank", 12, buildPanel)
{
    setProperty("HelpContext", 12);
    setFrameShape(QFrame::StyledPanel);
}

}  // namespace velmora
