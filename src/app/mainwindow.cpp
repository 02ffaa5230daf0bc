#include "app/mainwindow.h"

#include "app/aboutwindow.h"
#include "app/fieldundokeys.h"
#include "app/helptopics.h"
#include "app/helpwindow.h"
#include "app/idleaction.h"
#include "app/mascotwalk.h"
#include "app/stagetable.h"
#include "app/terminationwatch.h"
#include "app/topicpopup.h"
#include "app/toplevelwindows.h"
#include "app/windowfilehost.h"
#include "base/appfolders.h"
#include "base/appinfo.h"
#include "base/artwork.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/toolbarzones.h"
#include "base/ui/controltable.h"
#include "base/ui/imagebox.h"
#include "base/ui/pageview.h"
#include "base/ui/soundplayer.h"
#include "documents/recoverykeeper.h"
#include "documents/ui/choosepanel.h"
#include "documents/ui/filecommands.h"
#include "documents/ui/pagelistview.h"
#include "html/proeditorhandoff.h"
#include "html/proeditorlink.h"
#include "html/ui/previewpanel.h"
#include "model/pagehistory.h"
#include "model/ui/buildcanvas.h"
#include "model/ui/buildpanel.h"
#include "publish/isppresets.h"
#include "publish/serverstore.h"
#include "publish/ui/homebackupcommands.h"
#include "publish/ui/passwordplacemessages.h"
#include "publish/ui/sendpanel.h"
#include "styles/ui/stylepicker.h"
#include "styles/ui/stylewizard.h"

#include <cstdio>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace velmora {

namespace {

// Client area and regions, in pixels.
constexpr int kClientWidth = 631;
constexpr int kClientHeight = 433;
const QRect kToolbarRect(7, 2, 620, 95);
const QRect kStageRect(0, 97, 631, 287);
constexpr int kBottomBarHeight = 49;
// How long the shown window must be left alone before the page engine starts.
constexpr int kEngineQuietMs = 600;
constexpr int kPillHeight = 95;
const QSize kMascotSize(64, 59);

const QString kSection = QStringLiteral("General");

enum Text {
    TextGoMenu = 11400,
    TextFirstStage = 11401,  // the four stages' names, choose to send
    TextSendToWeb = 11405,
    TextFullWindow = 11406,
    TextExit = 11407,
};

// A stage's name without its menu mnemonic, for the toolbar's buttons.
QString StageName(int stage)
{
    return LoadStr(TextFirstStage + stage).remove(QLatin1Char('&'));
}

// Where a stage's keyboard button sits: around the stage's name on the
// toolbar, or over its whole click zone when the picture shows no name.
QRect StageButtonRect(int stage, const QList<QRect> &inks)
{
    constexpr int margin = 3;
    const QRect ink = inks.value(stage);
    if (!ink.isEmpty())
        return ink.adjusted(-margin, -margin, margin, margin);
    const ToolbarZone zone = ToolbarZoneOf(stage);
    return QRect(zone.first, 0, zone.last - zone.first + 1, kPillHeight);
}

// The picture, or a null image when the program has none of that name.
QImage optionalBitmap(const QString &name)
{
    return HasResourceBitmap(name) ? ResourceBitmap(name) : QImage();
}

}  // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    buildWindow();
    FormCreate();
    m_recovery = std::make_unique<RecoveryKeeper>(m_document, AppFolder());
    centreOnScreen();
}

MainWindow::~MainWindow()
{
    if (m_lockedWindow)
        m_lockedWindow->setUpdatesEnabled(true);
}

// ---- building the window ------------------------------------------------

