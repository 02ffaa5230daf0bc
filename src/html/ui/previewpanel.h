#pragma once
// The preview stage (`pnlView`): the page rendered on the Web tab, its HTML
// text on the HTML tab (`memHTML`, the page's working HTML), and the page
// title. The rendering view is made the first time it is needed, so that
// start-up stays fast.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace velmora {

class PageState;

class PreviewPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPanel(PageState &page, QWidget *parent = nullptr);

    // Raised while the program itself changes memHTML: its change handler
    // stands still.
    bool SettingHTML = false;
    // The user has edited the HTML text (and agreed to the warning).
    bool HTMLEditAccepted = false;
    // Raised while the main window writes the page title into txtTitle.
    bool TitleUpdating = false;

    // Empties memHTML (leaving the preview or build stage behind).
    void clearHTML();
    // The preview stage was entered from `fromStage`: the text is generated
    // afresh unless the user comes back from the send stages, whose visit
    // keeps any HTML edit.
    void enterStage(int fromStage);
    // Before the send stage: generates the text when there is none yet and
    // writes the page's HTML file for `docFileName`.
    void prepareForSend(const QString &docFileName);
    // Shows `title` in txtTitle without counting it as an edit.
    void showTitle(const QString &title);

    // The generated page, from the block list, the style and the logo box.
    QString BuildPageHTML();
    // Shows the current text on the Web tab.
    void ShowRover();
    // Puts the tab last used in front.
    void SetHTMLView();
    // Writes the HTML text to `path`.
    bool SaveFromHTML(const QString &path);
    // Removes the preview copy in the HTML folder.
    void DeletePreviewFile();

    // The preview-size picture: only the Web tab can be enlarged.
    bool isWebTabActive() const;
    bool isEnlarged() const { return m_enlarged; }
    // Enlarges the rendered page over the whole window, or puts it back.
    void toggleFullWindow();

    QPlainTextEdit *memHTML() const { return m_memHTML; }
    QLineEdit *txtTitle() const { return m_txtTitle; }

private:
    PageState &m_page;
    QTabWidget *m_pagePreview;
    QPlainTextEdit *m_memHTML;
    QLabel *m_pnlTitle;
    QLineEdit *m_txtTitle;
    bool m_enlarged = false;
};

}  // namespace velmora
