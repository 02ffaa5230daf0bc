#pragma once
// The style wizard (`TfrmStyleWiz`): the user adds a style, changes one,
// deletes styles and puts them in order. Three pages without tabs: the start
// page with the choice of what to do, the details page with a small live
// preview of the style, and the list page.
//
// The wizard works on its own copy of the style list and changes the styles
// in use only through the style file, which Finish writes when the list
// was changed (Cancel leaves it as it was); the preview stage reads the
// file again afterwards, however the wizard was closed.

#include "base/ui/dialogrunner.h"
#include "base/ui/prompt.h"
#include "base/ui/wizardwindow.h"
#include "styles/stylechunk.h"
#include "styles/stylerenames.h"

#include <map>
#include <memory>
#include <QList>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace velmora {

class PageView;

class TfrmStyleWiz : public WizardWindow, public DialogRunner<TfrmStyleWiz>
{
    Q_OBJECT

public:
    // The help topic of the Help button.
    static constexpr int HelpTopic = 31;
    // The size of the preview on the details page.
    static constexpr int PreviewWidth = 125;
    static constexpr int PreviewHeight = 225;

    // Works on a copy of `styles`.
    explicit TfrmStyleWiz(const QList<TStyleChunk> &styles, QWidget *parent = nullptr);
    ~TfrmStyleWiz() override;

    // run() shows the window modally, or hands it to the runner a test
    // installed (DialogRunner); with neither, the wizard is passed by as if cancelled.

    // The working list, in its order.
    QList<TStyleChunk> wizardStyles() const;
    // The style the details page shows.
    const TStyleChunk &currentStyle() const { return *CurrentStyle; }
    Mode styleWizMode() const { return mode(); }
    bool stylesChanged() const { return StylesChanged; }
    // The style file was written with the working list.
    bool saved() const { return m_saved; }
    // What became of each style of the list the wizard opened with, and the
    // styles it added, in the order of the working list (deleted ones last).
    QList<StyleNameChange> nameChanges() const;

    // The page shown: 0 start, 1 details, 2 list.
    int currentPage() const;
    // The preview, or null before the details page was first shown.
    PageView *ctlHTML() const { return m_ctlHTML; }
    // The text the preview was last built from.
    QString previewHTML() const { return m_memHTML; }

private:
    // A colour panel of the details page and the style's colour it shows.
    struct ColourPanel {
        const char *name;
        const char *labelName;
        int labelText;
        quint32 TStyleChunk::*field;
        QPushButton *panel = nullptr;
        QLabel *label = nullptr;
    };

    void FormCreate();
    void buildStartPage();
    void buildDetailsPage();
    void buildListPage();

    void nextClicked() override;
    void backClicked() override;
    void finishClicked() override;

    void ShowStyles();
    void lstStylesClick();
    void ShowMyDetails();
    void ClearStyle();
    void showPage(QWidget *page);
    // CurrentStyle becomes a new record, owned by the wizard until Finish
    // adds it to the list.
    void startNewStyle();

    void txtStyleNameChange(const QString &text);
    void txtImgFilenameChange(const QString &text);
    void spdImgFileClick();
    void butClearClick();
    void colourPanelClick(ColourPanel &colour);
    void paintPanel(QPushButton *panel, quint32 colour);

    void moveListEntry(int step) override;
    void deleteListEntry() override;
    void RemoveStyle(int row);

    void UpdateHTML();
    QString CreateHTML() const;
    void SaveFromHTML(const QString &path);

    // The working list. Its records keep their place in memory when the
    // list is reordered, so CurrentStyle stays on its style.
    std::vector<std::unique_ptr<TStyleChunk>> WizardStyles;
    // A style being added: not in the list until Finish.
    std::unique_ptr<TStyleChunk> m_newStyle;
    TStyleChunk *CurrentStyle = nullptr;
    // The name each style of the list had when the wizard opened, and the
    // names of those it deleted.
    std::map<const TStyleChunk *, QString> m_openedAs;
    QStringList m_deleted;
    bool m_saved = false;
    bool StylesChanged = false;
    // The program is filling the detail controls: their handlers stand still.
    bool ShowingDetails = false;
    QString m_memHTML;

    QWidget *tab1;
    QWidget *tab2;
    QWidget *tab3;

    QWidget *m_previewPlace;
    PageView *m_ctlHTML = nullptr;
    QLineEdit *txtStyleName;
    QLineEdit *txtImgFilename;
    QToolButton *spdImgFile;
    QPushButton *butClear;
    QList<ColourPanel> m_colours;

    QListWidget *lstStyles;
    QLabel *lblModify;
    QLabel *lblDelete;
};

}  // namespace velmora
