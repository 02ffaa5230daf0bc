/*
 * Runs the style wizard, which has three pages: a start page with the add, modify or delete
 * choice, a details page with the name, background, five colour buttons and a live preview, and a
 * list page of the styles. The wizard works on its own copies of the styles, owned by
 * WizardStyles. CurrentStyle points at the record the details page edits: either m_newStyle or a
 * list entry. Edits set StylesChanged, and Finish writes the whole list to the style file only
 * when it is set. m_openedAs and m_deleted keep the names styles had when the wizard opened, so
 * that nameChanges can report renames and deletions.
 */
#include "styles/ui/stylewizard.h"

#include "base/appfolders.h"
#include "base/htmlfilewriter.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/listrows.h"
#include "base/ui/pageview.h"
#include "styles/backgroundimport.h"
#include "styles/stylefile.h"
#include "styles/stylepreview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int ClientWidth = 417;
constexpr int ClientHeight = 295;
constexpr int PagesHeight = 252;
// The preview's page font: 11 points.
constexpr int PreviewFontPixels = 15;
constexpr int SaveFailedText = 9153;
constexpr int StyleListText = 5081;

}  // namespace

// Each colour entry gives the button's object name, its label's object name, the label text id and
// a member pointer into TStyleChunk. This lets clearing, showing and choosing treat the five
// colours alike.
TfrmStyleWiz::TfrmStyleWiz(const QList<TStyleChunk> &styles, QWidget *parent)
    : WizardWindow("frmStyleWiz", 500, QSize(ClientWidth, ClientHeight), PagesHeight, HelpTopic, parent)
    , m_colours({{"pnlBack", "lblColour", 510, &TStyleChunk::BgColor},
                 {"pnlDoc", "lblDoc", 513, &TStyleChunk::TextColor},
                 {"pnlStandard", "lblStandard", 516, &TStyleChunk::LinkColor},
                 {"pnlActive", "lblActive", 514, &TStyleChunk::ActiveColor},
                 {"pnlVisited", "lblVisited", 515, &TStyleChunk::VisitedColor}})
{
    buildStartPage();
    buildDetailsPage();
    buildListPage();
    addButtonBar();

    // FormCreate uses the edits and labels, so it must follow the page building.
    FormCreate();
    for (const TStyleChunk &style : styles) {
        WizardStyles.push_back(std::make_unique<TStyleChunk>(style));
        // The opened name is keyed by the record's address, so it stays attached to the record
        // through renaming and reordering.
        m_openedAs[WizardStyles.back().get()] = style.Name;
    }
    ShowStyles();
}

TfrmStyleWiz::~TfrmStyleWiz() = default;

// ---- building the window --------------------------------------------------

void TfrmStyleWiz::buildStartPage()
{
    tab1 = addPage("tab1");

    auto *picture = new ImageBox(QStringLiteral("imgWizard"), tab1, true);
    picture->drawResource(QStringLiteral("Wizard_Style"));
    picture->move(8, 6);

    auto *column = new QWidget(tab1);
    // The text column starts right of the picture: 140 pixels in, 269 wide.
    column->setGeometry(140, 6, ClientWidth - 148, PagesHeight - 8);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    QLabel *welcome = wrappedLabel(501, column, "lblWelcome");
    makeHeading(welcome);
    layout->addWidget(welcome);
    layout->addWidget(wrappedLabel(502, column, "lblAbout"));
    layout->addWidget(wrappedLabel(504, column, "lblHelp"));
    layout->addWidget(wrappedLabel(503, column, "lblNext"));
    layout->addSpacing(2);
    addModeChoice(column, layout, {"radAdd", "radModify", "radDelete"}, {506, 505, 507});
    layout->addStretch(1);
}

