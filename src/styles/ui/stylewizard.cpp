#include "styles/ui/stylewizard.h"

#include "base/appfolders.h"
#include "base/htmlfilewriter.h"
#include "base/stringtable.h"
#include "base/ui/controltable.h"
#include "base/ui/imagebox.h"
#include "base/ui/wizardparts.h"
#include "base/ui/listrows.h"
#include "base/ui/pageview.h"
#include "styles/backgroundimport.h"
#include "styles/stylefile.h"
#include "styles/stylepreview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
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

QLabel *wrappedLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *button(int textId, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(LoadStr(textId), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TfrmStyleWiz::TfrmStyleWiz(const QList<TStyleChunk> &styles, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_colours({{"pnlBack", "lblColour", 510, &TStyleChunk::BgColor},
                 {"pnlDoc", "lblDoc", 513, &TStyleChunk::TextColor},
                 {"pnlStandard", "lblStandard", 516, &TStyleChunk::LinkColor},
                 {"pnlActive", "lblActive", 514, &TStyleChunk::ActiveColor},
                 {"pnlVisited", "lblVisited", 515, &TStyleChunk::VisitedColor}})
{
    setObjectName(QStringLiteral("frmStyleWiz"));
    setWindowTitle(LoadStr(500));
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(InterfaceFontName());
    font.setPixelSize(11);
    setFont(font);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, ClientWidth, PagesHeight);
    buildStartPage();
    buildDetailsPage();
    buildListPage();
    buildButtonBar();

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TfrmStyleWiz::butHelpClick);

    FormCreate();
    for (const TStyleChunk &style : styles) {
        WizardStyles.push_back(std::make_unique<TStyleChunk>(style));
        m_openedAs[WizardStyles.back().get()] = style.Name;
    }
    ShowStyles();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmStyleWiz::~TfrmStyleWiz() = default;

// ---- building the window --------------------------------------------------

void TfrmStyleWiz::buildStartPage()
{
    tab1 = new QWidget;
    tab1->setObjectName(QStringLiteral("tab1"));
    PageControl1->addWidget(tab1);

    auto *picture = new ImageBox(QStringLiteral("imgWizard"), tab1, true);
    picture->drawResource(QStringLiteral("Wizard_Style"));
    picture->move(8, 6);

    auto *column = new QWidget(tab1);
    column->setGeometry(140, 6, ClientWidth - 148, PagesHeight - 8);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    QLabel *welcome = wrappedLabel(LoadStr(501), column, "lblWelcome");
    QFont bold = welcome->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    welcome->setFont(bold);
    layout->addWidget(welcome);
    layout->addWidget(wrappedLabel(LoadStr(502), column, "lblAbout"));
    layout->addWidget(wrappedLabel(LoadStr(504), column, "lblHelp"));
    layout->addWidget(wrappedLabel(LoadStr(503), column, "lblNext"));
    radAdd = new QRadioButton(LoadStr(506), column);
    radAdd->setObjectName(QStringLiteral("radAdd"));
    radModify = new QRadioButton(LoadStr(505), column);
    radModify->setObjectName(QStringLiteral("radModify"));
    radDelete = new QRadioButton(LoadStr(507), column);
    radDelete->setObjectName(QStringLiteral("radDelete"));
    layout->addSpacing(2);
    for (QRadioButton *radio : {radAdd, radModify, radDelete})
        layout->addWidget(radio);
    layout->addStretch(1);
    radAdd->setChecked(true);
    connect(radAdd, &QRadioButton::clicked, this, [this] { StyleWizMode = Mode::Add; });
    connect(radModify, &QRadioButton::clicked, this, [this] { StyleWizMode = Mode::Modify; });
    connect(radDelete, &QRadioButton::clicked, this, [this] { StyleWizMode = Mode::Delete; });
}

void TfrmStyleWiz::buildDetailsPage()
{
    tab2 = new QWidget;
    tab2->setObjectName(QStringLiteral("tab2"));
    PageControl1->addWidget(tab2);

    // The preview is made when it first shows a style.
    m_previewPlace = new QWidget(tab2);
    m_previewPlace->setObjectName(QStringLiteral("pnlPreview"));
    m_previewPlace->setGeometry(8, 8, PreviewWidth, PreviewHeight);

    auto *column = new QWidget(tab2);
    column->setGeometry(141, 4, ClientWidth - 149, PagesHeight - 6);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    QLabel *lblName = wrappedLabel(LoadStr(508), column, "lblName");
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
    back->addWidget(wrappedLabel(LoadStr(511), grpBack, "lblImg"), 0, 0, 1, 4);
    txtImgFilename = new QLineEdit(grpBack);
    txtImgFilename->setObjectName(QStringLiteral("txtImgFilename"));
    txtImgFilename->setReadOnly(true);
    connect(txtImgFilename, &QLineEdit::textChanged, this, &TfrmStyleWiz::txtImgFilenameChange);
    spdImgFile = new QToolButton(grpBack);
    spdImgFile->setObjectName(QStringLiteral("spdImgFile"));
    spdImgFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    spdImgFile->setToolTip(LoadStr(511));
    connect(spdImgFile, &QToolButton::clicked, this, &TfrmStyleWiz::spdImgFileClick);
    back->addWidget(txtImgFilename, 1, 0, 1, 3);
    back->addWidget(spdImgFile, 1, 3);
    butClear = button(512, "butClear", grpBack);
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
        connect(colour.panel, &QPushButton::clicked, this, [this, i] { colourPanelClick(m_colours[i]); });
        if (i == 0) {
            back->addWidget(colour.panel, 2, 0);
            back->addWidget(colour.label, 2, 1);
            back->setColumnStretch(1, 1);
            back->addWidget(butClear, 2, 2, 1, 2);
        } else {
            // Two rows of two: document text and standard links, then
            // active and visited links.
            const int row = (i - 1) / 2;
            const int column = (i - 1) % 2 * 2;
            links->addWidget(colour.panel, row, column);
            links->addWidget(colour.label, row, column + 1);
            links->setColumnStretch(column + 1, 1);
        }
    }
}

void TfrmStyleWiz::buildListPage()
{
    tab3 = new QWidget;
    tab3->setObjectName(QStringLiteral("tab3"));
    PageControl1->addWidget(tab3);

    auto *layout = new QVBoxLayout(tab3);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(wrappedLabel(LoadStr(520), tab3, "lblList"));

    const OrderedList ordered = AddOrderedList(tab3, layout, "lstStyles");
    lstStyles = ordered.list;
    lstStyles->setAccessibleName(LoadStr(StyleListText));
    spbUp = ordered.up;
    butDelete = ordered.remove;
    spbDown = ordered.down;
    connect(lstStyles, &QListWidget::itemSelectionChanged, this, &TfrmStyleWiz::lstStylesClick);
    connect(spbUp, &QToolButton::clicked, this, &TfrmStyleWiz::spbUpClick);
    connect(spbDown, &QToolButton::clicked, this, &TfrmStyleWiz::spbDownClick);
    connect(butDelete, &QPushButton::clicked, this, &TfrmStyleWiz::butDeleteClick);

    lblModify = wrappedLabel(LoadStr(518), tab3, "lblModify");
    lblDelete = wrappedLabel(LoadStr(517), tab3, "lblDelete");
    // Kept with the page's texts, but never shown.
    QLabel *lblMsg2 = wrappedLabel(LoadStr(519), tab3, "lblMsg2");
    lblMsg2->hide();
    layout->addWidget(lblModify);
    layout->addWidget(lblDelete);
}

void TfrmStyleWiz::buildButtonBar()
{
    const WizardButtons buttons = AddWizardButtons(*this, PagesHeight);
    butHelp = buttons.help;
    BackButt = buttons.back;
    NextButt = buttons.next;
    FinishButt = buttons.finish;
    CancelButt = buttons.cancel;
    connect(butHelp, &QPushButton::clicked, this, &TfrmStyleWiz::butHelpClick);
    connect(BackButt, &QPushButton::clicked, this, &TfrmStyleWiz::BackButtClick);
    connect(NextButt, &QPushButton::clicked, this, &TfrmStyleWiz::NextButtClick);
    connect(FinishButt, &QPushButton::clicked, this, &TfrmStyleWiz::FinishButtClick);
    connect(CancelButt, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmStyleWiz::FormCreate()
{
    // Emptying the empty details is no change of a style.
    ShowingDetails = true;
    startNewStyle();
    ClearStyle();
    ShowingDetails = false;
    StyleWizMode = Mode::Add;
    StylesChanged = false;
    BackButt->setEnabled(false);
    showNext();
    lblModify->hide();
    lblDelete->hide();
    showPage(tab1);
}

// ---- running ------------------------------------------------------------------

QList<TStyleChunk> TfrmStyleWiz::wizardStyles() const
{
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
        if (const auto opened = m_openedAs.find(style.get()); opened != m_openedAs.end())
            change.before = opened->second;
        change.after = style->Name;
        changes.append(change);
    }
    for (const QString &name : m_deleted)
        changes.append({name, std::nullopt});
    return changes;
}

int TfrmStyleWiz::currentPage() const
{
    return PageControl1->currentIndex();
}

// ---- pages and buttons --------------------------------------------------------

void TfrmStyleWiz::showPage(QWidget *page)
{
    PageControl1->setCurrentWidget(page);
    // The keyboard goes where the hand goes next.
    if (page == tab1)
        (radModify->isChecked() ? radModify : radDelete->isChecked() ? radDelete : radAdd)->setFocus();
    else if (page == tab2)
        txtStyleName->setFocus();
    else
        lstStyles->setFocus();
}

void TfrmStyleWiz::showNext()
{
    FinishButt->hide();
    NextButt->show();
    NextButt->setDefault(true);
}

void TfrmStyleWiz::ShowFinish()
{
    NextButt->hide();
    FinishButt->show();
    FinishButt->setDefault(true);
}

void TfrmStyleWiz::NextButtClick()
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

    if (page == tab3) {
        showPage(tab2);
        ShowFinish();
        UpdateHTML();
        return;
    }
    if (page != tab1)
        return;
    switch (StyleWizMode) {
    case Mode::Add:
        // A new record, never an entry of the list.
        startNewStyle();
        ClearStyle();
        showPage(tab2);
        UpdateHTML();
        ShowFinish();
        break;
    case Mode::Modify:
        butDelete->hide();
        lblModify->show();
        showPage(tab3);
        break;
    case Mode::Delete:
        lblDelete->show();
        showPage(tab3);
        ShowFinish();
        break;
    }
}

void TfrmStyleWiz::BackButtClick()
{
    QWidget *page = PageControl1->currentWidget();
    showNext();
    butDelete->hide();
    lblModify->hide();
    lblDelete->hide();
    if (page == tab2) {
        if (StyleWizMode == Mode::Add) {
            showPage(tab1);
        } else if (StyleWizMode == Mode::Modify) {
            lblModify->show();
            showPage(tab3);
        }
    } else if (page == tab3) {
        showPage(tab1);
    }
    if (PageControl1->currentWidget() == tab1)
        BackButt->setEnabled(false);
}

void TfrmStyleWiz::FinishButtClick()
{
    bool added = false;
    if (StyleWizMode == Mode::Add) {
        if (txtStyleName->text().isEmpty()) {
            Prompt::current().ask(this, PromptKind::Plain, PromptButtons::Ok, LoadStr(522));
            txtStyleName->setFocus();
            return;
        }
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
        m_saved = true;
        accept();
        return;
    }
    // Nothing was lost: the old file stands and the wizard stays open.
    Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok, LoadStr(SaveFailedText).arg(error));
    // The wizard stays as it was before Finish, so that the next Finish
    // adds the new style once, not twice.
    if (added) {
        m_newStyle = std::move(WizardStyles.back());
        WizardStyles.pop_back();
    }
}

