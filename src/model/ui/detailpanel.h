#pragma once
// One detail panel of the build stage (281 x 273 at (338, 14) of the build
// panel): the title picture of its block kind over a column of labels and
// controls, most with the alignment and new-line buttons at the foot. Each
// kind has a small subclass that builds its controls, fills them from a
// block's record and turns the user's changes into edits of the page.
//
// Filling the controls is not an edit: they are set with their signals
// blocked. When the page changed under an open panel, only the controls that
// show something else are set, so that a control being typed in keeps its
// cursor. An edit goes to the page
// document as a whole new record of the selected block; while a page is
// being opened, what the user types is not taken.

#include "model/pagedocument.h"
#include "model/ui/checkedfield.h"

#include <functional>
#include <QFrame>
#include <QLineEdit>
#include <QPoint>

class QLabel;
class QPlainTextEdit;
class QComboBox;
class QVBoxLayout;

namespace velmora {

class AlignmentButtons;
class CheckedField;

class DetailPanel : public QFrame
{
    Q_OBJECT

public:
    // The panel of `kind` (-1 for the blank one) named `name`, whose
    // What's-This topic is `topic`, placed in `buildPanel`.
    DetailPanel(PageDocument &document, int kind, const char *name, int topic, QWidget *buildPanel);

    // Opening the panel sets every control (as a fresh edit control shows
    // it, cursor at the end); following a change sets only what differs.
    enum class Fill { Everything, Changes };

    int kind() const { return m_kind; }
    // The control that takes the keyboard focus when the panel is shown.
    virtual QWidget *firstControl() const { return nullptr; }

    // The buttons go up, as the panel is shown for another block (the
    // heading's new-line button keeps its state).
    void releaseButtons();
    // Shows `chunk`'s record in the controls.
    virtual void fill(const TWebChunk &chunk, Fill how);
    // The panel was opened on `chunk`: filled, then any value it cannot
    // show is settled as if the user had chosen.
    virtual void showDetails(const TWebChunk &chunk) { fill(chunk, Fill::Everything); }

signals:
    // A right click on `control` asked for its What's-This menu.
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);
    // Escape: the keyboard goes back to the page column.
    void leaveRequested();

protected:
    // The height of a one-line edit.
    static constexpr int EditHeight = 20;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Building, top to bottom.
    QLabel *addTitle(const char *name, const QString &art);
    // A label; the edit, checked edit or combo box added next is named
    // after it.
    QLabel *addLabel(const char *name, int textId, int topic);
    QLineEdit *addEdit(const char *name, int helpNumber);
    // A one-line edit whose value the block takes only while it passes
    // `check`, with the hint `hintTextId` (explained by `hintTipId`) beside
    // it otherwise; the edit is the field's edit().
    CheckedField *addCheckedEdit(const char *name, int helpNumber, bool (*check)(const QString &),
                                 int hintTextId, int hintTipId);
    QComboBox *addCombo(const char *name, const QStringList &items, int helpNumber);
    // A line of three labels with the texts from `firstTextId` on, showing
    // how the parts of a link sit in the page; the middle one looks like a
    // link.
    void addExample(const char *const names[3], int firstTextId, int topic);
    // The alignment and new-line buttons, named after `prefix`; with
    // `newLineFollowsBlock` false the new-line button is neither released
    // nor filled (its field is neither saved nor generated).
    AlignmentButtons *addButtons(const char *prefix, bool newLineFollowsBlock = true);
    QVBoxLayout *body() const { return m_body; }
    void watchRightClick(QWidget *control, int topic);

    // Filling a control with its signals blocked.
    static void showText(QLineEdit *edit, const QString &text, Fill how);
    static void showText(QPlainTextEdit *edit, const QString &text, Fill how);
    // Selects the item equal to `text` without regard to case; false (and
    // the first item selected) when there is none.
    static bool showItem(QComboBox *combo, const QString &text);

    // Changes the selected block's record with `change` and hands it to the
    // page's history as an edit of `field`, typed into the field (one step
    // per visit) or a click (a step each); nothing while a page is being
    // opened or when the selected block is of another kind.
    void editDetails(const QString &field, const std::function<void(TWebChunk::Details &)> &change,
                     bool typed = true);
    template <class Record, class Change> void edit(const QString &field, Change change)
    {
        editDetails(field, [&](TWebChunk::Details &details) { change(std::get<Record>(details)); });
    }
    // Every change of `control`'s text is an edit of the text field
    // `member` of the record, called `field`.
    template <class Record> void storeText(QLineEdit *control, const QString &field, QString Record::*member)
    {
        connect(control, &QLineEdit::textChanged, this, [this, field, member](const QString &text) {
            edit<Record>(field, [&](Record &record) { record.*member = text; });
        });
    }

    // The good values typed into `field` are edits of the text field
    // `member` of the record, called `name`.
    template <class Record>
    void storeCheckedText(CheckedField *field, const QString &name, QString Record::*member);

    PageDocument &m_document;

private:
    QLineEdit *makeEdit(const char *name, int helpNumber, QWidget *parent);
    // A field added right after a label is named after it.
    void nameAfterLastLabel(QWidget *control);
    void alignmentClicked(int align);
    void newLineClicked(bool down);

    int m_kind;
    QVBoxLayout *m_body = nullptr;
    QLabel *m_lastLabel = nullptr;  // until a field takes it as its name
    AlignmentButtons *m_buttons = nullptr;
    bool m_newLineFollowsBlock = true;
};

template <class Record>
void DetailPanel::storeCheckedText(CheckedField *field, const QString &name, QString Record::*member)
{
    connect(field, &CheckedField::goodValueTyped, this, [this, name, member](const QString &text) {
        edit<Record>(name, [&](Record &record) { record.*member = text; });
    });
}

}  // namespace velmora
