#pragma once
// Changes the program makes to a list box's entries and selection without
// running the handler of a selection by the user (the list box's signals
// are held while it works): the wizards' lists of servers and of styles.

#include <QListWidget>
#include <QStringList>
#include <utility>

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

// Moves the selected entry one row up (`step` -1) or down (+1), both in
// `list` and in `entries`, which hold the same items in the same order.
// False, with nothing changed, when nothing is selected or the entry is
// already at that end.
template <typename Entries> bool MoveSelectedRow(QListWidget *list, Entries &entries, int step)
{
    const int from = SelectedRow(list);
    const int to = from + step;
    if (from < 0 || to < 0 || to >= list->count())
        return false;
    std::swap(entries[size_t(from)], entries[size_t(to)]);
    MoveRow(list, from, to);
    return true;
}

}  // namespace velmora
