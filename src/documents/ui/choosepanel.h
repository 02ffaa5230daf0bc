#pragma once
// The choose stage (`pnlChoose`): a welcome, the list of templates and
// saved pages, and the picture area beside it that shows the mascot or the
// selected page's thumbnail.

#include <QWidget>

class QFrame;
class QLabel;

namespace velmora {

struct ControlTable;

class ImageBox;
class PageListView;
class PageDocument;

class ChoosePanel : public QWidget
{
    Q_OBJECT

public:
    explicit ChoosePanel(PageDocument &page, QWidget *parent = nullptr);
    // The panel's texts, pictures and help topics, by control.
    static const ControlTable &controlTable();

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

    PageListView *lvTemplates() const { return m_lvTemplates; }
    ImageBox *imgFrontDog() const { return m_imgFrontDog; }
    ImageBox *imgPreView() const { return m_imgPreView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A page of the list is to be opened: as the named document it is, or
    // (a template) as a new page.
    void openRequested(const QString &path, bool asDocument);

private:
    PageDocument &m_page;
    PageListView *m_lvTemplates;
    QFrame *m_listFocusFrame;  // round the list while it has the keyboard
    QLabel *m_lblChoosePreview;
    QWidget *m_panel2;
    ImageBox *m_imgFrontDog;
    ImageBox *m_imgPreView;
};

}  // namespace velmora
