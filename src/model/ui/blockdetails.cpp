/*
 * Switches between one blank panel and six kind panels that share one place in the build panel.
 * ShowPanel hides all of them and raises one. ShowDetails fills the current block's panel and may
 * move the focus into it. The document's signals keep the shown panel up to date, or fall back to
 * the blank panel once no block is selected.
 */
#include "model/ui/blockdetails.h"

#include "model/pagedocument.h"
#include "model/ui/blankpanel.h"
#include "model/ui/emailpanel.h"
#include "model/ui/headingpanel.h"
#include "model/ui/imagepanel.h"
#include "model/ui/linepanel.h"
#include "model/ui/linkpanel.h"
#include "model/ui/parapanel.h"

namespace velmora {

BlockDetails::BlockDetails(PageDocument &document, QWidget *buildPanel)
    : QObject(buildPanel), m_document(document)
{
    m_blank = new BlankPanel(document, buildPanel);
    // In kind order, so that m_panels[kind] is the kind's panel.
    m_panels = {new ParaPanel(document, buildPanel),  new LinkPanel(document, buildPanel),
                new ImagePanel(document, buildPanel), new HeadingPanel(document, buildPanel),
                new EmailPanel(document, buildPanel), new LinePanel(document, buildPanel)};
    for (DetailPanel *panel : m_panels) {
        // Help and Escape requests from every kind panel go out again as this object's own
        // signals. The blank panel forwards only its help requests.
        connect(panel, &DetailPanel::whatsThisRequested, this, &BlockDetails::whatsThisRequested);
        connect(panel, &DetailPanel::leaveRequested, this, &BlockDetails::leaveRequested);
    }
    connect(m_blank, &DetailPanel::whatsThisRequested, this, &BlockDetails::whatsThisRequested);

    connect(&document, &PageDocument::blockChanged, this, &BlockDetails::blockChanged);
    // Removing a block or replacing the page can clear the selection, so both cases check whether
    // any block is still current.
    connect(&document, &PageDocument::blockRemoved, this, &BlockDetails::selectionMayBeGone);
    connect(&document, &PageDocument::pageReplaced, this, &BlockDetails::selectionMayBeGone);
    ShowPanel(-1);
}

void BlockDetails::ShowPanel(int kind)
{
    m_blank->hide();
    for (DetailPanel *panel : m_panels)
        panel->hide();
    // The blank panel stands for -1 and for every other value outside the kind range.
    DetailPanel *shown = kind >= 0 && kind < BlockKindCount ? m_panels[kind] : m_blank;
    shown->releaseButtons();
    shown->show();
    shown->raise();
}

void BlockDetails::ShowDetails(bool moveFocus)
{
    const TWebChunk *chunk = m_document.currentBlock();
    if (!chunk)
        return;
    const int kind = chunk->Kind();
    ShowPanel(kind);
    m_panels[kind]->showDetails(*chunk);
    // While a page is loading, the focus stays where it is, so opening a page does not pull the
    // keyboard into a panel.
    if (moveFocus && !m_document.isLoadingPage()) {
        if (QWidget *control = firstControl(kind))
            control->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *BlockDetails::firstControl(int kind) const
{
    return kind >= 0 && kind < BlockKindCount ? m_panels[kind]->firstControl() : nullptr;
}

// The shown block changed (by the panel itself, or from elsewhere): the
// controls that show something else follow it.
void BlockDetails::blockChanged(int index)
{
    const TWebChunk *chunk = m_document.block(index);
    // Changes to any block other than the selected one leave the panel alone, because only the
    // selected block's panel can be showing.
    if (!chunk || index != m_document.currentIndex())
        return;
    DetailPanel *panel = m_panels[chunk->Kind()];
    // Only a visible panel is refilled here. A hidden one gets the block through showDetails the
    // next time ShowDetails shows it.
    if (!panel->isHidden())
        panel->fill(*chunk, DetailPanel::Fill::Changes);
}

void BlockDetails::selectionMayBeGone()
{
    if (!m_document.currentBlock())
        ShowPanel(-1);
}

}  // namespace velmora