void MainWindow::buildWindow()
{
    setObjectName(QStringLiteral("frmMain"));
    // Fixed single border: minimize and close, no maximize, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The interface font comes first: the panels' controls start from it.
    QFont windowFont(InterfaceFontName());
    windowFont.setPixelSize(11);
    setFont(windowFont);
    menuBar()->setFont(windowFont);

    m_pnlMain = new QWidget(this);
    m_pnlMain->setObjectName(QStringLiteral("pnlMain"));
    m_pnlMain->setFixedSize(kClientWidth, kClientHeight);
    m_pnlMain->setAutoFillBackground(true);
    QPalette silver = m_pnlMain->palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    m_pnlMain->setPalette(silver);
    setCentralWidget(m_pnlMain);

    m_pnlTopDog = new QWidget(m_pnlMain);
    m_pnlTopDog->setObjectName(QStringLiteral("pnlTopDog"));
    m_pnlTopDog->setGeometry(kToolbarRect);
    m_picToolbar = new ImageBox(QStringLiteral("picToolbar"), m_pnlTopDog);
    m_picToolbar->setGeometry(0, 0, 620, 96);
    connect(m_picToolbar, &ImageBox::released, this, &MainWindow::picToolBarMouseUp);
    m_picRedPill = new ImageBox(QStringLiteral("picRedPill"), m_pnlTopDog);
    m_picRedPill->setGeometry(0, 0, 146, kPillHeight);
    // The pill lets clicks through to the toolbar under it.
    m_picRedPill->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stages' keyboard buttons, over their names: Tab reaches them and
    // Enter or Space goes there; the mouse still clicks the toolbar itself.
    const QList<QRect> stageNames = ToolbarLabelInks(ToolbarBitmap(false));
    for (int stage = StageChoose; stage <= StageSend; ++stage) {
        auto *button = new ImageBox(QStringLiteral("btnStage%1").arg(stage), m_pnlTopDog);
        button->setKeyboardButton(StageName(stage));
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setGeometry(StageButtonRect(stage, stageNames));
        connect(button, &ImageBox::clicked, this, [this, stage] { goToStage(stage); });
        m_stageButtons[stage] = button;
    }
    m_picWindy = new QWidget(m_pnlTopDog);
    m_picWindy->setObjectName(QStringLiteral("picWindy"));
    m_picWindy->setGeometry(QRect(QPoint(24, MascotTop), kMascotSize));
    m_picWindy->hide();

    // The stages' panels are made as they are first needed; should the page
    // view draw through OpenGL, the window is ready for it from the start.
    PageView::readyWindowFor(m_pnlMain);
    m_fileHost = std::make_unique<WindowFileHost>(*this);
    m_fileCommands = std::make_unique<FileCommands>(m_document, *m_fileHost);
    // The title bar marks a page with changes that are not saved.
    connect(&m_document, &PageDocument::modificationChanged, this, [this](bool modified) {
        if (windowTitle().contains(QLatin1String("[*]")))
            setWindowModified(modified);
    });
    // The enlarged preview follows the main panel's size.
    m_pnlMain->installEventFilter(this);

    m_panel3 = new QFrame(m_pnlMain);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setGeometry(0, kClientHeight - kBottomBarHeight, kClientWidth, kBottomBarHeight);
    m_pnlLower = new QWidget(m_panel3);
    m_pnlLower->setObjectName(QStringLiteral("pnlLower"));
    m_imgView = new ImageBox(QStringLiteral("imgView"), m_pnlLower, true);
    m_imgView->resize(80, 41);
    m_imgLogo = new ImageBox(QStringLiteral("imgLogo"), m_pnlLower, true);
    m_imgLogo->resize(160, 41);
    m_imgExit = new ImageBox(QStringLiteral("imgExit"), m_pnlLower, true);
    m_imgExit->resize(80, 41);
    connect(m_imgView, &ImageBox::pressed, this, &MainWindow::imgViewMouseDown);
    connect(m_imgView, &ImageBox::released, this, &MainWindow::imgViewMouseUp);
    connect(m_imgView, &ImageBox::clicked, this, &MainWindow::imgViewClick);
    connect(m_imgExit, &ImageBox::pressed, this, &MainWindow::imgExitMouseDown);
    connect(m_imgExit, &ImageBox::released, this, &MainWindow::imgExitMouseUp);
    connect(m_imgExit, &ImageBox::clicked, this, &QWidget::close);
    m_imgView->setKeyboardButton(LoadStr(TextFullWindow));
    m_imgExit->setKeyboardButton(LoadStr(TextExit));
    m_imgLogo->setAccessibleName(ApplicationTitle);

    buildMenus();
    buildTimers();
    ApplyControlTable(*this, controlTable());
    watchRightClicks(*this);
    placeLowerBar();

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, &MainWindow::showF1Help);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    PasswordPlaceMessages::install(this);
}

