#include "model/ui/blankpanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int HintText = 10400;

}  // namespace

BlankPanel::BlankPanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, -1, "pnlBlank", 12, buildPanel)
{
    setProperty("HelpContext", 12);
    setFrameShape(QFrame::StyledPanel);
    // No block is selected (none yet, or an undo took the selected one):
    // the panel says how to get one.
    QLabel *hint = addLabel("lblBlankHint", HintText, 12);
    hint->setAlignment(Qt::AlignCenter);
    hint->setMargin(12);
    body()->insertStretch(0, 1);
    body()->addStretch(1);
}

}  // namespace velmora
