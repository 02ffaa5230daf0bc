#include "html/ui/previewpanel.h"

#include "base/appfolders.h"
#include "base/htmlfilewriter.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/browseropener.h"
#include "base/ui/controltable.h"
#include "base/ui/labelname.h"
#include "base/ui/pageview.h"
#include "base/ui/prompt.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "html/pagehtml.h"
#include "html/previewtext.h"
#include "html/ui/htmlchangealert.h"
#include "html/ui/htmleditstep.h"
#include "html/ui/thumbnailrenderer.h"
#include "model/pagedocument.h"
#include "model/pagehistory.h"
#include "styles/stylecatalog.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace velmora {

namespace {

constexpr int TextPreviewTabs = 11420;

// Whether a key typed into the HTML text would change it: a character, a
// line break, a deletion, a cut or a paste. Moving about, selecting and
// copying change nothing.
bool ChangesText(const QKeyEvent &key)
{
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut))
        return true;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    default:
        break;
    }
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

PreviewPanel::PreviewPanel(PageDocument &document, const StyleCatalog &styles, QWidget *styleList,
                           QWidget *parent)
    : QWidget(parent), m_document(document), m_styles(styles)
{
    setObjectName(QStringLiteral("pnlView"));
    // The page view comes later; the window that holds this panel is made
    // ready for it (PageView::readyWindowFor) before it first shows.

    m_lblPreStyle = new QLabel(this);
    m_lblPreStyle->setObjectName(QStringLiteral("lblPreStyle"));
    m_lblPreStyle->setGeometry(8, 2, 70, 40);
    QFont styleFont = m_lblPreStyle->font();
    styleFont.setPixelSize(19);
    styleFont.setBold(true);
    m_lblPreStyle->setFont(styleFont);

    styleList->setParent(this);
    styleList->setGeometry(80, 2, 420, 40);

    m_btnEditStyle = new QPushButton(this);
    m_btnEditStyle->setObjectName(QStringLiteral("btnEditStyle"));
    m_btnEditStyle->setGeometry(508, 9, 115, 25);
    connect(m_btnEditStyle, &QPushButton::clicked, this, &PreviewPanel::btnEditStyleClick);

    m_pagePreview = new QTabWidget(this);
    m_pagePreview->setObjectName(QStringLiteral("pagePreview"));
    m_pagePreview->setGeometry(8, 44, 615, 210);

    m_tabWebView = new QWidget;
    m_tabWebView->setObjectName(QStringLiteral("tabWebView"));
    m_pagePreview->addTab(m_tabWebView, QString());

    auto *tabHTML = new QWidget;
    tabHTML->setObjectName(QStringLiteral("tabHTML"));
    m_memHTML = new QPlainTextEdit(tabHTML);
    m_memHTML->setObjectName(QStringLiteral("memHTML"));
    m_memHTML->setGeometry(0, 0, 609, 181);
    m_memHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pagePreview->addTab(tabHTML, QString());
    connect(m_memHTML, &QPlainTextEdit::textChanged, this, &PreviewPanel::memHTMLChange);
    m_memHTML->installEventFilter(this);
    connect(m_pagePreview, &QTabWidget::currentChanged, this, &PreviewPanel::pagePreviewChange);

    m_pnlTitle = new QLabel(this);
    m_pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    // As high as the title box beside it, the text in proportion.
    m_pnlTitle->setGeometry(8, 260, 100, 21);
    m_pnlTitle->setFrameShape(QFrame::Panel);
    m_pnlTitle->setFrameShadow(QFrame::Raised);
    m_pnlTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_pnlTitle->font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    m_pnlTitle->setFont(titleFont);

    m_txtTitle = new QLineEdit(this);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_txtTitle->setGeometry(114, 260, 340, 21);
    connect(m_txtTitle, &QLineEdit::textChanged, this, &PreviewPanel::txtTitleChange);

    connect(&document, &PageDocument::titleChanged, this, &PreviewPanel::titleChanged);
    connect(&document, &PageDocument::styleChanged, this, &PreviewPanel::styleChanged);
    connect(&document, &PageDocument::logoChanged, this, &PreviewPanel::logoChanged);
    connect(&document, &PageDocument::pageReplaced, this, [this] { showTitle(m_document.title()); });
    connect(&document, &PageDocument::blockAdded, this, &PreviewPanel::followBlocks);
    connect(&document, &PageDocument::blockRemoved, this, &PreviewPanel::followBlocks);
    connect(&document, &PageDocument::blockMoved, this, &PreviewPanel::followBlocks);
    connect(&document, &PageDocument::blockChanged, this, &PreviewPanel::followBlocks);

    // Texts, pictures and help topics come from the panel's own table.
    ApplyControlTable(*this, controlTable());
    NameAfterLabel(m_lblPreStyle, styleList);
    NameAfterLabel(m_pnlTitle, m_txtTitle);
    m_pagePreview->setAccessibleName(LoadStr(TextPreviewTabs));
    m_memHTML->setAccessibleName(LabelTextAsName(m_pagePreview->tabText(1)));
}

