#pragma once
// The Link panel: the address to link to, the text before the link, the
// text to click on and the text after it, with the alignment and new-line
// buttons.

#include "model/ui/detailpanel.h"

namespace velmora {

class LinkPanel : public DetailPanel
{
    Q_OBJECT

public:
    LinkPanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;

private:
    QLineEdit *m_txtLinkURL = nullptr;
    QLineEdit *m_txtLinkPre = nullptr;
    QLineEdit *m_txtLinkLink = nullptr;
    QLineEdit *m_txtLinkPost = nullptr;
};

}  // namespace velmora
