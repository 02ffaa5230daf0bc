#pragma once
// The Image panel: the picture's file name with a browse button that takes
// a picture into the graphics folder, its height and width, its text
// description, the address it links to, and the alignment and new-line
// buttons. A picture file dropped anywhere on the panel replaces the
// block's picture as the browse button would.

#include "model/ui/detailpanel.h"

class QMimeData;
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
    // the graphics folder and its name and size go into the block, one
    // step; a picture that cannot be used is refused with a message.
    void spdImgFileClick();
    // The first picture file of a drop does the same.
    void dropPicture(const QMimeData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void takePicture(const QString &path);

    QLineEdit *m_txtImgFileName = nullptr;
    QToolButton *m_spdImgFile = nullptr;
    QLineEdit *m_txtImgHeight = nullptr;
    QLineEdit *m_txtImgWidth = nullptr;
    QLineEdit *m_txtImgDesc = nullptr;
    QLineEdit *m_txtImgLink = nullptr;
};

}  // namespace velmora