void TfrmStyleWiz::buildDetailsPage()
{
    tab2 = addPage("tab2");

    // The preview is made when it first shows a style.
    m_previewPlace = new QWidget(tab2);
    m_previewPlace->setObjectName(QStringLiteral("pnlPreview"));
    m_previewPlace->setGeometry(8, 8, PreviewWidth, PreviewHeight);

    auto *column = new QWidget(tab2);
    column->setGeometry(141, 4, ClientWidth - 149, PagesHeight - 6);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    QLabel *lblName = wrappedLabel(508, column, "lblName");
    txtStyleName = new QLineEdit(column);
    txtStyleName->setObjectName(QStringLiteral("txtStyleName"));
    lblName->setBuddy(txtStyleName);
    layout->addWidget(lblName);
    layout->addWidget(txtStyleName);
    connect(txtStyleName, &QLineEdit::textChanged, this, &TfrmStyleWiz::txtStyleNameChange);

    auto *grpBack = new QGroupBox(LoadStr(509), column);
    grpBack->setObjectName(QStringLiteral("grpBack"));
    auto *back = new QGridLayout(grpBack);
    back->setContentsMargins(6, 4, 6, 6);
    back->setSpacing(4);
    back->addWidget(wrappedLabel(511, grpBack, "lblImg"), 0, 0, 1, 4);
    txtImgFilename = new QLineEdit(grpBack);
    txtImgFilename->setObjectName(QStringLiteral("txtImgFilename"));
    // Being read-only, the field changes only through the folder button and Clear. Both still
    // reach txtImgFilenameChange.
    txtImgFilename->setReadOnly(true);
    connect(txtImgFilename, &QLineEdit::textChanged, this, &TfrmStyleWiz::txtImgFilenameChange);
    spdImgFile = new QToolButton(grpBack);
    spdImgFile->setObjectName(QStringLiteral("spdImgFile"));
    spdImgFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    spdImgFile->setToolTip(LoadStr(511));
    connect(spdImgFile, &QToolButton::clicked, this, &TfrmStyleWiz::spdImgFileClick);
    back->addWidget(txtImgFilename, 1, 0, 1, 3);
    back->addWidget(spdImgFile, 1, 3);
    butClear = namedButton(512, "butClear", grpBack);
    connect(butClear, &QPushButton::clicked, this, &TfrmStyleWiz::butClearClick);
    layout->addWidget(grpBack);

    auto *grpLinks = new QGroupBox(LoadStr(525), column);
    grpLinks->setObjectName(QStringLiteral("grpLinks"));
    auto *links = new QGridLayout(grpLinks);
    links->setContentsMargins(6, 4, 6, 6);
    links->setHorizontalSpacing(6);
    links->setVerticalSpacing(6);
    layout->addWidget(grpLinks);
    layout->addStretch(1);

    for (int i = 0; i < m_colours.size(); ++i) {
        ColourPanel &colour = m_colours[i];
        QWidget *group = i == 0 ? static_cast<QWidget *>(grpBack) : grpLinks;
        colour.panel = new QPushButton(group);
        colour.panel->setObjectName(QString::fromLatin1(colour.name));
        colour.panel->setFixedSize(30, 20);
        colour.label = new QLabel(LoadStr(colour.labelText), group);
        colour.label->setObjectName(QString::fromLatin1(colour.labelName));
        colour.label->setBuddy(colour.panel);
        // The lambda captures the index, so the click handler finds the matching entry of
        // m_colours.
        connect(colour.panel, &QPushButton::clicked, this, [this, i] { colourPanelClick(m_colours[i]); });
        if (i == 0) {
            // The background colour sits in row 2 of the background group, beside the Clear
            // button.
            back->addWidget(colour.panel, 2, 0);
            back->addWidget(colour.label, 2, 1);
            back->setColumnStretch(1, 1);
            back->addWidget(butClear, 2, 2, 1, 2);
        } else {
            // Two rows of two: document text and standard links, then
            // active and visited links.
            const int row = (i - 1) / 2;
            // For example, i = 3 (active links) gives row 1, column 0, and i = 4 gives row 1,
            // column 2, with the labels in columns 1 and 3.
            const int column = (i - 1) % 2 * 2;
            links->addWidget(colour.panel, row, column);
            links->addWidget(colour.label, row, column + 1);
            links->setColumnStretch(column + 1, 1);
        }
    }
}