void MainWindow::buildMenus()
{
    auto action = [this](QMenu *menu, const char *name) {
        QAction *item = menu->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };

    m_menFile = menuBar()->addMenu(QString());
    m_menFile->setObjectName(QStringLiteral("menFile"));
    // New, Open, Save, Save As and Make Template are the document commands';
    // they connect to these items by name.
    // The keys people expect of a desktop program, wherever the keyboard is
    // in the window.
    const auto keys = [](QAction *item, QKeyCombination combination) {
        item->setShortcut(QKeySequence(combination));
        item->setShortcutContext(Qt::WindowShortcut);
        return item;
    };
    connect(keys(action(m_menFile, "mnuFileNew"), Qt::CTRL | Qt::Key_N), &QAction::triggered, this,
            [this] { m_fileCommands->mnuFileNewClick(); });
    connect(keys(action(m_menFile, "menFileOpen"), Qt::CTRL | Qt::Key_O), &QAction::triggered, this,
            [this] { m_fileCommands->menFileOpenClick(); });
    connect(keys(action(m_menFile, "menFileSave"), Qt::CTRL | Qt::Key_S), &QAction::triggered, this,
            [this] { m_fileCommands->menFileSaveClick(); });
    connect(keys(action(m_menFile, "menFileSaveAs"), Qt::CTRL | Qt::SHIFT | Qt::Key_S), &QAction::triggered,
            this, [this] { m_fileCommands->menFileSaveAsClick(); });
    connect(action(m_menFile, "menFileMake"), &QAction::triggered, this,
            [this] { m_fileCommands->menFileMakeClick(); });
    m_externalPreview = action(m_menFile, "ExternalPreview1");
    connect(m_externalPreview, &QAction::triggered, this,
            [this] { previewPanel()->ExternalPreview(m_currentStage); });
    QAction *sendToWeb = m_menFile->addAction(LoadStr(TextSendToWeb));
    sendToWeb->setObjectName(QStringLiteral("menFileSendToWeb"));
    connect(sendToWeb, &QAction::triggered, this, &MainWindow::sendToWeb);
    m_sounds = action(m_menFile, "Sounds");
    m_sounds->setText(QStringLiteral("Sounds"));
    m_sounds->setCheckable(true);
    connect(m_sounds, &QAction::triggered, this, &MainWindow::SoundsClick);
    m_menFile->addSeparator();
    new HomeBackupCommands(m_menFile, this);
    m_menFile->addSeparator();
    connect(keys(action(m_menFile, "menFileExit"), Qt::CTRL | Qt::Key_Q), &QAction::triggered, this,
            &QWidget::close);

    // Edit: undo and redo of the page's steps, named after the step.
    QMenu *edit = menuBar()->addMenu(LoadStr(9700));
    edit->setObjectName(QStringLiteral("menEdit"));
    m_undo = action(edit, "menEditUndo");
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = action(edit, "menEditRedo");
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *item : {m_undo, m_redo})
        item->setShortcutContext(Qt::WindowShortcut);
    PageHistory &history = m_document.history();
    connect(m_undo, &QAction::triggered, &history, &PageHistory::undo);
    connect(m_redo, &QAction::triggered, &history, &PageHistory::redo);
    connect(&history, &PageHistory::changed, this, &MainWindow::updateEditMenu);
    m_fieldUndoKeys = std::make_unique<FieldUndoKeys>(this, m_undo, m_redo, history);
    updateEditMenu();

    // Go: the four stages, as the toolbar's pills go there.
    QMenu *go = menuBar()->addMenu(LoadStr(TextGoMenu));
    go->setObjectName(QStringLiteral("menGo"));
    for (int stage = StageChoose; stage <= StageSend; ++stage) {
        QAction *item = go->addAction(LoadStr(TextFirstStage + stage));
        item->setObjectName(QStringLiteral("menGoStage%1").arg(stage));
        keys(item, Qt::CTRL | Qt::Key(Qt::Key_1 + stage));
        connect(item, &QAction::triggered, this, [this, stage] { goToStage(stage); });
    }

    QMenu *help = menuBar()->addMenu(QString());
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(action(help, "mnuHelpTopics"), &QAction::triggered, this, &MainWindow::ShowHelpContents);
    help->addSeparator();
    connect(action(help, "menHelpAbout"), &QAction::triggered, this, &MainWindow::menHelpAboutClick);

    m_popWhatsThis = new QMenu(this);
    m_popWhatsThis->setObjectName(QStringLiteral("popWhatsThis"));
    connect(action(m_popWhatsThis, "popMenWhatsThis"), &QAction::triggered, this,
            &MainWindow::popMenWhatsThisClick);

    // The page list's menu; Delete and Rename belong to the document commands.
    m_popFiles = new QMenu(this);
    m_popFiles->setObjectName(QStringLiteral("popFiles"));
    connect(action(m_popFiles, "Delete1"), &QAction::triggered, this,
            [this] { choosePanel()->lvTemplates()->Delete1Click(); });
    connect(action(m_popFiles, "Rename1"), &QAction::triggered, this,
            [this] { choosePanel()->lvTemplates()->Rename1Click(); });
    m_popFiles->addSeparator();
    QAction *whatsThis1 = action(m_popFiles, "WhatsThis1");
    whatsThis1->setText(QStringLiteral("What's This?"));
    connect(whatsThis1, &QAction::triggered, this, [this] {
        m_whatsThisWindow = this;
        ShowHelpPopup(PageListTopic, m_popFiles->pos());
    });
}

void MainWindow::buildTimers()
{
    // The mascot's walk waits for one tick per frame; each tick only stops
    // the timer.
    m_timTopDog = new QTimer(this);
    m_timTopDog->setObjectName(QStringLiteral("timTopDog"));
    m_timTopDog->setInterval(FrameIntervalMs);
    connect(m_timTopDog, &QTimer::timeout, m_timTopDog, &QTimer::stop);
    m_timFlashPage = new QTimer(this);
    m_timFlashPage->setObjectName(QStringLiteral("timFlashPage"));
    m_timFlashPage->setInterval(500);
    connect(m_timFlashPage, &QTimer::timeout, this, [this] {
        if (m_sendPanel)
            m_sendPanel->timFlashPageTimer();
    });
}

void MainWindow::placeStagePanel(QWidget *panel)
{
    panel->setGeometry(kStageRect);
    panel->hide();
}

ChoosePanel *MainWindow::choosePanel()
{
    if (m_choosePanel)
        return m_choosePanel;
    m_choosePanel = new ChoosePanel(m_document, m_pnlMain);
    placeStagePanel(m_choosePanel);
    watchRightClicks(*m_choosePanel);
    connect(m_choosePanel, &ChoosePanel::openRequested, this,
            [this](const QString &path, bool asDocument) { m_fileCommands->DoTemplate(path, asDocument); });
    connect(m_choosePanel->lvTemplates(), &PageListView::popupRequested, this,
            [this](const QPoint &globalPos, bool onEntry) {
                QWidget *list = m_choosePanel->lvTemplates();
                if (onEntry)
                    m_popFiles->popup(globalPos);
                else
                    PopupAtCursor(list, list->mapFromGlobal(globalPos));
            });
    return m_choosePanel;
}