void TfrmStyleWiz::butHelpClick()
{
    emit helpRequested(HelpTopic);
}

// ---- the details ----------------------------------------------------------------

void TfrmStyleWiz::startNewStyle()
{
    m_newStyle = std::make_unique<TStyleChunk>();
    CurrentStyle = m_newStyle.get();
}

void TfrmStyleWiz::ClearStyle()
{
    txtStyleName->clear();
    txtImgFilename->clear();
    const TStyleChunk defaults = NewStyle();
    for (const ColourPanel &colour : m_colours) {
        CurrentStyle->*colour.field = defaults.*colour.field;
        paintPanel(colour.panel, defaults.*colour.field);
    }
}

void TfrmStyleWiz::ShowMyDetails()
{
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
    txtImgFilename->clear();
    UpdateHTML();
}

void TfrmStyleWiz::colourPanelClick(ColourPanel &colour)
{
    const QColor chosen = Prompt::current().chooseColour(this, StyleColour(CurrentStyle->*colour.field));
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

void TfrmStyleWiz::spbUpClick()
{
    if (MoveSelectedRow(lstStyles, WizardStyles, -1))
        StylesChanged = true;
}

void TfrmStyleWiz::spbDownClick()
{
    if (MoveSelectedRow(lstStyles, WizardStyles, +1))
        StylesChanged = true;
}

void TfrmStyleWiz::butDeleteClick()
{
    const int row = SelectedRow(lstStyles);
    if (row < 0)
        return;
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
        m_deleted.append(opened->second);
        m_openedAs.erase(opened);
    }
    WizardStyles.erase(WizardStyles.begin() + row);
}

// ---- the preview ------------------------------------------------------------------

QString TfrmStyleWiz::CreateHTML() const
{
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
    SaveFromHTML(PreviewCopyPath());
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
