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

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int TextPreviewTabs = 11420;
constexpr int TextPhone = 12008;
constexpr int TextPhoneHint = 12009;
constexpr int TextPhoneView = 12010;

// The page's width on a phone, in the page's pixels: what most phones in
// hand today lay a page out at.
constexpr int PhoneWidth = 390;
// Between the normal view and the phone's.
constexpr int PhoneGap = 4;
// The most of the views' width the phone takes: beyond it the phone's page
// is drawn smaller (still laid out 390 pixels wide), so that the normal view
// stays the wider one.
constexpr double PhoneShare = 0.4;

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

    // The page takes every pixel of the stage below the style row: the
    // title and the Phone toggle ride on the tabs' row.
    m_pagePreview = new QTabWidget(this);
    m_pagePreview->setObjectName(QStringLiteral("pagePreview"));
    m_pagePreview->setGeometry(8, 44, 615, 241);

    m_tabWebView = new QWidget;
    m_tabWebView->setObjectName(QStringLiteral("tabWebView"));
    m_pagePreview->addTab(m_tabWebView, QString());
    m_tabWebView->installEventFilter(this);

    auto *tabHTML = new QWidget;
    tabHTML->setObjectName(QStringLiteral("tabHTML"));
    m_memHTML = new QPlainTextEdit(tabHTML);
    m_memHTML->setObjectName(QStringLiteral("memHTML"));
    auto *htmlLayout = new QVBoxLayout(tabHTML);
    htmlLayout->setContentsMargins(0, 0, 0, 0);
    htmlLayout->addWidget(m_memHTML);
    m_memHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pagePreview->addTab(tabHTML, QString());
    connect(m_memHTML, &QPlainTextEdit::textChanged, this, &PreviewPanel::memHTMLChange);
    m_memHTML->installEventFilter(this);
    connect(m_pagePreview, &QTabWidget::currentChanged, this, &PreviewPanel::pagePreviewChange);

    auto *tabsRow = new QWidget(m_pagePreview);
    tabsRow->setObjectName(QStringLiteral("pnlTabsRow"));
    m_pnlTitle = new QLabel(tabsRow);
    m_pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    // As high as the title box beside it, the text in proportion.
    m_pnlTitle->setFixedSize(100, 21);
    m_pnlTitle->setFrameShape(QFrame::Panel);
    m_pnlTitle->setFrameShadow(QFrame::Raised);
    m_pnlTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_pnlTitle->font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    m_pnlTitle->setFont(titleFont);

    m_txtTitle = new QLineEdit(tabsRow);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_txtTitle->setFixedSize(300, 21);
    connect(m_txtTitle, &QLineEdit::textChanged, this, &PreviewPanel::txtTitleChange);

    // A check box: whether the phone's view is shown reads at a glance.
    m_chkPhone = new QCheckBox(LoadStr(TextPhone), tabsRow);
    m_chkPhone->setObjectName(QStringLiteral("chkPhone"));
    m_chkPhone->setToolTip(LoadStr(TextPhoneHint));
    connect(m_chkPhone, &QCheckBox::toggled, this, &PreviewPanel::showPhone);

    auto *row = new QHBoxLayout(tabsRow);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(6);
    row->addWidget(m_pnlTitle);
    row->addWidget(m_txtTitle);
    row->addWidget(m_chkPhone);
    m_pagePreview->setCornerWidget(tabsRow, Qt::TopRightCorner);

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
    if (m_ctlPhone && m_chkPhone->isChecked())
        m_ctlPhone->showHtml(html, PreviewCopyPath());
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
        placeViews();
        m_ctlHTML->show();
    }
    return m_ctlHTML;
}

PageView *PreviewPanel::ensurePhoneView()
{
    if (!m_ctlPhone) {
        m_ctlPhone = new PageView(m_ctlHTML ? m_ctlHTML->parentWidget() : m_tabWebView);
        m_ctlPhone->setObjectName(QStringLiteral("ctlPhone"));
        m_ctlPhone->setProperty("HelpContext", 21);
        m_ctlPhone->setAccessibleName(LoadStr(TextPhoneView));
        if (QWidget *surface = m_ctlPhone->focusProxy())
            surface->setAccessibleName(LoadStr(TextPhoneView));
        // A phone scrolls without bars taking from the page's width. It is
        // a second look at the page: the keyboard stays with the first.
        m_ctlPhone->setPlain(true);
        m_ctlPhone->setLookOnly(true);
    }
    return m_ctlPhone;
}

void PreviewPanel::showPhone(bool shown)
{
    if (shown) {
        ensureView();
        ensurePhoneView();
        // The phone shows the page the Web tab shows.
        if (!m_enlarged && !isWebTabActive()) {
            m_pagePreview->setCurrentWidget(m_tabWebView);  // renders both views
        } else {
            m_ctlPhone->showHtml(DisplayHTML(HTMLText()), PreviewCopyPath());
        }
    }
    placeViews();
}

QRect PreviewPanel::viewArea() const
{
    if (!m_enlarged)
        return m_tabWebView->rect();
    const QWidget *area = m_ctlHTML ? m_ctlHTML->parentWidget() : nullptr;
    if (!area)
        return {};
    return QRect(2, 2, area->width() - 4, area->height() - m_bottomBarHeight - 2);
}

void PreviewPanel::placeViews()
{
    if (!m_ctlHTML)
        return;
    const QRect area = viewArea();
    const bool phone = m_chkPhone->isChecked() && m_ctlPhone;
    if (!phone) {
        m_ctlHTML->setGeometry(area);
        if (m_ctlPhone)
            m_ctlPhone->hide();
        return;
    }
    // The phone's page on the right, laid out at a phone's width and drawn
    // smaller where the area is narrow; the normal view keeps the rest.
    if (m_ctlPhone->parentWidget() != m_ctlHTML->parentWidget())
        m_ctlPhone->setParent(m_ctlHTML->parentWidget());
    const int phoneWidth = qBound(1, qRound(area.width() * PhoneShare), PhoneWidth);
    m_ctlPhone->setZoomFactor(double(phoneWidth) / PhoneWidth);
    m_ctlPhone->setGeometry(area.right() - phoneWidth + 1, area.top(), phoneWidth, area.height());
    m_ctlHTML->setGeometry(area.left(), area.top(), qMax(0, area.width() - phoneWidth - PhoneGap),
                           area.height());
    m_ctlPhone->show();
    m_ctlPhone->raise();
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
    if (m_ctlPhone)
        m_ctlPhone->setParent(m_tabWebView);
    placeViews();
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
    // The views fill the Web tab at whatever size it is given.
    if (watched == m_tabWebView && event->type() == QEvent::Resize && !m_enlarged)
        placeViews();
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
        if (m_ctlPhone)
            m_ctlPhone->setParent(parentWidget());
        fitFullWindow();
        m_ctlHTML->show();
    }
    m_ctlHTML->raise();
    ShowRover();
}

void PreviewPanel::fitFullWindow()
{
    if (m_enlarged)
        placeViews();
}

}  // namespace velmora