BuildPanel *MainWindow::buildPanel()
{
    if (m_buildPanel)
        return m_buildPanel;
    m_buildPanel = new BuildPanel(m_document, m_pnlMain);
    placeStagePanel(m_buildPanel);
    // Its controls report their right clicks themselves.
    connect(m_buildPanel, &BuildPanel::whatsThisRequested, this, &MainWindow::PopupAtTopic);
    return m_buildPanel;
}

PreviewPanel *MainWindow::previewPanel()
{
    if (m_previewPanel)
        return m_previewPanel;
    // The style list follows the page; the preview panel holds it.
    m_stylePicker = new StylePicker(m_styles);
    m_stylePicker->showPage(m_document);
    m_previewPanel = new PreviewPanel(m_document, m_styles, m_stylePicker, m_pnlMain);
    placeStagePanel(m_previewPanel);
    watchRightClicks(*m_previewPanel);
    m_previewPanel->setStyleWizard([this] {
        m_styles.Renames.record(ShowStyleWizard());
        m_stylePicker->LoadStyles(StylesFile());
        m_stylePicker->ShowStyles();
    });
    // The page's own style chosen again puts its body tag back.
    connect(m_stylePicker, &StylePicker::styleChosenAgain, m_previewPanel, &PreviewPanel::AddBodyDef);
    // The style list reports its right clicks itself (they land on its viewport).
    connect(m_stylePicker, &StylePicker::helpRequested, this,
            [this](const QPoint &pos) { PopupAtCursor(m_stylePicker, pos); });
    m_previewPanel->setBottomBarHeight(kBottomBarHeight);
    // A send panel not made yet fills its lists when its stage is entered.
    connect(m_previewPanel, &PreviewPanel::pageFileWritten, this, [this] {
        if (!m_sendPanel)
            return;
        m_sendPanel->CollectResources();
        m_sendPanel->UpdateFileList();
    });
    m_stylePicker->LoadStyles(StylesFile());
    m_stylePicker->ShowStyles();
    m_previewPanel->showTitle(m_document.title());
    return m_previewPanel;
}

StylePicker *MainWindow::stylePicker()
{
    previewPanel();
    return m_stylePicker;
}

SendPanel *MainWindow::sendPanel()
{
    if (m_sendPanel)
        return m_sendPanel;
    m_sendPanel = new SendPanel(m_document, m_serverList, m_ispList, m_pnlMain);
    placeStagePanel(m_sendPanel);
    watchRightClicks(*m_sendPanel);
    connect(m_sendPanel, &SendPanel::pageSent, this, [this] { ShowRedPill(StageSent); });
    return m_sendPanel;
}

void MainWindow::hideStagePanels(std::initializer_list<QWidget *> panels)
{
    for (QWidget *panel : panels) {
        if (panel)
            panel->hide();
    }
}

void MainWindow::placeLowerBar()
{
    // The preview-size picture on the left, the logo in the middle, Exit on
    // the right, the whole bar centred.
    const int width = kClientWidth - 14;
    const int height = kBottomBarHeight - 4;
    m_pnlLower->setGeometry((m_panel3->width() - width) / 2, 2, width, height);
    m_imgView->move(0, (height - m_imgView->height()) / 2);
    m_imgLogo->move((width - m_imgLogo->width()) / 2, (height - m_imgLogo->height()) / 2);
    m_imgExit->move(width - m_imgExit->width(), (height - m_imgExit->height()) / 2);
}

void MainWindow::centreOnScreen()
{
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    // The layout fixes the size; the frame the window manager adds is not
    // known before the window shows, and is small beside it.
    adjustSize();
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(shownOn->availableGeometry().center());
    move(placed.topLeft());
}

// ---- start-up -----------------------------------------------------------

