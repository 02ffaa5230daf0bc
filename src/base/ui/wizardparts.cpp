/*
 * Builds the wizards' shared widgets with free functions that return the new widgets in a struct
 * and connect nothing; the caller wires up the clicks. The buttons are placed by fixed geometry on
 * the dialog, while the ordered list goes into the caller's box layout.
 */
#include "base/ui/wizardparts.h"

#include "base/stringtable.h"
#include "base/textids.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace velmora {

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int TextMoveUp = 11422;
constexpr int TextMoveDown = 11423;

QPushButton *button(int textId, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(LoadStr(textId), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

WizardButtons AddWizardButtons(QDialog &wizard, int pagesHeight)
{
    // The width is read when the function is called, so the wizard needs its final width first.
    // For a 500-wide wizard, Help sits at x 8, Back at 253, Next and Finish both at 333, and
    // Cancel at 417, each 75 wide, ending 8 short of the edge.
    const int width = wizard.width();
    auto *line = new QFrame(&wizard);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, pagesHeight, width - 16, 2);

    const int top = pagesHeight + 9;
    WizardButtons buttons;
    buttons.help = button(text::Help, "butHelp", &wizard);
    buttons.help->setGeometry(8, top, ButtonWidth, ButtonHeight);
    buttons.back = button(text::Back, "BackButt", &wizard);
    buttons.back->setGeometry(width - 247, top, ButtonWidth, ButtonHeight);
    buttons.next = button(text::Next, "NextButt", &wizard);
    buttons.next->setGeometry(width - 167, top, ButtonWidth, ButtonHeight);
    // Finish is made on top of Next and both stay visible, so the caller has to hide one of them.
    buttons.finish = button(text::Finish, "FinishButt", &wizard);
    buttons.finish->setGeometry(width - 167, top, ButtonWidth, ButtonHeight);
    buttons.cancel = button(text::Cancel, "CancelButt", &wizard);
    buttons.cancel->setGeometry(width - 83, top, ButtonWidth, ButtonHeight);
    // Help, Back and Cancel drop auto-default, so Return never presses them while they have focus;
    // Next and Finish keep it.
    for (QPushButton *each : {buttons.help, buttons.back, buttons.cancel})
        each->setAutoDefault(false);
    return buttons;
}

OrderedList AddOrderedList(QWidget *page, QBoxLayout *layout, const char *listName)
{
    OrderedList parts;
    auto *row = new QHBoxLayout;
    parts.list = new QListWidget(page);
    parts.list->setObjectName(QString::fromLatin1(listName));
    parts.list->setSelectionMode(QAbstractItemView::SingleSelection);
    row->addWidget(parts.list, 1);

    parts.up = new QToolButton(page);
    parts.up->setObjectName(QStringLiteral("spbUp"));
    parts.up->setArrowType(Qt::UpArrow);
    parts.up->setAccessibleName(LoadStr(TextMoveUp));
    parts.remove = button(text::Delete, "butDelete", page);
    // Delete does not take Return while it has focus.
    parts.remove->setAutoDefault(false);
    parts.down = new QToolButton(page);
    parts.down->setObjectName(QStringLiteral("spbDown"));
    parts.down->setArrowType(Qt::DownArrow);
    parts.down->setAccessibleName(LoadStr(TextMoveDown));
    // The three buttons stand in one column, equally wide.
    for (QWidget *each : std::initializer_list<QWidget *>{parts.up, parts.remove, parts.down})
        each->setFixedSize(ButtonWidth, ButtonHeight);
    auto *buttons = new QVBoxLayout;
    // The stretches above and below centre the button column beside the list.
    buttons->addStretch(1);
    buttons->addWidget(parts.up);
    buttons->addWidget(parts.remove);
    buttons->addWidget(parts.down);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    return parts;
}

}  // namespace velmora