const ControlTable &PreviewPanel::controlTable()
{
    static const ControlTable table{
        .texts =
            {
                {5055, "tabWebView", TextTarget::TabTitle},
                {5056, "tabHTML", TextTarget::TabTitle},
                {5081, "lblPreStyle"},
                {5057, "btnEditStyle"},
                {5058, "pnlTitle"},
            },
        .helpNumbers = {{"lstStyles", 31}, {"memHTML", 32}},
        .topics = {{"lstStyles", 31, true}, {"btnEditStyle", 31, true}, {"pnlTitle", 103, true}, {"memHTML", 32, false}},
        .fontFollowers = {"pnlTitle", "lblPreStyle"},
    };
    return table;
}

// ---- the HTML text ---------------------------------------------------------

QString PreviewPanel::HTMLText() const
{
    // The edit keeps its lines apart by line breaks of its own; the page's
    // text has CR LF between them.
    QString text = m_memHTML->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void PreviewPanel::setHTMLText(const QString &text)
{
    const bool was = SettingHTML;
    SettingHTML = true;
    if (HTMLText() != text)
        m_memHTML->setPlainText(text);
    m_lastHTML = text;
    SettingHTML = was;
}

void PreviewPanel::clearHTML()
{
    ++m_htmlSession;
    setHTMLText(QString());
    HTMLEditAccepted = false;
    m_editAgreed = false;
}

void PreviewPanel::makeTextFromBlocks(bool renderPage)
{
    SettingHTML = true;
    setHTMLText(BuildPageHTML());
    m_textBlocks = blocksSignature();
    HTMLEditAccepted = false;
    m_editAgreed = false;
    refresh(renderPage);
    SettingHTML = false;
}

QString PreviewPanel::blocksSignature() const
{
    // What the blocks alone make: the title, the style and the logo are
    // kept up to date in the text in place.
    return velmora::BuildPageHTML(QString(), m_document.blocks(), nullptr, false);
}

bool PreviewPanel::textBelongsToPage() const
{
    return !IsBlankHTML(HTMLText()) && m_textBlocks == blocksSignature();
}

bool PreviewPanel::holdsHTMLEdits() const
{
    return HTMLEditAccepted && textBelongsToPage();
}

bool PreviewPanel::mayDropHTMLEdits(const QString &question)
{
    if (!holdsHTMLEdits())
        return true;
    const PromptAnswer answer
        = Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::YesNo, question);
    if (answer != PromptAnswer::Yes)
        return false;
    // Asked once: whatever comes next finds no edits to ask about.
    clearHTML();
    return true;
}

QString PreviewPanel::freshPageHTML()
{
    return MakePageHTML(m_document, m_styles);
}

QString PreviewPanel::pageHTML()
{
    return textBelongsToPage() ? HTMLText() : freshPageHTML();
}

bool PreviewPanel::SavePageFile(const QString &path)
{
    return WriteHtmlFile(path, pageHTML());
}

void PreviewPanel::enterStage(int fromStage)
{
    if (HtmlTextOnStageChange(2, textBelongsToPage()) == HtmlTextAction::Keep) {
        // Back from the send stages: the text is shown as it stands. Clicked
        // again while shown: the Web tab comes to the front showing the text
        // as that tab always does.
        render(fromStage == 2 ? DisplayHTML(HTMLText()) : HTMLText());
        return;
    }
    // Made afresh: earlier edits of the text are gone.
    ++m_htmlSession;
    makeTextFromBlocks(true);
}

