#pragma once
// The Image panel: the picture's file name with a browse button that takes
// a picture into the graphics folder, its height and width, its text
// description, the address it links to, and the alignment and new-line
// buttons. A picture file dropped anywhere on the panel replaces the
// block's picture as the browse button would. A picture the import scaled
// down is noted under its size ("Scaled from 4000 x 3000 to 1600 x 1200")
// with a button that takes it at its full size instead.

#include "model/imageimport.h"
#include "model/ui/detailpanel.h"

class QLabel;
class QMimeData;
class QPushButton;
class QToolButton;

namespace velmora {

class ImagePanel : public DetailPanel
{
    Q_OBJECT

public:
    ImagePanel(PageDocument &document, QWidget *buildPanel);

    QWidget *firstControl() const override;
    void fill(const TWebChunk &chunk, Fill how) override;

    // The browse button: the picked picture is prepared for the page in the
    // graphics folder, beside the window, and its name and size then go
    // into the block, one step; a picture that cannot be used is refused
    // with a message.
    void spdImgFileClick();
    // The first picture file of a drop does the same.
    void dropPicture(const QMimeData &data);
    // The last picture taken again, at its full size.
    void butImgFullSizeClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void takePicture(const QString &path, int longestSide);
    // The picture prepared for `chunk` is ready (or refused).
    void pictureReady(const TWebChunk *chunk, const ImportedImage &image);
    void showScaling(const TWebChunk *chunk, const ImportedImage &image);

    QLineEdit *m_txtImgFileName = nullptr;
    QToolButton *m_spdImgFile = nullptr;
    QLineEdit *m_txtImgHeight = nullptr;
    QLineEdit *m_txtImgWidth = nullptr;
    QLineEdit *m_txtImgDesc = nullptr;
    QLineEdit *m_txtImgLink = nullptr;
    QWidget *m_scaledRow = nullptr;
    QLabel *m_lblImgScaled = nullptr;
    QPushButton *m_butImgFullSize = nullptr;
    // The block whose picture was scaled, and the file it came from.
    const TWebChunk *m_scaledBlock = nullptr;
    QString m_scaledSource;
};

}  // namespace velmora
