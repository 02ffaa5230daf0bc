/*
 * Implements the shared wizard frame. The constructor sets up the fixed grey window, the page
 * stack and the F1 key. Derived wizards then add pages with addPage and the button bar with
 * addButtonBar, and put the mode choice and the ordered list on their pages. Every button click is
 * forwarded to a virtual handler the derived wizard supplies. Help and F1 both emit helpRequested
 * with the topic given at construction, m_mode follows the radio button last clicked, and
 * m_pagesHeight sets where the bar starts.
 */
#include "base/ui/wizardwindow.h"

#include "base/stringtable.h"
#include "base/textids.h"
#include "base/ui/controltable.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

namespace velmora {

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int TextMoveUp = 11422;
constexpr int TextMoveDown = 11423;

}  // namespace

// The flags give only a title, a system menu and a close button, so there is no minimise or
// maximise button.
WizardWindow::WizardWindow(const char *name, int titleText, QSize size, int pagesHeight, int helpTopic,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_pagesHeight(pagesHeight)
    , m_helpTopic(helpTopic)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(LoadStr(titleText));
    setFixedSize(size);
    QFont font(InterfaceFontName());
    font.setPixelSize(11);
    setFont(font);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The stack fills the full width from the top down to pagesHeight, where addButtonBar draws
    // its line.
    PageControl1->setGeometry(0, 0, size.width(), pagesHeight);

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { emit helpRequested(m_helpTopic); });
    // Centring uses the window's final fixed size; with no primary screen, the window stays where
    // Qt puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QWidget *WizardWindow::addPage(const char *name)
{
    // The page is made without a parent and the stack takes ownership. Pages keep the order they
    // were added in, and the first one added is shown first.
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    PageControl1->addWidget(page);
    return page;
}

void WizardWindow::addButtonBar()
{
    // showNext and showFinish both need this to have run, since they use the buttons it makes.
    // Until one of them runs, Next and Finish both show in the same spot.
    const int width = this->width();
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, m_pagesHeight, width - 16, 2);

    const int top = m_pagesHeight + 9;
    butHelp = namedButton(text::Help, "butHelp", this);
    butHelp->setGeometry(8, top, ButtonWidth, ButtonHeight);
    BackButt = namedButton(text::Back, "BackButt", this);
    BackButt->setGeometry(width - 247, top, ButtonWidth, ButtonHeight);
    NextButt = namedButton(text::Next, "NextButt", this);
    NextButt->setGeometry(width - 167, top, ButtonWidth, ButtonHeight);
    FinishButt = namedButton(text::Finish, "FinishButt", this);
    FinishButt->setGeometry(width - 167, top, ButtonWidth, ButtonHeight);
    CancelButt = namedButton(text::Cancel, "CancelButt", this);
    CancelButt->setGeometry(width - 83, top, ButtonWidth, ButtonHeight);
    // Only Next and Finish keep auto-default; whichever of them showNext or showFinish marks as
    // default takes Return.
    for (QPushButton *each : {butHelp, BackButt, CancelButt})
        each->setAutoDefault(false);

    connect(butHelp, &QPushButton::clicked, this, [this] { emit helpRequested(m_helpTopic); });
    // Each click goes through a lambda to a virtual, so the derived wizard's override runs.
    connect(BackButt, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(NextButt, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(FinishButt, &QPushButton::clicked, this, [this] { finishClicked(); });
    connect(CancelButt, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void WizardWindow::showNext()
{
    FinishButt->hide();
    NextButt->show();
    NextButt->setDefault(true);
}

void WizardWindow::showFinish()
{
    NextButt->hide();
    FinishButt->show();
    FinishButt->setDefault(true);
}

int WizardWindow::currentPageIndex() const
{
    // Returns -1 while the stack holds no pages.
    return PageControl1->currentIndex();
}

void WizardWindow::addModeChoice(QWidget *parent, QBoxLayout *layout,
                                 const std::array<const char *, 3> &names, const std::array<int, 3> &texts)
{
    // names[i], texts[i] and modes[i] belong together: the first radio button is Add, then Modify,
    // then Delete.
    const Mode modes[] = {Mode::Add, Mode::Modify, Mode::Delete};
    for (size_t i = 0; i < m_modeButtons.size(); ++i) {
        QRadioButton *radio = new QRadioButton(LoadStr(texts[i]), parent);
        radio->setObjectName(QString::fromLatin1(names[i]));
        layout->addWidget(radio);
        const Mode mode = modes[i];
        // Only a user's click changes m_mode. setChecked below emits no clicked signal, so m_mode
        // relies on starting as Add.
        connect(radio, &QRadioButton::clicked, this, [this, mode] { m_mode = mode; });
        m_modeButtons[i] = radio;
    }
    m_modeButtons[0]->setChecked(true);
}

// Needs addModeChoice to have run, because before that the array holds null pointers.
void WizardWindow::focusModeChoice()
{
    for (QRadioButton *radio : m_modeButtons) {
        if (radio->isChecked()) {
            radio->setFocus();
            return;
        }
    }
}

QListWidget *WizardWindow::addOrderedList(QWidget *page, QBoxLayout *layout, const char *listName)
{
    auto *row = new QHBoxLayout;
    auto *list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(listName));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    row->addWidget(list, 1);

    // These members point to the latest list's buttons. A second call repoints them, while the
    // earlier buttons stay wired to the same handlers.
    spbUp = new QToolButton(page);
    spbUp->setObjectName(QStringLiteral("spbUp"));
    spbUp->setArrowType(Qt::UpArrow);
    spbUp->setAccessibleName(LoadStr(TextMoveUp));
    butDelete = namedButton(text::Delete, "butDelete", page);
    butDelete->setAutoDefault(false);
    spbDown = new QToolButton(page);
    spbDown->setObjectName(QStringLiteral("spbDown"));
    spbDown->setArrowType(Qt::DownArrow);
    spbDown->setAccessibleName(LoadStr(TextMoveDown));
    // The three buttons stand in one column, equally wide.
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QWidget *each : std::initializer_list<QWidget *>{spbUp, butDelete, spbDown}) {
        each->setFixedSize(ButtonWidth, ButtonHeight);
        buttons->addWidget(each);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    // The returned list is not stored here, and the handlers get no list argument.
    connect(spbUp, &QToolButton::clicked, this, [this] { moveListEntry(-1); });
    connect(spbDown, &QToolButton::clicked, this, [this] { moveListEntry(+1); });
    connect(butDelete, &QPushButton::clicked, this, [this] { deleteListEntry(); });
    return list;
}

QLabel *WizardWindow::wrappedLabel(int textId, QWidget *parent, const char *name)
{
    auto *label = new QLabel(LoadStr(textId), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *WizardWindow::namedButton(int textId, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(LoadStr(textId), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void WizardWindow::makeHeading(QLabel *label)
{
    // Starts from the label's own font so the family stays; the heading is 13 pixels against the
    // window's 11.
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    label->setFont(bold);
}

}  // namespace velmora