void MainWindow::FormCreate()
{
    // Errors thrown by handlers are dropped by the application object.
    m_paletteMode = false;
    m_proEditorRunning = false;
    QuomarRunning();

    m_openingFromList = false;
    m_paletteBusy = false;
    m_document.setCurrentIndex(-1);
    m_whatsThisTopic = 1;

    if (AppFolder().isEmpty())
        InitAppFolder(DefaultAppFolder());
    WriteSetting(kSection, QStringLiteral("Path"), ProgramFilePath());

    // Palette upkeep only matters on screens of 256 colours or fewer.
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_paletteMode = screen && screen->depth() <= 8;

    if (ReadSetting(kSection, QStringLiteral("PlaySounds")) != QLatin1String("No")) {
        WriteSetting(kSection, QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
        m_sounds->setChecked(true);
    } else {
        m_sounds->setChecked(false);
    }

    drawToolbar();
    PreviewPanel::DeletePreviewFile();
    m_serverList = LoadServerList(SettingsStore::shared());
    m_ispList = LoadISPList();

    // The build panel follows the page from the start: a page opened before
    // the build stage is first entered must be on its canvas.
    buildPanel();
    ShowRedPill(StageChoose);
}

void MainWindow::FormShow()
{
    if (m_formShown)
        return;
    m_formShown = true;
    // Changes a run before could not save come first; restored, they take
    // the place of the document asked for.
    m_document.setLoadingPage(true);
    const bool restored = m_fileCommands->OfferRecovery(m_recovery->file());
    m_document.setLoadingPage(false);
    if (m_startDocument.isEmpty() && !restored)
        return;
    m_document.setLoadingPage(true);
    if (!restored)
        openDocument(m_startDocument);
    if (m_document.blockCount() > 0)
        buildPanel()->canvas().HighLightBlock(0);
    if (!m_openingFromList)
        ShowRedPill(StageBuild);
    m_document.setLoadingPage(false);
}

void MainWindow::prepareEngineWhenIdle()
{
    // Starting the engine holds this thread for a moment: not during the
    // mascot's walk, nor while the user is clicking or typing.
    new IdleAction(
        kEngineQuietMs,
        [this] {
            if (m_stageChanging)
                return false;
            previewPanel()->prepareView();
            return true;
        },
        this);
}

void MainWindow::openDocument(const QString &path)
{
    // Page cleared, the file read when it exists, caption and DocFileName set.
    m_fileCommands->OpenDocument(path);
}

void MainWindow::QuomarRunning()
{
    m_proEditorRunning = ProEditorWindowOpen();
    if (!m_proEditorRunning)
        return;
    // The mode stays on even when the editor does not answer now: the
    // hand-off tells the user then.
    m_proEditor = std::make_unique<ProEditorLink>();
    QString error;
    const QString folder = m_proEditor->GetAppPath(&error);
    if (folder.isEmpty())
        std::fprintf(stderr, "velmora: %s\n", qPrintable(error));
    else if (!MakeEditorFolders(folder))
        std::fprintf(stderr, "velmora: the picture folders under %s could not all be made\n",
                     qPrintable(folder));
}

bool MainWindow::handOffToProEditor()
{
    const HandOffPage page{m_document.title(), m_document.blocks(), m_styles.find(m_document.styleName()),
                           m_document.showsLogo(), m_document.fileName()};
    const auto editorFolder = [this] {
        QString error;
        const QString folder = m_proEditor->GetAppPath(&error);
        if (folder.isEmpty())
            std::fprintf(stderr, "velmora: %s\n", qPrintable(error));
        return folder;
    };
    const auto mayOverwrite = [this](const QString &question) {
        return Prompt::current().ask(this, PromptKind::Warning, PromptButtons::YesNo, question)
               == PromptAnswer::Yes;
    };
    const HandOffResult result = HandOffToEditor(page, AppFolder(), editorFolder, mayOverwrite);
    switch (result.outcome) {
    case HandOffOutcome::Exported:
        Prompt::current().ask(this, PromptKind::Information, PromptButtons::Ok, result.text);
        return true;
    case HandOffOutcome::NotWritten:
        Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok, result.text);
        return true;
    case HandOffOutcome::Declined:
        return true;
    case HandOffOutcome::EditorGone:
        break;
    }
    return false;
}

const ControlTable &MainWindow::controlTable()
{
    static const ControlTable table{
        .texts =
            {
                {5000, "frmMain", TextTarget::WindowCaption},
                {5059, "imgView", TextTarget::Hint},
                {5060, "imgExit", TextTarget::Hint},
                {5061, "menFile"},
                {5062, "mnuFileNew"},
                {5063, "menFileOpen"},
                {5064, "menFileSave"},
                {5065, "menFileSaveAs"},
                {5066, "menFileMake"},
                {5067, "ExternalPreview1"},
                {5068, "menFileExit"},
                {5069, "mnuHelp"},
                {5070, "mnuHelpTopics"},
                {5072, "menHelpAbout"},
                {5073, "popMenWhatsThis"},
                {5074, "Delete1"},
                {5076, "Rename1"},
            },
        .art = {{"imgLogo", "Logo"}, {"imgView", "Max_Dis"}, {"imgExit", "Exit_Up"}},
        .topics = {{"imgView", 76, false}, {"imgExit", 87, true}},
    };
    return table;
}

void MainWindow::watchRightClicks(QWidget &root)
{
    for (QWidget *control : root.findChildren<QWidget *>()) {
        if (control->property("WhatsThisOnRightClick").toBool())
            control->installEventFilter(this);
    }
}

// ---- the stage switch -----------------------------------------------------

