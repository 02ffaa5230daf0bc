#pragma once
// The choose stage (`pnlChoose`): the list of templates and saved pages and
// the picture area beside it that shows the mascot or the selected page's
// thumbnail.

#include <QWidget>

namespace velmora {

class ImageBox;
class PageState;

class ChoosePanel : public QWidget
{
    Q_OBJECT

public:
    explicit ChoosePanel(PageState &page, QWidget *parent = nullptr);

    // The choose stage was entered: the mascot picture comes back in place of
    // a thumbnail and the page list is filled afresh.
    void enterStage();
    // Refills the page list with the templates, then the saved pages.
    void GetTemplates();

    // Whether an entry of the page list is selected.
    bool hasSelectedEntry() const;
    // Opens the selected entry (asking first whether to save the page shown).
    void openSelectedEntry();

    // Shows the thumbnail kept beside the document at `path` in place of
    // the mascot; leaves the picture area as it is when there is none.
    void ShowThumbnail(const QString &path);

    ImageBox *imgFrontDog() const { return m_imgFrontDog; }
    ImageBox *imgPreView() const { return m_imgPreView; }

private:
    PageState &m_page;
    QWidget *m_panel2;
    ImageBox *m_imgFrontDog;
    ImageBox *m_imgPreView;
};

}  // namespace velmora
