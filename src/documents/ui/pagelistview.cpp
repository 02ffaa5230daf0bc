/*
 * Shows the entries read from the template and document folders, each item carrying its path and
 * kind under two data roles that the click, open and selection methods read back. Mouse and key
 * events become signals that the window acts on. Rename1Click edits a name in place inside a
 * nested event loop; while it runs, m_renameUnderWay keeps double-clicks, Enter, right-click menus
 * and a second rename from acting. Delete and Rename both refill the list from the folders
 * afterwards, so the list always shows what is on disk.
 */
#include "documents/ui/pagelistview.h"

#include "base/appfolders.h"
#include "base/stringtable.h"
#include "base/ui/prompt.h"
#include "documents/pagenames.h"

#include <QAbstractItemDelegate>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace velmora {

namespace {

// Each item stores its file path and its PageKind (as an int) under these two roles; the shown
// text is only the caption.
constexpr int PathRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;

// The icons load once, on the first call; any kind other than Template gets the document icon.
QIcon iconFor(PageKind kind)
{
    static const QIcon templateIcon(QStringLiteral(":/pageicons/Template.svg"));
    static const QIcon documentIcon(QStringLiteral(":/pageicons/Document.svg"));
    return kind == PageKind::Template ? templateIcon : documentIcon;
}

}  // namespace

// Entries are read-only here; Rename1Click makes one editable only for the length of its edit.
PageListView::PageListView(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lvTemplates"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setIconSize(QSize(32, 32));
    setSpacing(2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListWidget::itemClicked, this, &PageListView::lvTemplatesClick);
    connect(this, &QListWidget::itemDoubleClicked, this, &PageListView::lvTemplatesDblClick);
}

void PageListView::GetTemplates()
{
    showEntries(velmora::GetTemplates(TemplateFolder(), DocumentFolder()));
}

void PageListView::showEntries(const QList<PageListEntry> &entries)
{
    clear();
    for (const PageListEntry &entry : entries) {
        auto *item = new QListWidgetItem(iconFor(entry.Kind), entry.Caption, this);
        item->setData(PathRole, entry.Path);
        item->setData(KindRole, int(entry.Kind));
        item->setToolTip(QFileInfo(entry.Path).fileName());
    }
    // No current or selected entry is left, so hasSelectedEntry() stays false until the user picks
    // one.
    setCurrentItem(nullptr);
    clearSelection();
    if (count() > 0)
        scrollToItem(item(0));
}

void PageListView::focusInEvent(QFocusEvent *event)
{
    // The view makes its first entry current when it takes the focus with
    // none; the frame it then draws round that entry looks like a selection
    // while nothing is selected. Without a current entry the first arrow
    // key selects the first entry.
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    if (!hadCurrent && selectedItems().isEmpty())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool PageListView::hasSelectedEntry() const
{
    return !selectedItems().isEmpty();
}

// An empty selection gives a default entry; single selection means the first selected item is the
// only one, and its kind is cast back from the stored int.
PageListEntry PageListView::selectedEntry() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return {};
    const QListWidgetItem *item = items.first();
    return {item->text(), item->data(PathRole).toString(), PageKind(item->data(KindRole).toInt())};
}

void PageListView::lvTemplatesClick(QListWidgetItem *item)
{
    // A click that leaves the item unselected does nothing, and a path no longer on disk asks for
    // no thumbnail.
    if (!item || !item->isSelected())
        return;
    const QString path = item->data(PathRole).toString();
    if (QFileInfo::exists(path))
        emit thumbnailRequested(path);
}

void PageListView::lvTemplatesDblClick(QListWidgetItem *item)
{
    // While a name is being edited a double-click opens nothing; asDocument is true only for
    // Document entries, so a template opens as a template.
    if (!item || m_renameUnderWay)
        return;
    emit openRequested(item->data(PathRole).toString(),
                       item->data(KindRole).toInt() == int(PageKind::Document));
}

void PageListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the selection is read after the click has been handled.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && !m_renameUnderWay)
        emit popupRequested(event->globalPosition().toPoint(), hasSelectedEntry());
}

void PageListView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a selected entry acts as a double-click on it; every other key, and Enter with
    // nothing selected, goes to the list's own handling.
    if (enter && hasSelectedEntry() && !m_renameUnderWay) {
        lvTemplatesDblClick(selectedItems().first());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void PageListView::Delete1Click()
{
    if (!hasSelectedEntry())
        return;
    const PageListEntry entry = selectedEntry();
    const PromptAnswer answer = Prompt::current().ask(this, PromptKind::Warning, PromptButtons::YesNo,
                                                      DeleteQuestion(LoadStr(5080), entry.Caption));
    // Only Yes deletes; the list is then refilled whatever the delete did.
    if (answer != PromptAnswer::Yes)
        return;
    DeletePageFile(entry.Path);
    GetTemplates();
}

void PageListView::Rename1Click()
{
    if (!hasSelectedEntry() || m_renameUnderWay)
        return;
    QListWidgetItem *item = selectedItems().first();
    // The row is kept because a refill during the wait below deletes every item, leaving `item`
    // dangling; the item is looked up again by row afterwards.
    const int row = this->row(item);
    const PageListEntry old = selectedEntry();

    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_renameUnderWay = true;
    setCurrentItem(item);
    editItem(item);
    // When no editor opened there is no wait, and the unchanged text is checked below.
    if (state() == QAbstractItemView::EditingState) {
        // Wait, with the window live, until the editor closes: accepted
        // (Enter, or the focus moving away) or cancelled (Escape).
        QEventLoop wait;
        QPointer<PageListView> self(this);
        // Queued, so the loop quits only once the closeEditor emission has gone back through the
        // event loop.
        const auto closed = connect(
            itemDelegate(), &QAbstractItemDelegate::closeEditor, &wait, [&wait] { wait.quit(); },
            Qt::QueuedConnection);
        // A view destroyed during the wait also ends it; the guarded pointer then shows that no
        // member may be touched.
        connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
        if (QLineEdit *editor = findChild<QLineEdit *>())
            emit renameStarted(editor);
        wait.exec();
        if (!self)
            return;
        disconnect(closed);
    }
    m_renameUnderWay = false;

    item = this->item(row);
    if (!item || item->data(PathRole).toString() != old.Path)
        return;  // the list was refilled meanwhile
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString typed = item->text();
    // Blank quietly restores the old caption, Refused warns and restores it, Unchanged leaves it,
    // and only Accepted renames the files.
    switch (CheckNewPageName(old.Caption, typed)) {
    case PageNameCheck::Blank:
        item->setText(old.Caption);
        return;
    case PageNameCheck::Refused:
        Prompt::current().ask(this, PromptKind::Warning, PromptButtons::Ok, LoadStr(5082));
        item->setText(old.Caption);
        return;
    case PageNameCheck::Unchanged:
        return;
    case PageNameCheck::Accepted:
        break;
    }
    // A name that is taken leaves the page as it was; the refilled list
    // shows the folders as they are.
    RenamePageFile(old.Path, typed);
    GetTemplates();
}

}  // namespace velmora