void MainWindow::ShowRedPill(int stage)
{
    if (stage < StageChoose || stage > StageSent)
        return;

    // Leaving the choose stage opens the entry selected in the page list.
    // (Not while a command opens or starts a page itself.)
    if (m_currentStage == StageChoose && !m_document.isLoadingPage() && m_choosePanel
        && m_choosePanel->hasSelectedEntry()) {
        m_openingFromList = true;
        m_choosePanel->openSelectedEntry();
        m_openingFromList = false;
    }

    // Every way that ends in the choose or build stage drops the HTML text
    // (the hand-off to the professional editor ends in the choose stage).
    const bool dropsHTML
        = stage == StageBuild || stage == StageChoose || (stage == StageSend && m_proEditorRunning);
    bool proceed = true;
    if (stage == StageSend)
        proceed = SaveDocument();
    if (proceed && dropsHTML)
        proceed = !m_previewPanel || m_previewPanel->mayDropHTMLEdits(LoadStr(102));
    if (!proceed)
        return;

    // Whatever a step throws, the toolbar must not stay dead nor the window
    // frozen.
    struct SwitchEnd {
        MainWindow *window;
        ~SwitchEnd()
        {
            window->LockWindow(nullptr);
            window->m_stageChanging = false;
        }
    } switchEnd{this};

    m_stageChanging = true;
    // The page's flight must not land (and start an upload) while the
    // mascot walks away from the send stage.
    if (m_sendPanel)
        m_sendPanel->leaveStage();
    m_picRedPill->hide();
    WalkTheDog(stage);

    LockWindow(this);
    drawToolbar();

    const StagePill pill = PillForStage(stage, m_proEditorRunning);
    m_picRedPill->drawResource(pill.bitmap);
    const int pillHeight = m_picRedPill->picture().isNull() ? kPillHeight : m_picRedPill->picture().height();
    m_picRedPill->setGeometry(pill.left, 0, pill.width, pillHeight);

    if (m_proEditorRunning && stage == StageSend) {
        if (handOffToProEditor()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ShowRedPill(StageChoose);
            QApplication::restoreOverrideCursor();
            return;
        }
        Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok, LoadStr(5084));
        close();
    }

    m_picRedPill->raise();
    for (ImageBox *button : m_stageButtons)
        button->raise();
    m_picRedPill->update();
    m_picRedPill->show();

    ChangeState(stage);
}

void MainWindow::ChangeState(int stage)
{
    m_imgView->setShowHint(false);
    m_imgView->drawResource(QStringLiteral("Max_Dis"));
    m_timFlashPage->stop();
    m_externalPreview->setEnabled(true);
    if (m_sendPanel)
        m_sendPanel->leaveStage();
    LockWindow(this);

    switch (stage) {
    case StageChoose:
        m_externalPreview->setEnabled(false);
        choosePanel()->enterStage();
        m_choosePanel->show();
        m_choosePanel->raise();
        m_choosePanel->lvTemplates()->setFocus(Qt::OtherFocusReason);
        hideStagePanels({m_previewPanel, m_buildPanel, m_sendPanel});
        if (m_previewPanel)
            m_previewPanel->clearHTML();
        break;
    case StageBuild:
        if (m_document.fileName().isEmpty())
            showCaption(ApplicationTitle + QStringLiteral(" - ") + LoadStr(33));
        hideStagePanels({m_choosePanel, m_previewPanel, m_sendPanel});
        buildPanel()->show();
        m_buildPanel->raise();
        m_buildPanel->enterStage();
        m_buildPanel->canvas().focusColumn();
        if (m_previewPanel)
            m_previewPanel->clearHTML();
        break;
    case StagePreview:
        m_imgView->drawResource(QStringLiteral("Max_Up"));
        hideStagePanels({m_buildPanel, m_choosePanel});
        previewPanel()->enterStage(m_currentStage);
        m_previewPanel->show();
        m_previewPanel->raise();
        m_previewPanel->SetHTMLView();
        hideStagePanels({m_sendPanel});
        break;
    case StageSend:
        previewPanel()->prepareForSend(m_document.fileName());
        hideStagePanels({m_previewPanel, m_buildPanel, m_choosePanel});
        sendPanel()->show();
        m_sendPanel->raise();
        m_sendPanel->enterStage();
        m_sendPanel->imgUpload()->setFocus(Qt::OtherFocusReason);
        m_timFlashPage->start();
        break;
    default:
        break;  // stage 4: the send panel stays as it is
    }

    if (m_previewPanel)
        m_previewPanel->showTitle(m_document.title());
    m_currentStage = stage;
    updateEditMenu();
    LockWindow(nullptr);
    PaletteUpkeep();
    emit stageChanged(stage);
}

// Undo and redo work where the page is on screen, in the build and preview
// stages: the choose stage does not show it, and the page of the send
// stages is the one saved for the server.
void MainWindow::updateEditMenu()
{
    const PageHistory &history = m_document.history();
    const bool pageShown = m_currentStage == StageBuild || m_currentStage == StagePreview;
    m_undo->setEnabled(pageShown && history.canUndo());
    m_redo->setEnabled(pageShown && history.canRedo());
    m_undo->setText(history.canUndo() ? LoadStr(9703).arg(history.undoText()) : LoadStr(9701));
    m_redo->setText(history.canRedo() ? LoadStr(9704).arg(history.redoText()) : LoadStr(9702));
}

void MainWindow::LockWindow(QWidget *window)
{
    if (window) {
        if (m_lockedWindow && m_lockedWindow != window)
            m_lockedWindow->setUpdatesEnabled(true);
        m_lockedWindow = window;
        window->setUpdatesEnabled(false);
        return;
    }
    if (m_lockedWindow) {
        m_lockedWindow->setUpdatesEnabled(true);
        m_lockedWindow = nullptr;
    }
    PaletteUpkeep();
}

void MainWindow::PaletteUpkeep()
{
    if (!m_paletteMode || m_paletteBusy)
        return;
    m_paletteBusy = true;
    // With a true-colour window system the colours are always right; what
    // is left of the upkeep is a repaint.
    m_picToolbar->update();
    update();
    m_paletteBusy = false;
}

