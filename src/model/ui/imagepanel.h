#pragma once
// The Image panel: the picture's file name with a browse button that takes
// a picture into the graphics folder, its height and width, its text
// description, the address it links to, and the alignment and new-line
// buttons.

#include "model/ui/detailpanel.h"

class QToolButton;

namespace velmora {

class ImagePanel : public DetailPanel
{
    Q_OBJECT

public:
    ImagePanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;

    // The browse button: the picked picture is copied (and converted) into
    // the graphics folder and its name and size go into the block as if
    // typed; a picture that cannot be used is refused with a message.
    void spdImgFileClick();

private:
    QLineEdit *m_txtImgFileName = nullptr;
    QToolButton *m_spdImgFile = nullptr;
    QLineEdit *m_txtImgHeight = nullptr;
    QLineEdit *m_txtImgWidth = nullptr;
    QLineEdit *m_txtImgDesc = nullptr;
    QLineEdit *m_txtImgLink = nullptr;
};

}  // namespace velmora
