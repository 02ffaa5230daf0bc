#pragma once
// The Paragraph panel: the paragraph's text (line breaks stored as CR LF)
// and its alignment and new-line buttons.

#include "model/ui/detailpanel.h"

namespace velmora {

class ParaPanel : public DetailPanel
{
    Q_OBJECT

public:
    ParaPanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;

private:
    void txtParagraphChange();

    QPlainTextEdit *m_txtParagraph = nullptr;
};

}  // namespace velmora