void MainWindow::picToolBarMouseUp(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton || m_stageChanging)
        return;
    const int stage = ToolbarStageAt(pos.x());
    if (stage >= 0)
        ShowRedPill(stage);
}

void MainWindow::goToStage(int stage)
{
    // As a click on the toolbar: not while a stage change is under way.
    if (!m_stageChanging)
        ShowRedPill(stage);
}

void MainWindow::sendToWeb()
{
    if (m_stageChanging)
        return;
    // The send stage's own rules first: the page is saved on the way in.
    if (m_currentStage != StageSend) {
        ShowRedPill(StageSend);
        if (m_currentStage != StageSend)
            return;
    }
    sendPanel()->imgUploadClick();
}

// ---- the mascot -----------------------------------------------------------

void MainWindow::WalkTheDog(int target)
{
    if (target == m_mascotStage)
        return;
    PlayWave(QStringLiteral("wavGlide"));
    if (m_mascotStage < target)
        MoveDogUp(m_mascotStage, target);
    else
        MoveDogDown(m_mascotStage, target);
}

void MainWindow::MoveDogUp(int from, int to)
{
    if (from < 0 || from > 3)
        return;
    walkSegment(from, true);
    if (from + 1 != to)
        MoveDogUp(from + 1, to);
    m_mascotStage = to;
}

void MainWindow::MoveDogDown(int from, int to)
{
    if (from < 1 || from > 4)
        return;
    walkSegment(from, false);
    if (from != to + 1)
        MoveDogDown(from - 1, to);
    m_mascotStage = to;
}

void MainWindow::walkSegment(int from, bool up)
{
    WalkSegment segment;
    if (!(up ? SegmentUp(from, segment) : SegmentDown(from, segment)))
        return;
    m_picWindy->move(segment.startLeft, MascotTop);
    m_picWindy->raise();
    emit mascotSegmentStarted(segment.startLeft, segment.facingRight);
    for (int frame = 0; frame < FramesPerSegment; ++frame) {
        if (TerminationWatch::requested())
            return;
        m_picWindy->move(m_picWindy->x() + segment.step, MascotTop);
        drawToolbarWithMascot(m_picWindy->x(), segment.facingRight);
        emit mascotFrameDrawn(m_picWindy->x(), segment.facingRight);
        // Wait for one tick, handling everything else meanwhile.
        QEventLoop wait;
        connect(m_timTopDog, &QTimer::timeout, &wait, &QEventLoop::quit);
        m_timTopDog->start();
        wait.exec();
    }
}

void MainWindow::drawToolbar()
{
    m_picToolbar->drawResource(ToolbarBitmap(m_proEditorRunning));
}

void MainWindow::drawToolbarWithMascot(int left, bool facingRight)
{
    // The clean toolbar each frame, then the mascot over it: nothing of the
    // previous frame is left behind.
    QImage frame = optionalBitmap(ToolbarBitmap(m_proEditorRunning));
    if (frame.isNull()) {
        frame = QImage(m_picToolbar->size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
    }
    const QImage dog = optionalBitmap(facingRight ? QStringLiteral("WindyDog") : QStringLiteral("WindyDogB"));
    if (!dog.isNull()) {
        QPainter painter(&frame);
        painter.drawImage(QPoint(left, MascotTop), dog);
    }
    m_picToolbar->setPicture(frame);
}

// ---- sounds, exit, preview size ---------------------------------------------

void MainWindow::SoundsClick()
{
    // The item has already changed its tick when this runs.
    WriteSetting(kSection, QStringLiteral("PlaySounds"),
                 m_sounds->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void MainWindow::imgExitMouseDown(Qt::MouseButton button, const QPoint &)
{
    if (button == Qt::LeftButton)
        m_imgExit->drawResource(QStringLiteral("Exit_Dn"));
}

void MainWindow::imgExitMouseUp(Qt::MouseButton button, const QPoint &)
{
    // The right button's What's-This menu comes through the event filter.
    if (button == Qt::LeftButton)
        m_imgExit->drawResource(QStringLiteral("Exit_Up"));
}

bool MainWindow::previewSizeActive() const
{
    return m_currentStage == StagePreview && m_previewPanel && m_previewPanel->isWebTabActive();
}

void MainWindow::imgViewMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button == Qt::RightButton) {
        PopupAtTopic(m_imgView, pos, 76);
    } else if (button == Qt::LeftButton && previewSizeActive()) {
        m_imgView->drawResource(m_previewPanel->isEnlarged() ? QStringLiteral("Min_Dn")
                                                             : QStringLiteral("Max_Dn"));
    }
}

void MainWindow::imgViewMouseUp(Qt::MouseButton button, const QPoint &)
{
    // The right button was answered on the press: the menu then has the mouse.
    if (button == Qt::LeftButton && previewSizeActive())
        m_imgView->drawResource(m_previewPanel->isEnlarged() ? QStringLiteral("Min_Up")
                                                             : QStringLiteral("Max_Up"));
}

void MainWindow::imgViewClick()
{
    if (!previewSizeActive())
        return;
    const bool enlarge = !m_previewPanel->isEnlarged();
    if (enlarge) {
        // The window grows over the whole screen, its menu put aside while
        // the page fills it.
        m_normalGeometry = geometry();
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        m_pnlMain->setMinimumSize(kClientWidth, kClientHeight);
        m_pnlMain->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_menFile->menuAction()->setEnabled(false);
        showMaximized();
        if (!isMaximized() && screen())
            setGeometry(screen()->availableGeometry());
    } else {
        showNormal();
        m_pnlMain->setFixedSize(kClientWidth, kClientHeight);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
        m_menFile->menuAction()->setEnabled(true);
    }
    fitBottomBar();
    m_previewPanel->toggleFullWindow();
    m_imgView->drawResource(m_previewPanel->isEnlarged() ? QStringLiteral("Min_Up")
                                                         : QStringLiteral("Max_Up"));
}

void MainWindow::fitBottomBar()
{
    if (!m_panel3)
        return;
    m_panel3->setGeometry(0, m_pnlMain->height() - kBottomBarHeight, m_pnlMain->width(), kBottomBarHeight);
    placeLowerBar();
    if (m_previewPanel)
        m_previewPanel->fitFullWindow();
}

// ---- help -----------------------------------------------------------------

void MainWindow::PopupAtCursor(QWidget *control, const QPoint &pos)
{
    PopupAtTopic(control, pos, control->property("Tag").toInt());
}

void MainWindow::PopupAtTopic(QWidget *control, const QPoint &pos, int topic)
{
    m_whatsThisTopic = topic;
    m_whatsThisAt = control->mapToGlobal(pos);
    m_whatsThisWindow = control->window();
    m_popWhatsThis->popup(m_whatsThisAt);
}

void MainWindow::PopupBrickHelp(QWidget *brick, const QPoint &pos)
{
    PopupAtTopic(brick, pos, BrickTopic(brick->property("Tag").toInt()));
}

void MainWindow::popMenWhatsThisClick()
{
    if (m_whatsThisTopic == StylesHelpTopic)
        ShowHelpTopic(m_whatsThisTopic);
    else
        ShowHelpPopup(m_whatsThisTopic, m_whatsThisAt);
}

void MainWindow::ShowHelpTopic(int topic)
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(this);
    m_helpWindow->showTopic(topic);
}

