#pragma once
// The parts the program's wizards share: the bar of buttons under the page
// stack (Help on the left; Back, Next or Finish, and Cancel on the right),
// and a list whose entries are put in order or deleted with the three
// buttons beside it.

class QBoxLayout;
class QDialog;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace velmora {

struct WizardButtons {
    QPushButton *help = nullptr;
    QPushButton *back = nullptr;
    QPushButton *next = nullptr;
    QPushButton *finish = nullptr;  // where Next stands; one of them shows at a time
    QPushButton *cancel = nullptr;
};

// The bar along the foot of `wizard`, under a line at `pagesHeight`. Return
// presses the button that goes on (Next or Finish), no other.
WizardButtons AddWizardButtons(QDialog &wizard, int pagesHeight);

struct OrderedList {
    QListWidget *list = nullptr;
    QToolButton *up = nullptr;
    QPushButton *remove = nullptr;
    QToolButton *down = nullptr;
};

// A single-selection list named `listName` on `page`, the Up, Delete and
// Down buttons in a column beside it, added to `layout` as one row that
// takes the spare height.
OrderedList AddOrderedList(QWidget *page, QBoxLayout *layout, const char *listName);

}  // namespace velmora
