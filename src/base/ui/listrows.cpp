/*
 * Edits a list box's rows with its signals blocked, so the handlers of selection and current-row
 * changes do not run for the program's own changes. Each QSignalBlocker unblocks the list when it
 * goes out of scope.
 */
#include "base/ui/listrows.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace velmora {

namespace {

void selectNothing(QListWidget *list)
{
    // Setting the current row to -1 and then clearing the selection leaves neither a current nor a
    // selected item.
    list->setCurrentRow(-1);
    list->clearSelection();
}

}  // namespace

void FillRows(QListWidget *list, const QStringList &texts)
{
    const QSignalBlocker hold(list);
    list->clear();
    list->addItems(texts);
    selectNothing(list);
}

int SelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    // With several entries selected, the first item selectedItems returns gives the row.
    return items.isEmpty() ? -1 : list->row(items.first());
}

void MoveRow(QListWidget *list, int from, int to)
{
    const QSignalBlocker hold(list);
    // takeItem detaches the item without deleting it, so the same object, not one with equal text,
    // is put back.
    QListWidgetItem *item = list->takeItem(from);
    list->insertItem(to, item);
    list->setCurrentRow(to);
}

void RemoveRow(QListWidget *list, int row)
{
    const QSignalBlocker hold(list);
    delete list->takeItem(row);
    selectNothing(list);
}

}  // namespace velmora
