#pragma once
// The main window (`frmMain`): the toolbar naming the four stages with the
// walking mascot, the four stage panels of which one shows at a time, the
// bottom bar with the preview-size, logo and exit pictures, and the menus.
// It owns the page for the whole run and performs every stage change.

#include "base/ui/prompt.h"
#include "model/pagedocument.h"
#include "publish/serverrecords.h"
#include "styles/stylecatalog.h"

#include <array>
#include <memory>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;
class QShortcut;
class QTimer;

namespace velmora {

class BuildPanel;
class ChoosePanel;
struct ControlTable;
class FieldUndoKeys;
class FileCommands;
class WindowFileHost;
class HelpWindow;
class ImageBox;
class PreviewPanel;
class ProEditorLink;
class RecoveryKeeper;
class SendPanel;
class StylePicker;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs once, right after the window is first shown: opens the document
    // named on the command line, if any, in the build stage.
    void FormShow();
    // Starts the page engine once the shown window has been left alone for
    // a moment, so that the first preview does not wait for it.
    void prepareEngineWhenIdle();
    void setStartDocument(const QString &path) { m_startDocument = path; }

    // The guarded stage change (0 choose, 1 build, 2 preview, 3 send, 4 sent).
    void ShowRedPill(int stage);
    // The panel switch of a stage change; called only by ShowRedPill.
    void ChangeState(int stage);
    // Freezes drawing of `window`, or with null releases the frozen window
    // and runs the palette upkeep. One window at a time.
    void LockWindow(QWidget *window);
    // Repaints with the toolbar's colours on screens of 256 colours or fewer.
    void PaletteUpkeep();

    // The mascot walks from its stage to `target` along the toolbar.
    void WalkTheDog(int target);
    void MoveDogUp(int from, int to);
    void MoveDogDown(int from, int to);

    // The What's-This menu for `control` at `pos` (control coordinates),
    // with the control's topic; PopupBrickHelp takes a palette brick's topic.
    void PopupAtCursor(QWidget *control, const QPoint &pos);
    void PopupAtTopic(QWidget *control, const QPoint &pos, int topic);
    void PopupBrickHelp(QWidget *brick, const QPoint &pos);
    // The help window at a topic, or at the contents.
    void ShowHelpTopic(int topic);
    void ShowHelpContents();
    // A help topic as a small pop-up at `globalPos`, inside the window
    // the What's-This menu was opened over.
    void ShowHelpPopup(int topic, const QPoint &globalPos);
    // The style wizard, run by "Edit Styles" (the style list is read again
    // afterwards); what became of the styles' names when it saved them.
    QList<StyleNameChange> ShowStyleWizard();

    // Shows `caption` in the title bar, marked while the page has changes
    // that are not saved.
    void showCaption(const QString &caption);

    // Questions about the page that the document commands answer.
    bool SaveDocument();
    PromptAnswer AskForSave();
    bool FileSaveAs();
    // New, Open, Save, Save As, Make Template and the page list's opening.
    FileCommands *fileCommands() const { return m_fileCommands.get(); }

    int CurrentStage() const { return m_currentStage; }
    bool StageChanging() const { return m_stageChanging; }
    int MascotStage() const { return m_mascotStage; }
    bool PaletteMode() const { return m_paletteMode; }
    bool ProEditorRunning() const { return m_proEditorRunning; }
    // The window's own texts, pictures and topics (the panels have theirs).
    static const ControlTable &controlTable();

    int WhatsThisTopic() const { return m_whatsThisTopic; }
    bool OpeningFromList() const { return m_openingFromList; }

    PageDocument &document() { return m_document; }
    // The servers to upload to and the providers' presets, loaded at
    // start-up. The server wizard replaces the list's content when the
    // user saves; the send panel's box is then filled again.
    ServerList &serverList() { return m_serverList; }
    const ISPList &ispList() const { return m_ispList; }
    RecoveryKeeper &recovery() { return *m_recovery; }
    // The stages' panels, each made when it is first asked for: the choose
    // and build stages' at start (the build canvas follows the page), the
    // others as their stage is first entered.
    ChoosePanel *choosePanel();
    BuildPanel *buildPanel();
    PreviewPanel *previewPanel();
    SendPanel *sendPanel();
    // The style list, made with the preview panel that shows it.
    StylePicker *stylePicker();
    // The styles of the style file, read when the style list is made.
    const StyleCatalog &styles() const { return m_styles; }
    QMenu *whatsThisMenu() const { return m_popWhatsThis; }
    HelpWindow *helpWindow() const { return m_helpWindow; }

signals:
    // A new segment of the mascot's walk starts at `left` (picWindy's left).
    void mascotSegmentStarted(int left, bool facingRight);
    // One frame of the walk was drawn with the mascot at `left`.
    void mascotFrameDrawn(int left, bool facingRight);
    // The stage switch has finished (ChangeState ran for `stage`).
    void stageChanged(int stage);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildWindow();
    void buildMenus();
    void buildTimers();
    // Installs the What's-This right click on the controls under `root`
    // that ask for it.
    void watchRightClicks(QWidget &root);
    // A new stage panel takes its place, hidden.
    void placeStagePanel(QWidget *panel);
    // Hides those of `panels` that have been made.
    static void hideStagePanels(std::initializer_list<QWidget *> panels);
    void placeLowerBar();
    // Puts the window in the middle of the screen's free area.
    void centreOnScreen();