void PreviewPanel::prepareForSend(const QString &docFileName)
{
    // The engine is not started for a page nobody looks at.
    if (HtmlTextOnStageChange(3, textBelongsToPage()) == HtmlTextAction::Regenerate) {
        ++m_htmlSession;
        makeTextFromBlocks(m_ctlHTML != nullptr);
    }
    const QString pageFile = PageHTMLFilePath(docFileName);
    if (!pageFile.isEmpty())
        SaveFromHTML(pageFile);
}

void PreviewPanel::showTitle(const QString &title)
{
    const QSignalBlocker blocker(m_txtTitle);
    m_txtTitle->setText(title);
}

QString PreviewPanel::BuildPageHTML()
{
    return velmora::BuildPageHTML(m_document.title(), m_document.blocks(), nullptr, m_document.showsLogo(),
                                  false, nullptr, PagesFitPhones());
}

void PreviewPanel::AddBodyDef()
{
    if (m_document.styleName().isEmpty())
        return;
    setHTMLText(PutBodyTag(HTMLText(), m_styles.find(m_document.styleName())));
    if (!RefreshingPreview)
        ShowRover();
}

void PreviewPanel::ShowRover()
{
    refresh(true);
}

void PreviewPanel::refresh(bool renderPage)
{
    RefreshingPreview = true;
    if (m_document.styleName().isEmpty())
        adoptEntry(0);
    AddBodyDef();
    SaveFromHTML(PreviewCopyPath());
    if (renderPage)
        render(DisplayHTML(HTMLText()));
    RefreshingPreview = false;
}

void PreviewPanel::render(const QString &html)
{
    ensureView()->showHtml(html, PreviewCopyPath());
}

void PreviewPanel::prepareView()
{
    // An empty page brings up the engine's process that draws pages, so
    // the first real page only has to be drawn.
    if (!m_ctlHTML)
        ensureView()->showHtml(QString(), PreviewCopyPath());
}

PageView *PreviewPanel::ensureView()
{
    if (!m_ctlHTML) {
        m_ctlHTML = new PageView(m_tabWebView);
        // F1 on the page opens its help topic, as for the other controls.
        m_ctlHTML->setProperty("HelpContext", 21);
        m_ctlHTML->setGeometry(0, 0, PageView::NormalWidth, PageView::NormalHeight);
        m_ctlHTML->show();
    }
    return m_ctlHTML;
}

void PreviewPanel::SetHTMLView()
{
    m_settingTab = true;
    m_pagePreview->setCurrentWidget(m_tabWebView);
    m_settingTab = false;
    if (!m_ctlHTML)
        return;
    m_enlarged = false;
    m_ctlHTML->setParent(m_tabWebView);
    m_ctlHTML->setGeometry(0, 0, PageView::NormalWidth, PageView::NormalHeight);
    m_ctlHTML->show();
    m_ctlHTML->raise();
}

void PreviewPanel::pagePreviewChange(int index)
{
    if (m_settingTab || m_pagePreview->widget(index) != m_tabWebView)
        return;
    render(DisplayHTML(HTMLText()));
}

bool PreviewPanel::SaveFromHTML(const QString &path)
{
    return WriteHtmlFile(path, HTMLText());
}

void PreviewPanel::DeletePreviewFile()
{
    if (!AppFolder().isEmpty())
        QFile::remove(PreviewCopyPath());
}

bool PreviewPanel::alertDue() const
{
    // Without the question an edit still counts: leaving asks before
    // throwing it away.
    if (HTMLEditAccepted || m_editAgreed)
        return false;
    return ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")) != QLatin1String("No");
}

