#pragma once
// The preview stage (`pnlView`): the page rendered on the Web tab
// (`ctlHTML`, with `ctlPhone` beside it showing the page as a phone does
// while "Phone" is ticked), its HTML text on the HTML tab (`memHTML`, the
// page's working HTML), the style list (the main window's, showing the same
// styles) and the page title.
//
// The text in memHTML is made from the page document on entering the stage;
// the title, style and logo are put into it in place as they change in the
// document, and the user may edit it by hand. While it belongs to the blocks as they are, it
// is the page's HTML: rendered, written to the page's HTML file and
// uploaded. Otherwise (in the choose and build stages, or once the blocks
// changed) the page is made afresh from the blocks whenever it is needed,
// so an old page is never written or sent. Every way out that would drop
// the user's edits asks first.
//
// The rendering view is made the first time a page is shown, or earlier
// when the program asks for it once idle, so that start-up does not pay for
// the browser engine.

#include <functional>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

struct ControlTable;

class PageDocument;
class PageView;
class StyleCatalog;

class PreviewPanel : public QWidget
{
    Q_OBJECT

public:
    // `styleList` (`lstStyles`) is placed in the panel; it shows `styles`,
    // as the page does.
    PreviewPanel(PageDocument &document, const StyleCatalog &styles, QWidget *styleList,
                 QWidget *parent = nullptr);
    // The panel's texts, pictures and help topics, by control.
    static const ControlTable &controlTable();

    // Raised while the program itself changes memHTML: its change handler
    // stands still.
    bool SettingHTML = false;
    // The user has edited the HTML text (and agreed to the warning): no
    // further alerts, and leaving asks first, until the text is thrown away
    // or made afresh from the blocks.
    bool HTMLEditAccepted = false;
    // The alert's No is undoing the user's edit.
    bool UndoingHTML = false;
    // ShowRover is running: applying the style must not refresh again.
    bool RefreshingPreview = false;

    // Shows the style wizard (the main window's); run by "Edit Styles". It
    // leaves the styles as the wizard saved them, renames recorded, and the
    // style list showing them.
    using StyleWizard = std::function<void()>;
    void setStyleWizard(StyleWizard wizard) { m_styleWizard = std::move(wizard); }

    // Starts the page engine ahead of the first preview: the view is made
    // (out of sight until the preview stage shows) with an empty page.
    void prepareView();
    // Empties memHTML (leaving the preview or build stage behind).
    void clearHTML();
    // The text holds edits the user stood by, made on the blocks as they are.
    bool holdsHTMLEdits() const;
    // Before a way out that drops the text: with edits in it, asks
    // `question` (Yes lets them go, and then they are gone, so nothing asks
    // again); true when the way out may go on.
    bool mayDropHTMLEdits(const QString &question);
    // The page as it is written to its HTML file and sent: the text while
    // it belongs to the blocks as they are, edits included; otherwise made
    // afresh from the page document (MakePageHTML).
    QString pageHTML();
    // Writes pageHTML() to `path` (replaced whole); false when it could not.
    bool SavePageFile(const QString &path);
    // The preview stage was entered from `fromStage`: the text is generated
    // afresh when the user comes from the choose or build stage; coming back
    // from the send stages, or clicking the preview stage again, keeps any
    // HTML edit.
    void enterStage(int fromStage);
    // Before the send stage: makes the text afresh unless it belongs to the
    // blocks as they are, and writes the page's HTML file for `docFileName`.
    void prepareForSend(const QString &docFileName);
    // Shows `title` in txtTitle without counting it as an edit.
    void showTitle(const QString &title);

    // The generated page, from the block list and the page's logo (the
    // style reaches it through AddBodyDef).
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
    static void DeletePreviewFile();

    void btnEditStyleClick();
    // The page takes the stored style of an opened document (any letter
    // case; a name not listed changes nothing), or the first entry for a new
    // page, without a change.
    void SelectStyleByName(const QString &name);
    void selectFirstStyle();
    // The title typed is the page's new title.
    void txtTitleChange(const QString &text);
    // The page's logo went on or off: the text and the page's HTML file
    // follow.
    void logoChanged(bool shows);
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

    // The page as a thumbnail for a saved document: made from the blocks as
    // they are, with the chosen style (the document keeps no hand edits).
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

    // The "Phone" toggle: the page is shown a second time beside the normal
    // view, as a phone lays it out (390 pixels wide).
    QCheckBox *chkPhone() const { return m_chkPhone; }

    // The HTML text, with CR LF line breaks.
    QString HTMLText() const;

    QPlainTextEdit *memHTML() const { return m_memHTML; }
    QLineEdit *txtTitle() const { return m_txtTitle; }
    QTabWidget *pagePreview() const { return m_pagePreview; }
    // The view, or null before the first page was shown.
    PageView *ctlHTML() const { return m_ctlHTML; }
    // The phone's view, or null before the Phone toggle was first pressed.
    PageView *ctlPhone() const { return m_ctlPhone; }

signals:
    // The page's HTML file was written because the logo went on or off.
    void pageFileWritten();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The HTML change alert is to be asked before the next edit.
    bool alertDue() const;
    void setHTMLText(const QString &text);
    // The text is made afresh from the blocks and refreshed (and rendered
    // with `renderPage`); no edit of it is held.
    void makeTextFromBlocks(bool renderPage);
    // What the blocks alone generate: the text belongs to the page while
    // this is what it was made from.
    QString blocksSignature() const;
    bool textBelongsToPage() const;
    QString freshPageHTML();
    void refresh(bool render);
    void render(const QString &html);
    PageView *ensureView();
    PageView *ensurePhoneView();
    void showPhone(bool shown);
    // Where the views go: the Web tab, or the main panel above its bottom
    // bar while enlarged.
    QRect viewArea() const;
    // The normal view fills the area, or shares it with the phone's.
    void placeViews();
    void pagePreviewChange(int index);
    // The page document's title or style changed.
    void titleChanged(const QString &title);
    void styleChanged(const QString &name);
    // The page takes the style list's entry `entry` without a change.
    void adoptEntry(int entry);
    // The blocks changed while the page is previewed (an undo or redo).
    void followBlocks();

    PageDocument &m_document;
    QTabWidget *m_pagePreview;
    QWidget *m_tabWebView;
    QPlainTextEdit *m_memHTML;
    QLabel *m_lblPreStyle;
    const StyleCatalog &m_styles;
    QPushButton *m_btnEditStyle;
    QLabel *m_pnlTitle;
    QLineEdit *m_txtTitle;
    PageView *m_ctlHTML = nullptr;
    PageView *m_ctlPhone = nullptr;
    QCheckBox *m_chkPhone = nullptr;
    StyleWizard m_styleWizard;
    bool m_enlarged = false;
    bool m_settingTab = false;
    // The HTML text as it was before the change memHTMLChange is told of.
    QString m_lastHTML;
    // blocksSignature() when the text was last made from the blocks.
    QString m_textBlocks;
    // The user said Yes to the alert for a key not yet in the text.
    bool m_editAgreed = false;
    int m_htmlSession = 0;
    int m_bottomBarHeight = 49;
};

}  // namespace velmora
