/*
 * Builds the Line panel: a checked width edit whose value the block takes through
 * storeCheckedText, and a thickness combo whose changes go through cmbLineThickChange, which
 * stores the combo's current text. fill does not call DetailPanel::fill, and no buttons are added.
 */
#include "model/ui/linepanel.h"

#include "model/blockitems.h"
#include "model/fieldchecks.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

LinePanel::LinePanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, bkLine, "pnlLine", 17, buildPanel)
{
    addTitle("imgLineT", QStringLiteral("Line_T"));
    addLabel("lblLine", 5014, 17);
    auto *desc = addLabel("lblLineDesc1", 5015, 17);
    desc->setContentsMargins(0, 4, 0, 6);
    addLabel("lblLineWidth", 5016, 47);
    m_width = addCheckedEdit("txtLineWidth", 47, IsLineWidth, 10252, 10253);
    m_txtLineWidth = m_width->edit();
    m_txtLineWidth->setMaximumWidth(80);
    addLabel("lblLineThick", 5017, 48);
    m_cmbLineThick = addCombo("cmbLineThick", LineThicknessItems(), 48);
    body()->addStretch(1);

    storeCheckedText(m_width, QStringLiteral("Width"), &TBlockLine::Width);
    connect(m_cmbLineThick, &QComboBox::currentIndexChanged, this, &LinePanel::cmbLineThickChange);
}

QWidget *LinePanel::firstControl() const
{
    return m_txtLineWidth;
}

void LinePanel::fill(const TWebChunk &chunk, Fill how)
{
    if (const TBlockLine *record = chunk.Line()) {
        // The width goes through its CheckedField rather than showText, and is told whether this
        // fill shows only changes.
        m_width->show(record->Width, how == Fill::Changes);
        showItem(m_cmbLineThick, record->Thickness);
    }
}

void LinePanel::showDetails(const TWebChunk &chunk)
{
    fill(chunk, Fill::Everything);
    const TBlockLine *record = chunk.Line();
    // MatchFixedString ignores case, so only a thickness that matches no item in any case is
    // rewritten from currentText.
    if (record && m_cmbLineThick->findText(record->Thickness, Qt::MatchFixedString) < 0)
        cmbLineThickChange();
}

void LinePanel::cmbLineThickChange()
{
    edit<TBlockLine>(QStringLiteral("Thickness"),
                     [this](TBlockLine &r) { r.Thickness = m_cmbLineThick->currentText(); });
}

}  // namespace velmora
