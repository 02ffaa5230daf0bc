#pragma once
// The preview stage (`pnlView`): the page rendered on the Web tab
// (`ctlHTML`), its HTML text on the HTML tab (`memHTML`, the page's working
// HTML), the style list and the page title.
//
// From the moment it is generated, the text in memHTML, not the block list,
// is the page's HTML: it is rendered, written to the page's HTML file and
// uploaded. The rendering view is made the first time a page is shown, or
// earlier when the program asks for it once idle, so that start-up does not
// pay for the browser engine.

#include "styles/stylerenames.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

class PageDocument;
class PageView;
class StylePicker;

class PreviewPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPanel(PageDocument &document, QWidget *parent = nullptr);

    // Raised while the program itself changes memHTML: its change handler
    // stands still.
    bool SettingHTML = false;
    // The user has edited the HTML text (and agreed to the warning); no
    // further alerts until the next refresh.
    bool HTMLEditAccepted = false;
    // The alert's No is undoing the user's edit.
    bool UndoingHTML = false;
    // ShowRover is running: applying the style must not refresh again.
    bool RefreshingPreview = false;

    // The logo box of the send stage, read when the page is generated.
    void setLogoBox(QCheckBox *box) { m_logoBox = box; }
    // Shows the style wizard (the main window's); run by "Edit Styles". It
    // tells what became of the styles' names when it saved the list.
    using StyleWizard = std::function<QList<StyleNameChange>()>;
    void setStyleWizard(StyleWizard wizard) { m_styleWizard = std::move(wizard); }

    // Starts the page engine ahead of the first preview: the view is made
    // (out of sight until the preview stage shows) with an empty page.
    void prepareView();
    // Empties memHTML (leaving the preview or build stage behind).
    void clearHTML();
    // The preview stage was entered from `fromStage`: the text is generated
    // afresh when the user comes from the choose or build stage; coming back
    // from the send stages, or clicking the preview stage again, keeps any
    // HTML edit.
    void enterStage(int fromStage);
    // Before the send stage: generates the text when there is none yet and
    // writes the page's HTML file for `docFileName`.
    void prepareForSend(const QString &docFileName);
    // Shows `title` in txtTitle without counting it as an edit.
    void showTitle(const QString &title);

    // The generated page, from the block list and the logo box (the style
    // reaches it through AddBodyDef).
    QString BuildPageHTML();
    // Puts the chosen style's body tag into the text; refreshes the view
    // unless ShowRover itself asked.
    void AddBodyDef();
    // Refreshes the Web tab from the text, with the chosen style applied.
    void ShowRover();
    // Makes the Web tab active with the view back in it at its normal size.
    void SetHTMLView();
    // Writes the HTML text to `path` (replaced whole). False when it could
    // not be written.
    bool SaveFromHTML(const QString &path);
    // Removes the preview copy in the HTML folder.
    void DeletePreviewFile();

    // The style list: read the style file (start-up and after the wizard)
    // and show it.
    void LoadStyles();
    void ShowStyles();
    void lstStylesClick();
    void btnEditStyleClick();
    // Selects the stored style of an opened document (any letter case), or
    // the first entry for a new page; the page takes it without a change.
    void SelectStyleByName(const QString &name);
    void selectFirstStyle();
    // The title typed is the page's new title.
    void txtTitleChange(const QString &text);
    // The logo box was ticked or unticked: the text and the page's HTML
    // file for `docFileName` follow.
    void chkLogoClick(bool ticked, const QString &docFileName);
    // Handler of every change of the HTML text. An edit the user stands by
    // is a step of the page's history, one per visit of the text.
    void memHTMLChange();
    // Puts `text` back as the HTML text, from an undo or redo of an edit;
    // `accepted` is whether the text then holds edits the user stood by.
    void restoreHTMLEdit(const QString &text, bool accepted);
    // Counts the HTML texts the panel has had: it moves on whenever the text
    // is thrown away and made afresh, which leaves the edits of the old one
    // with nothing to undo.
    int htmlSession() const { return m_htmlSession; }
    // The "External Preview" menu item in `stage`.
    void ExternalPreview(int stage);

    // The page as a thumbnail for a saved document: generated (with its
    // style) first when the text is empty.
    QImage RenderThumbnail();

    // The preview-size picture: only the Web tab can be enlarged.
    bool isWebTabActive() const;
    bool isEnlarged() const { return m_enlarged; }
    // Enlarges the rendered page over the main panel (this panel's parent)
    // above its bottom bar, or puts it back on the Web tab.
    void toggleFullWindow();
    // Fits the enlarged view to the main panel again (after a resize).
    void fitFullWindow();
    void setBottomBarHeight(int height) { m_bottomBarHeight = height; }

    // The HTML text, with CR LF line breaks.
    QString HTMLText() const;

    QPlainTextEdit *memHTML() const { return m_memHTML; }
    QLineEdit *txtTitle() const { return m_txtTitle; }
    QTabWidget *pagePreview() const { return m_pagePreview; }
    StylePicker *lstStyles() const { return m_lstStyles; }
    // The view, or null before the first page was shown.
    PageView *ctlHTML() const { return m_ctlHTML; }

signals:
    // The page's HTML file was written by the logo box.
    void pageFileWritten();

private:
    void setHTMLText(const QString &text);
    void refresh(bool render);
    void render(const QString &html);
    PageView *ensureView();
    void pagePreviewChange(int index);
    // The page document's title or style changed.
    void titleChanged(const QString &title);
    void styleChanged(const QString &name);
    // The style list selected an entry by itself: the page takes it.
    void adoptSelectedStyle();
    // The blocks changed while the page is previewed (an undo or redo).
    void followBlocks();

    PageDocument &m_document;
    QTabWidget *m_pagePreview;
    QWidget *m_tabWebView;
    QPlainTextEdit *m_memHTML;
    QLabel *m_lblPreStyle;
    StylePicker *m_lstStyles;
    QPushButton *m_btnEditStyle;
    QLabel *m_pnlTitle;
    QLineEdit *m_txtTitle;
    PageView *m_ctlHTML = nullptr;
    QCheckBox *m_logoBox = nullptr;
    StyleWizard m_styleWizard;
    bool m_enlarged = false;
    bool m_settingTab = false;
    // The HTML text as it was before the change memHTMLChange is told of.
    QString m_lastHTML;
    int m_htmlSession = 0;
    int m_bottomBarHeight = 49;
};

}  // namespace velmora