void TfrmStyleWiz::buildListPage()
{
    tab3 = addPage("tab3");

    auto *layout = new QVBoxLayout(tab3);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(wrappedLabel(520, tab3, "lblList"));

    lstStyles = addOrderedList(tab3, layout, "lstStyles");
    lstStyles->setAccessibleName(LoadStr(StyleListText));
    // Selecting an entry makes that record the current style and fills the details page.
    connect(lstStyles, &QListWidget::itemSelectionChanged, this, &TfrmStyleWiz::lstStylesClick);

    lblModify = wrappedLabel(518, tab3, "lblModify");
    lblDelete = wrappedLabel(517, tab3, "lblDelete");
    // Kept with the page's texts, but never shown.
    QLabel *lblMsg2 = wrappedLabel(519, tab3, "lblMsg2");
    lblMsg2->hide();
    layout->addWidget(lblModify);
    layout->addWidget(lblDelete);
}

void TfrmStyleWiz::FormCreate()
{
    // Emptying the empty details is no change of a style.
    ShowingDetails = true;
    startNewStyle();
    ClearStyle();
    ShowingDetails = false;
    // Start with no change recorded, whatever building the details did.
    StylesChanged = false;
    // Back stays disabled while the start page shows; backClicked disables it again on returning
    // there.
    BackButt->setEnabled(false);
    showNext();
    lblModify->hide();
    lblDelete->hide();
    showPage(tab1);
}

// ---- running ------------------------------------------------------------------

QList<TStyleChunk> TfrmStyleWiz::wizardStyles() const
{
    // Copies the records in list order, which is the order Finish writes.
    QList<TStyleChunk> styles;
    for (const auto &style : WizardStyles)
        styles.append(*style);
    return styles;
}

QList<StyleNameChange> TfrmStyleWiz::nameChanges() const
{
    QList<StyleNameChange> changes;
    for (const auto &style : WizardStyles) {
        StyleNameChange change;
        // A record with no opened name was added in this visit, so `before` stays empty.
        if (const auto opened = m_openedAs.find(style.get()); opened != m_openedAs.end())
            change.before = opened->second;
        change.after = style->Name;
        changes.append(change);
    }
    // Deleted styles are reported under the name they had when the wizard opened.
    for (const QString &name : m_deleted)
        changes.append({name, std::nullopt});
    return changes;
}

int TfrmStyleWiz::currentPage() const
{
    return currentPageIndex();
}

// ---- pages and buttons --------------------------------------------------------

void TfrmStyleWiz::showPage(QWidget *page)
{
    PageControl1->setCurrentWidget(page);
    // The keyboard goes where the hand goes next.
    if (page == tab1)
        focusModeChoice();
    else if (page == tab2)
        txtStyleName->setFocus();
    else
        lstStyles->setFocus();
}

// On the list page, nothing moves without a selection; message 521 is shown instead.
void TfrmStyleWiz::nextClicked()
{
    QWidget *page = PageControl1->currentWidget();
    // Without a chosen style the list page stays exactly as it is.
    if (page == tab3 && SelectedRow(lstStyles) < 0) {
        Prompt::current().ask(this, PromptKind::Plain, PromptButtons::Ok, LoadStr(521));
        lstStyles->setFocus();
        return;
    }
    BackButt->setEnabled(true);
    showNext();
    butDelete->show();
    lblModify->hide();
    lblDelete->hide();

    // From the list page, CurrentStyle is already the selected entry, set by lstStylesClick.
    if (page == tab3) {
        showPage(tab2);
        showFinish();
        UpdateHTML();
        return;
    }
    if (page != tab1)
        return;
    switch (mode()) {
    case Mode::Add:
        // A new record, never an entry of the list.
        startNewStyle();
        ClearStyle();
        showPage(tab2);
        UpdateHTML();
        showFinish();
        break;
    case Mode::Modify:
        // Modify hides the delete button on its list page; Delete keeps it and allows Finish from
        // there.
        butDelete->hide();
        lblModify->show();
        showPage(tab3);
        break;
    case Mode::Delete:
        lblDelete->show();
        showPage(tab3);
        showFinish();
        break;
    }
}