bool PreviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key that would change the text asks before it is let in, so that
    // after Yes it goes into the text as typed, and after No nowhere.
    if (watched == m_memHTML && event->type() == QEvent::KeyPress && alertDue()
        && ChangesText(*static_cast<QKeyEvent *>(event))) {
        if (!HtmlChangeAlert::current().ask(window()))
            return true;
        m_editAgreed = true;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewPanel::memHTMLChange()
{
    if (SettingHTML || UndoingHTML)
        return;
    const bool wasAccepted = HTMLEditAccepted;
    if (!HTMLEditAccepted) {
        // Only the user's typing can be undone: a text the program put in
        // clears the undo history.
        if (!m_memHTML->document()->isUndoAvailable())
            return;
        // A change that came another way (a paste or a drop by the mouse)
        // asks once it is made, and No takes it back.
        if (alertDue() && !HtmlChangeAlert::current().ask(window())) {
            UndoingHTML = true;
            m_memHTML->undo();
            UndoingHTML = false;
            return;
        }
        HTMLEditAccepted = true;
    }
    const QString before = m_lastHTML;
    m_lastHTML = HTMLText();
    PageHistory &history = m_document.history();
    history.push(new HtmlEditStep(*this, before, m_lastHTML, wasAccepted, history.typingVisit()));
}

void PreviewPanel::restoreHTMLEdit(const QString &text, bool accepted)
{
    setHTMLText(text);
    HTMLEditAccepted = accepted;
    if (m_ctlHTML && isWebTabActive())
        render(DisplayHTML(text));
}

// ---- style, title and logo ---------------------------------------------------

void PreviewPanel::styleChanged(const QString &)
{
    AddBodyDef();
}

void PreviewPanel::adoptEntry(int entry)
{
    m_document.adoptStyle(m_styles.entryNames().value(entry));
}

void PreviewPanel::followBlocks()
{
    if (!isVisible())
        return;
    // Undo takes the steps back in order, so the edits made to the text
    // after this change of the blocks are undone already: the text is made
    // afresh as on entering the stage, and they can be redone on it.
    makeTextFromBlocks(m_ctlHTML != nullptr);
}

void PreviewPanel::btnEditStyleClick()
{
    if (m_document.styleName().isEmpty())
        adoptEntry(0);
    const QString chosen = m_document.styleName();
    if (m_styleWizard)
        m_styleWizard();
    // A renamed style stays the page's style, under its new name; a deleted
    // one gives way to the first entry.
    adoptEntry(qMax(0, m_styles.entryOf(chosen)));
    AddBodyDef();
}

void PreviewPanel::SelectStyleByName(const QString &name)
{
    const int entry = m_styles.entryOf(name);
    if (entry >= 0)
        adoptEntry(entry);
}

void PreviewPanel::selectFirstStyle()
{
    adoptEntry(0);
}

void PreviewPanel::txtTitleChange(const QString &text)
{
    if (m_document.isLoadingPage())
        return;
    m_document.history().setTitle(text);
}

void PreviewPanel::titleChanged(const QString &title)
{
    if (m_txtTitle->text() != title)
        showTitle(title);
    setHTMLText(ReplaceTitle(HTMLText(), title));
}

void PreviewPanel::logoChanged(bool shows)
{
    const QString text = HTMLText();
    setHTMLText(shows ? InsertLogo(text) : RemoveLogo(text));
    // A page being opened takes the logo for itself: the file of the page
    // it replaces is left alone. A page without a document has no HTML file
    // of its own yet.
    const QString pageFile = PageHTMLFilePath(m_document.fileName());
    if (m_document.isLoadingPage() || pageFile.isEmpty())
        return;
    SavePageFile(pageFile);
    emit pageFileWritten();
}

void PreviewPanel::ExternalPreview(int stage)
{
    // The choose and build stages have no text: the page is made for the
    // browser as it would be sent, and the text stays as it is.
    const QString file = ExternalPreviewFile(stage, m_document.fileName());
    if (ExternalPreviewRegenerates(stage))
        WriteHtmlFile(file, freshPageHTML());
    else
        SavePageFile(file);
    ShowFileInBrowser(file, window());
}

QImage PreviewPanel::RenderThumbnail()
{
    // The document keeps the blocks, not the hand edits: so does its picture.
    return velmora::RenderThumbnail(DisplayHTML(freshPageHTML()), PreviewCopyPath());
}

// ---- the full-window preview -------------------------------------------------

bool PreviewPanel::isWebTabActive() const
{
    return m_pagePreview->currentWidget() == m_tabWebView;
}

void PreviewPanel::toggleFullWindow()
{
    if (m_enlarged) {
        SetHTMLView();
    } else {
        ensureView();
        m_enlarged = true;
        m_ctlHTML->setParent(parentWidget());
        fitFullWindow();
        m_ctlHTML->show();
    }
    m_ctlHTML->raise();
    ShowRover();
}

void PreviewPanel::fitFullWindow()
{
    QWidget *area = parentWidget();
    if (!m_enlarged || !m_ctlHTML || !area)
        return;
    m_ctlHTML->setGeometry(2, 2, area->width() - 4, area->height() - m_bottomBarHeight - 2);
}

}  // namespace velmora
