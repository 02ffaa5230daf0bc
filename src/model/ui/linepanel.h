#pragma once
// The Line panel: the line's width in percent of the page and its
// thickness (the chosen item's whole text is stored). No buttons.

#include "model/ui/detailpanel.h"

namespace velmora {

class LinePanel : public DetailPanel
{
    Q_OBJECT

public:
    LinePanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;
    // A thickness that is none of the items shows as the first item, and
    // is stored as if the user had chosen it.
    void showDetails(const TWebChunk &chunk) override;

private:
    void cmbLineThickChange();

    // The width box, whose value the block takes only while it is a width.
    CheckedField *m_width = nullptr;
    QLineEdit *m_txtLineWidth = nullptr;
    QComboBox *m_cmbLineThick = nullptr;
};

}  // namespace velmora