void TfrmStyleWiz::backClicked()
{
    QWidget *page = PageControl1->currentWidget();
    showNext();
    butDelete->hide();
    lblModify->hide();
    lblDelete->hide();
    // From the details page, Add returns to the start page and Modify returns to the list.
    if (page == tab2) {
        if (mode() == Mode::Add) {
            showPage(tab1);
        } else if (mode() == Mode::Modify) {
            lblModify->show();
            showPage(tab3);
        }
    } else if (page == tab3) {
        showPage(tab1);
    }
    // Back is disabled only when the start page is reached.
    if (PageControl1->currentWidget() == tab1)
        BackButt->setEnabled(false);
}

void TfrmStyleWiz::finishClicked()
{
    bool added = false;
    if (mode() == Mode::Add) {
        // Add refuses an empty name with message 522.
        if (txtStyleName->text().isEmpty()) {
            Prompt::current().ask(this, PromptKind::Plain, PromptButtons::Ok, LoadStr(522));
            txtStyleName->setFocus();
            return;
        }
        // Moving the pointer keeps the record where it is, so CurrentStyle still points at it
        // inside the list.
        WizardStyles.push_back(std::move(m_newStyle));
        added = true;
    }
    // Finish is the user's answer: a changed list is saved without asking
    // again (Cancel leaves without saving); an unchanged one is not written.
    if (!StylesChanged) {
        reject();
        return;
    }
    QString error;
    if (WriteStylesToFile(StylesFile(), wizardStyles(), &error)) {
        // m_saved records that the file now holds wizardStyles.
        m_saved = true;
        accept();
        return;
    }
    // Nothing was lost: the old file stands and the wizard stays open.
    Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok, LoadStr(SaveFailedText).arg(error));
    // The wizard stays as it was before Finish, so that the next Finish
    // adds the new style once, not twice.
    if (added) {
        // Taking the record back out leaves m_newStyle as it was before Finish.
        m_newStyle = std::move(WizardStyles.back());
        WizardStyles.pop_back();
    }
}

// ---- the details ----------------------------------------------------------------

void TfrmStyleWiz::startNewStyle()
{
    // The previous new record, if it was never added, is freed here.
    m_newStyle = std::make_unique<TStyleChunk>();
    CurrentStyle = m_newStyle.get();
}

void TfrmStyleWiz::ClearStyle()
{
    txtStyleName->clear();
    txtImgFilename->clear();
    // Colours are written straight into the record through the member pointers. The name and
    // background are cleared only through the edits, so their handlers store the empty text unless
    // ShowingDetails is set.
    const TStyleChunk defaults = NewStyle();
    for (const ColourPanel &colour : m_colours) {
        CurrentStyle->*colour.field = defaults.*colour.field;
        paintPanel(colour.panel, defaults.*colour.field);
    }
}

void TfrmStyleWiz::ShowMyDetails()
{
    // The guard keeps the filled-in texts from being written back or counted as a change.
    ShowingDetails = true;
    txtStyleName->setText(CurrentStyle->Name);
    txtImgFilename->setText(CurrentStyle->Background);
    for (const ColourPanel &colour : m_colours)
        paintPanel(colour.panel, CurrentStyle->*colour.field);
    ShowingDetails = false;
}

void TfrmStyleWiz::txtStyleNameChange(const QString &text)
{
    if (ShowingDetails)
        return;
    // Each keystroke renames the current record itself, whether it is a list entry or the new
    // style.
    CurrentStyle->Name = text;
    StylesChanged = true;
}

void TfrmStyleWiz::txtImgFilenameChange(const QString &text)
{
    if (ShowingDetails)
        return;
    CurrentStyle->Background = text;
    StylesChanged = true;
}

void TfrmStyleWiz::spdImgFileClick()
{
    FileChoice choice;
    choice.caption = LoadStr(511);
    choice.folder = BackgroundsFolder();
    choice.filter = BackgroundFileFilter();
    const QString chosen = Prompt::current().chooseOpenFile(this, choice);
    // An empty result from the file dialog leaves the background as it was.
    if (chosen.isEmpty())
        return;
    const ImportedBackground background = ImportBackground(chosen, HTMLFolder(), BackgroundsFolder());
    if (!background.ok) {
        Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok, background.error);
        return;
    }
    // The change handler stores it in the style.
    txtImgFilename->setText(background.storedName);
    UpdateHTML();
}

