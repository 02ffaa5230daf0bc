#pragma once
// The frame the program's wizards share (`WizardWindow`): a fixed-size grey
// window, centred on the screen, with a stack of pages over a bar of
// buttons (Help on the left; Back, Next or Finish, and Cancel on the right)
// and F1 for help. A wizard derives from it, builds its pages with
// addPage(), and says what Back, Next and Finish do; Cancel closes it with
// nothing kept. Its start page offers the three things a wizard does (add,
// change, delete) and its list page a list put in order or thinned out
// with three buttons beside it.

#include <array>
#include <QDialog>

class QBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace velmora {

class WizardWindow : public QDialog
{
    Q_OBJECT

public:
    // What the user chose on the start page to do.
    enum class Mode { Add, Modify, Delete };

    // The page stack.
    QStackedWidget *pageControl() const { return PageControl1; }

signals:
    // The Help button or F1: the program shows this help topic.
    void helpRequested(int topic);

protected:
    // A window named `name` with the title `titleText`, `size` large, whose
    // pages are `pagesHeight` high; Help asks for `helpTopic`.
    WizardWindow(const char *name, int titleText, QSize size, int pagesHeight, int helpTopic,
                 QWidget *parent);

    // A new empty page named `name` at the end of the stack.
    QWidget *addPage(const char *name);
    // The bar of buttons under the pages, made after them so that Tab
    // reaches it last. Return presses the button that goes on (Next or
    // Finish), no other.
    void addButtonBar();
    // Next and Finish stand in one place: one of them shows at a time.
    void showNext();
    void showFinish();
    // The place in the stack of the page shown.
    int currentPageIndex() const;

    // What the buttons do; Cancel closes the window.
    virtual void nextClicked() = 0;
    virtual void backClicked() = 0;
    virtual void finishClicked() = 0;
    virtual void cancelClicked() { reject(); }

    // The start page's choice of what to do, one radio button for each mode
    // (named `names`, with the texts `texts`), added to `layout`; Add is
    // chosen.
    void addModeChoice(QWidget *parent, QBoxLayout *layout, const std::array<const char *, 3> &names,
                       const std::array<int, 3> &texts);
    Mode mode() const { return m_mode; }
    // The chosen mode's radio button takes the keyboard.
    void focusModeChoice();

    // A single-selection list named `listName` on `page`, the Up, Delete and
    // Down buttons in a column beside it, added to `layout` as one row that
    // takes the spare height. Up and Down call moveListEntry(), Delete
    // deleteListEntry().
    QListWidget *addOrderedList(QWidget *page, QBoxLayout *layout, const char *listName);
    // Moves the selected entry one row up (`step` -1) or down (+1).
    virtual void moveListEntry(int step) = 0;
    virtual void deleteListEntry() = 0;

    // A label of the string table's text `textId` that wraps its words.
    static QLabel *wrappedLabel(int textId, QWidget *parent, const char *name);
    // A push button of the string table's text `textId`.
    static QPushButton *namedButton(int textId, const char *name, QWidget *parent);
    // The start page's heading: `label`'s text larger and bold.
    static void makeHeading(QLabel *label);

    QStackedWidget *PageControl1 = nullptr;
    QPushButton *butHelp = nullptr;
    QPushButton *BackButt = nullptr;
    QPushButton *NextButt = nullptr;
    QPushButton *FinishButt = nullptr;
    QPushButton *CancelButt = nullptr;
    std::array<QRadioButton *, 3> m_modeButtons{};
    QToolButton *spbUp = nullptr;
    QPushButton *butDelete = nullptr;
    QToolButton *spbDown = nullptr;

private:
    const int m_pagesHeight;
    const int m_helpTopic;
    Mode m_mode = Mode::Add;
};

}  // namespace velmora
