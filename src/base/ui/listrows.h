#pragma once
// Changes the program makes to a list box's entries and selection without
// running the handler of a selection by the user (the list box's signals
// are held while it works): the wizards' lists of servers and of styles.

#include <QStringList>

class QListWidget;

namespace velmora {

// Puts `texts` in place of the entries, with none selected.
void FillRows(QListWidget *list, const QStringList &texts);
// The row of the selected entry, or -1.
int SelectedRow(const QListWidget *list);
// Moves the entry at `from` to `to` and leaves it selected, even when
// another entry has the same text.
void MoveRow(QListWidget *list, int from, int to);
// Removes the entry at `row` and leaves none selected.
void RemoveRow(QListWidget *list, int row);

}  // namespace velmora