void TfrmStyleWiz::butClearClick()
{
    // The change handler stores the empty background in the style.
    txtImgFilename->clear();
    UpdateHTML();
}

void TfrmStyleWiz::colourPanelClick(ColourPanel &colour)
{
    const QColor chosen = Prompt::current().chooseColour(this, StyleColour(CurrentStyle->*colour.field));
    // An invalid colour leaves the style and the button unchanged.
    if (!chosen.isValid())
        return;
    CurrentStyle->*colour.field = StyleColourValue(chosen);
    paintPanel(colour.panel, CurrentStyle->*colour.field);
    StylesChanged = true;
    UpdateHTML();
}

void TfrmStyleWiz::paintPanel(QPushButton *panel, quint32 colour)
{
    const QColor shown = StyleColour(colour);
    // The colour is kept on the button as the "colour" property as well as painted by the style
    // sheet; focus draws a thicker border.
    panel->setProperty("colour", shown);
    panel->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; }"
                                        "QPushButton:focus { border: 2px solid #000080; }")
                             .arg(shown.name()));
}

// ---- the list -------------------------------------------------------------------

void TfrmStyleWiz::ShowStyles()
{
    QStringList names;
    for (const auto &style : WizardStyles)
        names << style->Name;
    // Row i names WizardStyles[i], which lstStylesClick and RemoveStyle rely on.
    FillRows(lstStyles, names);
}

void TfrmStyleWiz::lstStylesClick()
{
    const int row = SelectedRow(lstStyles);
    if (row < 0)
        return;
    // Edits on the details page then change this entry itself.
    CurrentStyle = WizardStyles[size_t(row)].get();
    ShowMyDetails();
}

void TfrmStyleWiz::moveListEntry(int step)
{
    // StylesChanged is set only when a row actually moved.
    if (MoveSelectedRow(lstStyles, WizardStyles, step))
        StylesChanged = true;
}

void TfrmStyleWiz::deleteListEntry()
{
    const int row = SelectedRow(lstStyles);
    if (row < 0)
        return;
    // Removing an entry always counts as a change.
    RemoveStyle(row);
    // The details show a new style, so that no remaining style is touched.
    ShowingDetails = true;
    startNewStyle();
    ClearStyle();
    ShowingDetails = false;
    StylesChanged = true;
}

void TfrmStyleWiz::RemoveStyle(int row)
{
    RemoveRow(lstStyles, row);
    // Forgotten before the record goes, whose place a new one may take.
    if (const auto opened = m_openedAs.find(WizardStyles[size_t(row)].get()); opened != m_openedAs.end()) {
        // For example, a style opened as Blue, renamed Navy and then deleted is reported as Blue.
        m_deleted.append(opened->second);
        m_openedAs.erase(opened);
    }
    WizardStyles.erase(WizardStyles.begin() + row);
}

// ---- the preview ------------------------------------------------------------------

QString TfrmStyleWiz::CreateHTML() const
{
    // The background comes from the field, which holds the same text as the record after its
    // change handler runs.
    return StylePreviewHTML(*CurrentStyle, txtImgFilename->text());
}

void TfrmStyleWiz::SaveFromHTML(const QString &path)
{
    // The preview is shown from the text; a copy that cannot be written
    // changes nothing on screen.
    WriteHtmlFile(path, m_memHTML);
}

void TfrmStyleWiz::UpdateHTML()
{
    m_memHTML = CreateHTML();
    // Each preview writes the page to PreviewCopyPath before showing it, and passes that path
    // along with the text.
    SaveFromHTML(PreviewCopyPath());
    // The page view is made at the first preview, laid over the placeholder, and kept read-only
    // with the preview's font size.
    if (!m_ctlHTML) {
        m_ctlHTML = new PageView(tab2);
        m_ctlHTML->setGeometry(m_previewPlace->geometry());
        m_ctlHTML->setPlain(true);
        m_ctlHTML->setLookOnly(true);
        m_ctlHTML->setDefaultFontSize(PreviewFontPixels);
        m_ctlHTML->show();
    }
    m_ctlHTML->showHtml(m_memHTML, PreviewCopyPath());
}

}  // namespace velmora
