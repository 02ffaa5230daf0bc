#pragma once
// The Email panel: the e-mail address, the text before the link, the text
// to click on and the text after it, with the alignment and new-line
// buttons.

#include "model/ui/detailpanel.h"

namespace velmora {

class EmailPanel : public DetailPanel
{
    Q_OBJECT

public:
    EmailPanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;

private:
    // The address box, whose value the block takes only while it looks
    // like an address.
    CheckedField *m_address = nullptr;
    QLineEdit *m_txtEmail = nullptr;
    QLineEdit *m_txtEmailPre = nullptr;
    QLineEdit *m_txtEmailLink = nullptr;
    QLineEdit *m_txtEmailPost = nullptr;
};

}  // namespace velmora
