#pragma once
// The right half of the build stage: one detail panel per block kind, all
// 281 x 273 at (338, 20) of the build panel, and the blank panel shown when
// no block is selected. Every edit goes straight into the selected block's
// record and marks the page changed; filling the controls (Populating) does
// not count as an edit.

#include <QHash>
#include <QObject>
#include <QPoint>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace velmora {

class PageState;

class BlockDetails : public QObject
{
    Q_OBJECT

public:
    // Builds the seven panels as children of `buildPanel` (pnlBuild).
    BlockDetails(PageState &page, QWidget *buildPanel);

    // Hides all panels, releases the buttons of `kind`'s panel and shows it
    // (pnlBlank for any value outside 0..5).
    void ShowPanel(int kind);
    // Shows the current block's panel filled from its record (nothing when
    // there is no current block). Used by SelectChunk.
    void ShowDetails();
    void ShowParaDetails();
    void ShowLinkDetails();
    void ShowImageDetails();
    void ShowHeadingDetails();
    void ShowEmailDetails();
    void ShowLineDetails();

    // The panel's first control, which takes the focus when it is shown.
    QWidget *firstControl(int kind) const;
    // While set, showing a panel leaves the keyboard focus where it is (the
    // page column keeps it when the selection moves by keyboard).
    bool holdFocus = false;

    void spdImgFileClick();

signals:
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);
    // Escape in a panel: the keyboard goes back to the page column.
    void leaveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Change handlers: the control's text into the record.
    void txtParagraphChange();
    void txtLinkPreChange();
    void txtLinkURLChange();
    void txtLinkLinkChange();
    void txtLinkPostChange();
    void txtImgFileNameChange();
    void txtImgHeightChange();
    void txtImgWidthChange();
    void txtImgDescChange();
    void txtImgLinkChange();
    void txtHeadingChange();
    void cmbHeadSizeChange();
    void txtEmailChange();
    void txtEmailPreChange();
    void txtEmailLinkChange();
    void txtEmailPostChange();
    void txtLineWidthChange();
    void cmbLineThickChange();

    using AlignGroup = std::array<QToolButton *, 3>;

    // Applies `write` to the current block's record of type Record, then
    // marks the page changed; nothing while Populating or for another kind.
    template <class Record, class Write>
    void edit(Write write);
    // An alignment button was clicked: the others of its group go up.
    template <class Record>
    void alignClick(const AlignGroup &group, int value);
    template <class Record>
    void newLineClick(QToolButton *button);

    void buildParaPanel();
    void buildLinkPanel();
    void buildImagePanel();
    void buildHeadingPanel();
    void buildEmailPanel();
    void buildLinePanel();
    QFrame *newPanel(const char *name, int topic);
    QLabel *newTitle(QFrame *panel, const char *name, const QString &art, int kind);
    QLabel *newLabel(QFrame *panel, const char *name, int textId, int topic);
    QLineEdit *newEdit(QFrame *panel, const char *name, int helpNumber);
    AlignGroup newAlignGroup(QFrame *panel, const char *prefix);
    QToolButton *newReturnButton(QFrame *panel, const char *name);
    QWidget *buttonRow(QFrame *panel, const AlignGroup &group, QToolButton *newLine);
    void watchRightClick(QWidget *control, int topic);
    void pressAlign(const AlignGroup &group, int align);
    void focusFirst(int kind);

    PageState &m_page;
    QWidget *m_buildPanel;
    std::array<QFrame *, 6> m_panels{};
    QHash<QFrame *, QVBoxLayout *> m_bodies;  // where each panel's controls go

public:
    // Controls under the names the rest of the program (and the tests) use.
    QFrame *pnlBlank = nullptr;
    QFrame *pnlPara = nullptr;
    QFrame *pnlLink = nullptr;
    QFrame *pnlImage = nullptr;
    QFrame *pnlHeading = nullptr;
    QFrame *pnlEmail = nullptr;
    QFrame *pnlLine = nullptr;

    QPlainTextEdit *txtParagraph = nullptr;
    AlignGroup paraAlign{};
    QToolButton *spdParaReturn = nullptr;

    QLineEdit *txtLinkURL = nullptr;
    QLineEdit *txtLinkPre = nullptr;
    QLineEdit *txtLinkLink = nullptr;
    QLineEdit *txtLinkPost = nullptr;
    AlignGroup linkAlign{};
    QToolButton *spdLinkReturn = nullptr;

    QLineEdit *txtImgFileName = nullptr;
    QToolButton *spdImgFile = nullptr;
    QLineEdit *txtImgHeight = nullptr;
    QLineEdit *txtImgWidth = nullptr;
    QLineEdit *txtImgDesc = nullptr;
    QLineEdit *txtImgLink = nullptr;
    AlignGroup imageAlign{};
    QToolButton *spdImageReturn = nullptr;

    QLineEdit *txtHeading = nullptr;
    QComboBox *cmbHeadSize = nullptr;
    AlignGroup headAlign{};
    QToolButton *spdHeadReturn = nullptr;

    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtEmailPre = nullptr;
    QLineEdit *txtEmailLink = nullptr;
    QLineEdit *txtEmailPost = nullptr;
    AlignGroup emailAlign{};
    QToolButton *spdEmailReturn = nullptr;

    QLineEdit *txtLineWidth = nullptr;
    QComboBox *cmbLineThick = nullptr;
};

}  // namespace velmora
