/*
 * Builds the Heading panel: a text edit stored through storeText, and a size combo whose changes
 * go through cmbHeadSizeChange, which writes the combo's current text into the block's Size.
 * showDetails fills the panel first. Then, if the stored size matches no item, it writes the shown
 * item back so that block and combo agree.
 */
#include "model/ui/headingpanel.h"

#include "model/blockitems.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

HeadingPanel::HeadingPanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, bkHeading, "pnlHeading", 15, buildPanel)
{
    addTitle("imgHeadingT", QStringLiteral("Heading_T"));
    addLabel("lblHeadDesc", 5040, 15);
    addLabel("lblHeadHeading", 5041, 45);
    m_txtHeading = addEdit("txtHeading", 45);
    addLabel("lblHeadSize", 5042, 44);
    m_cmbHeadSize = addCombo("cmbHeadSize", HeadingSizeItems(), 44);
    auto *lblHead2 = addLabel("lblHead2", 5043, 15);
    lblHead2->setContentsMargins(0, 6, 0, 0);
    addButtons("spdHead", false);
    body()->addStretch(1);

    storeText(m_txtHeading, QStringLiteral("Text"), &TBlockHeading::Text);
    connect(m_cmbHeadSize, &QComboBox::currentIndexChanged, this, &HeadingPanel::cmbHeadSizeChange);
}

QWidget *HeadingPanel::firstControl() const
{
    return m_txtHeading;
}

void HeadingPanel::fill(const TWebChunk &chunk, Fill how)
{
    if (const TBlockHeading *record = chunk.Heading()) {
        showItem(m_cmbHeadSize, record->Size);
        showText(m_txtHeading, record->Text, how);
    }
    DetailPanel::fill(chunk, how);
}

void HeadingPanel::showDetails(const TWebChunk &chunk)
{
    fill(chunk, Fill::Everything);
    const TBlockHeading *record = chunk.Heading();
    // MatchFixedString compares without regard to case, so a stored "h2" matches an item "H2" and
    // is left alone. Only a size that matches no item at all is overwritten.
    if (record && m_cmbHeadSize->findText(record->Size, Qt::MatchFixedString) < 0)
        cmbHeadSizeChange();
}

void HeadingPanel::cmbHeadSizeChange()
{
    edit<TBlockHeading>(QStringLiteral("Size"),
                        [this](TBlockHeading &r) { r.Size = m_cmbHeadSize->currentText(); });
}

}  // namespace velmora