void MainWindow::ShowHelpContents()
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(this);
    m_helpWindow->showContents();
}

void MainWindow::ShowHelpPopup(int topic, const QPoint &globalPos)
{
    // Where the right click was, inside the window it was made in.
    const QWidget *over = m_whatsThisWindow ? m_whatsThisWindow.data() : this;
    auto *popup = new TopicPopup(topic, this);
    popup->showAt(globalPos, over->frameGeometry());
}

QList<StyleNameChange> MainWindow::ShowStyleWizard()
{
    TfrmStyleWiz wizard(m_styles.Styles, this);
    // The help opens over the wizard, where it can be read while the
    // wizard waits.
    connect(&wizard, &TfrmStyleWiz::helpRequested, &wizard, [&wizard](int topic) {
        auto *help = wizard.findChild<HelpWindow *>();
        if (!help)
            help = new HelpWindow(&wizard);
        help->showTopic(topic);
    });
    wizard.run();
    return wizard.saved() ? wizard.nameChanges() : QList<StyleNameChange>();
}

void MainWindow::showF1Help()
{
    for (QWidget *control = QApplication::focusWidget(); control; control = control->parentWidget()) {
        const int number = control->property("HelpContext").toInt();
        if (number > 0) {
            ShowHelpTopic(number);
            return;
        }
    }
    ShowHelpContents();
}

void MainWindow::menHelpAboutClick()
{
    AboutWindow about(this);
    QCoreApplication::processEvents();
    about.exec();
}

// ---- the page's questions -------------------------------------------------

void MainWindow::showCaption(const QString &caption)
{
    // Where the title shows that the page has changes.
    setWindowTitle(caption + QStringLiteral("[*]"));
    setWindowModified(m_document.isModified());
}

bool MainWindow::SaveDocument()
{
    return m_fileCommands->SaveDocument();
}

PromptAnswer MainWindow::AskForSave()
{
    return m_fileCommands->AskForSave();
}

bool MainWindow::FileSaveAs()
{
    return m_fileCommands->FileSaveAs();
}

// ---- events ---------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Cancel, or a save that failed, keeps the window and the page.
    if (!m_fileCommands->FormClose()) {
        event->ignore();
        return;
    }
    PreviewPanel::DeletePreviewFile();
    if (m_helpWindow)
        m_helpWindow->close();
    m_recovery->discard();  // the user has said what becomes of the changes
    event->accept();
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::ApplicationPaletteChange)
        PaletteUpkeep();
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pnlMain && event->type() == QEvent::Resize)
        fitBottomBar();
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && mouse->button() == Qt::RightButton
            && control->property("WhatsThisOnRightClick").toBool()) {
            const QPoint pos = mouse->position().toPoint();
            // The flashing page's tag is a state of the send screen.
            if (m_sendPanel && control == m_sendPanel->imgUpload())
                PopupAtTopic(control, pos, 40);
            else
                PopupAtCursor(control, pos);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace velmora
