#pragma once
// The Heading panel: the heading's text, its size (the chosen item's whole
// text is stored), and the alignment and new-line buttons. The new-line
// button keeps its state from block to block: the heading's NewLine is
// neither saved nor generated.

#include "model/ui/detailpanel.h"

namespace velmora {

class HeadingPanel : public DetailPanel
{
    Q_OBJECT

public:
    HeadingPanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;
    // A size that is none of the items shows as the first item, and is
    // stored as if the user had chosen it.
    void showDetails(const TWebChunk &chunk) override;

private:
    void cmbHeadSizeChange();

    QLineEdit *m_txtHeading = nullptr;
    QComboBox *m_cmbHeadSize = nullptr;
};

}  // namespace velmora
