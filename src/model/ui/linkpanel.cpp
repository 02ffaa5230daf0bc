/*
 * Builds the Link panel's four edits, example line and buttons, and pairs each edit with its
 * TBlockLink field and that field's name. fill copies the block's fields back into the edits, each
 * through showText with the same Fill mode. It then lets DetailPanel::fill handle the rest.
 */
#include "model/ui/linkpanel.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

LinkPanel::LinkPanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, bkLink, "pnlLink", 13, buildPanel)
{
    addTitle("imgLinkT", QStringLiteral("Link_T"));
    addLabel("lblLInkDesc", 5028, 13);
    addLabel("lblLinkURL", 5029, 53);
    m_txtLinkURL = addEdit("txtLinkURL", 53);
    addLabel("lblLinkPre", 5025, 52);
    m_txtLinkPre = addEdit("txtLinkPre", 52);
    addLabel("lblLinkLink", 5026, 54);
    m_txtLinkLink = addEdit("txtLinkLink", 54);
    addLabel("lblLinkPost", 5027, 55);
    m_txtLinkPost = addEdit("txtLinkPost", 55);

    // The example line: "e.g. Text before link www.the link.com text after link."
    const char *const examples[] = {"lblLinkEG1", "lblLinkEG2", "lblLinkEG3"};
    addExample(examples, 5030, 13);
    addButtons("spdLink");
    body()->addStretch(1);

    storeText(m_txtLinkURL, QStringLiteral("URL"), &TBlockLink::URL);
    storeText(m_txtLinkPre, QStringLiteral("PreText"), &TBlockLink::PreText);
    storeText(m_txtLinkLink, QStringLiteral("LinkText"), &TBlockLink::LinkText);
    storeText(m_txtLinkPost, QStringLiteral("PostText"), &TBlockLink::PostText);
}

QWidget *LinkPanel::firstControl() const
{
    return m_txtLinkURL;
}

void LinkPanel::fill(const TWebChunk &chunk, Fill how)
{
    // A chunk that is not a link shows nothing in the edits, but DetailPanel::fill still runs for
    // it.
    if (const TBlockLink *record = chunk.Link()) {
        showText(m_txtLinkPre, record->PreText, how);
        showText(m_txtLinkURL, record->URL, how);
        showText(m_txtLinkLink, record->LinkText, how);
        showText(m_txtLinkPost, record->PostText, how);
    }
    DetailPanel::fill(chunk, how);
}

}  // namespace velmora
