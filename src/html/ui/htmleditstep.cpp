/*
 * Undo step for a hand edit of the preview's HTML: redo and undo put the after or before text back
 * into the panel, but only while the panel exists and still holds the session the step was made
 * in. Steps of one visit and session merge into one.
 */
#include "html/ui/htmleditstep.h"

#include "base/stringtable.h"
#include "html/ui/previewpanel.h"

namespace velmora {

HtmlEditStep::HtmlEditStep(PreviewPanel &panel, const QString &before, const QString &after,
                           bool acceptedBefore, int visit)
    : PageCommand(LoadStr(9720))
    , m_panel(&panel)
    , m_session(panel.htmlSession())
    , m_before(before)
    , m_after(after)
    , m_acceptedBefore(acceptedBefore)
    , m_visit(visit)
{ }

bool HtmlEditStep::isLive() const
{
    // QPointer turns null once the panel is destroyed.
    return m_panel && m_panel->htmlSession() == m_session;
}

void HtmlEditStep::redo()
{
    if (isLive())
        m_panel->restoreHTMLEdit(m_after, true);
}

void HtmlEditStep::undo()
{
    if (isLive())
        m_panel->restoreHTMLEdit(m_before, m_acceptedBefore);
}

bool HtmlEditStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const HtmlEditStep *>(other);
    if (next->m_visit != m_visit || next->m_session != m_session)
        return false;
    m_after = next->m_after;
    // Typed back to what it was: no step at all.
    setObsolete(m_after == m_before);
    return true;
}

}  // namespace velmora
