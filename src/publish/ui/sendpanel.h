#pragma once
// The send stage (`pnlSend`): the server box, the files to upload, the logo
// check box and the web picture with the flashing page that starts the
// upload.

#include <QWidget>

class QCheckBox;

namespace velmora {

class ImageBox;
class PageDocument;

class SendPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SendPanel(PageDocument &page, QWidget *parent = nullptr);

    // The send stage was entered: the flashing page is shown and the server
    // box and the list of files are filled afresh.
    void enterStage();
    // Every stage change hides the user's page under the magnifier.
    void hideYourPage();
    // One tick of the flashing page (timFlashPage).
    void timFlashPageTimer();

    void FillServerBox();
    void CollectResources();
    void UpdateFileList();

    int MagnifierIndex = -1;

    QCheckBox *chkLogo() const { return m_chkLogo; }
    ImageBox *imgUpload() const { return m_imgUpload; }

private:
    PageDocument &m_page;
    QCheckBox *m_chkLogo;
    ImageBox *m_imgWebBack;
    ImageBox *m_imgUpload;
    ImageBox *m_imgYourPage;
};

}  // namespace velmora