    // Opens a document for FormShow (the document commands fill this in).
    void openDocument(const QString &path);
    // Looks for the professional editor's window once, at start: when it is
    // open, the program works with the editor for the whole run
    // (ProEditorRunning) and the editor's picture folders are made.
    void QuomarRunning();
    // Hands the page to the professional editor; false when the editor did
    // not answer.
    bool handOffToProEditor();

    void drawToolbar();
    void drawToolbarWithMascot(int left, bool facingRight);
    void walkSegment(int from, bool up);

    void picToolBarMouseUp(Qt::MouseButton button, const QPoint &pos);
    // The Go menu's items, its keys and the stages' keyboard buttons.
    void goToStage(int stage);
    // File > Send to the Web: to the send stage, then the upload as a click
    // on the flashing page starts it.
    void sendToWeb();
    void SoundsClick();
    void imgExitMouseDown(Qt::MouseButton button, const QPoint &pos);
    void imgExitMouseUp(Qt::MouseButton button, const QPoint &pos);
    void imgViewMouseDown(Qt::MouseButton button, const QPoint &pos);
    void imgViewMouseUp(Qt::MouseButton button, const QPoint &pos);
    void imgViewClick();
    // The bottom bar along the main panel's foot, its pictures centred.
    void fitBottomBar();
    bool previewSizeActive() const;
    // Edit > Preferences.
    void showPreferences();
    void popMenWhatsThisClick();
    // The Edit menu's Undo and Redo follow the page's history and the stage.
    void updateEditMenu();
    void showF1Help();
    void menHelpAboutClick();

    PageDocument m_document;
    StyleCatalog m_styles;
    ServerList m_serverList;
    ISPList m_ispList;
    // After the page: it keeps the page's changes as the window goes.
    std::unique_ptr<RecoveryKeeper> m_recovery;
    QString m_startDocument;
    bool m_formShown = false;

    int m_currentStage = 0;
    int m_mascotStage = 0;
    bool m_stageChanging = false;
    bool m_openingFromList = false;
    bool m_paletteMode = false;
    bool m_paletteBusy = false;
    bool m_proEditorRunning = false;
    std::unique_ptr<ProEditorLink> m_proEditor;
    int m_whatsThisTopic = 1;
    // Where the What's-This menu was opened, and over which window.
    QPoint m_whatsThisAt;
    QPointer<QWidget> m_whatsThisWindow;
    QPointer<QWidget> m_lockedWindow;
    QRect m_normalGeometry;
    // Where the keyboard was before the preview filled the screen.
    QPointer<QWidget> m_focusBeforeFullWindow;
    QShortcut *m_leaveFullWindow = nullptr;

    QWidget *m_pnlMain = nullptr;
    QWidget *m_pnlTopDog = nullptr;
    ImageBox *m_picToolbar = nullptr;
    ImageBox *m_picRedPill = nullptr;
    std::array<ImageBox *, 4> m_stageButtons{};
    QWidget *m_picWindy = nullptr;
    QWidget *m_panel3 = nullptr;
    QWidget *m_pnlLower = nullptr;
    ImageBox *m_imgView = nullptr;
    ImageBox *m_imgLogo = nullptr;
    ImageBox *m_imgExit = nullptr;

    ChoosePanel *m_choosePanel = nullptr;
    BuildPanel *m_buildPanel = nullptr;
    PreviewPanel *m_previewPanel = nullptr;
    StylePicker *m_stylePicker = nullptr;
    SendPanel *m_sendPanel = nullptr;

    QAction *m_externalPreview = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_sounds = nullptr;
    QMenu *m_menFile = nullptr;
    QMenu *m_popWhatsThis = nullptr;
    QMenu *m_popFiles = nullptr;
    std::unique_ptr<WindowFileHost> m_fileHost;
    std::unique_ptr<FileCommands> m_fileCommands;
    // Goes before the page and the fields it watches.
    std::unique_ptr<FieldUndoKeys> m_fieldUndoKeys;
    HelpWindow *m_helpWindow = nullptr;

    QTimer *m_timTopDog = nullptr;
    QTimer *m_timFlashPage = nullptr;
};

}  // namespace velmora
