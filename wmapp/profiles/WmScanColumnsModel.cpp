/*
 * Holds the two column lists and one selected row per list, and applies the dialog's moves to
 * them. SetLists normalises any input: selected keeps known columns once each, and available keeps
 * its known columns that are not selected. Every optional column in neither list is then appended
 * in number order, so together the lists hold each column from 1 to 7 exactly once. Add and Remove
 * move one entry to the end of the other list, and Reselect then restores each list's selection.
 * MoveUp and MoveDown swap within the selected list, and the selection follows the moved entry.
 */
#include "wmapp/profiles/WmScanColumnsModel.h"

#include <algorithm>
#include <utility>

namespace {

using List = WmScanColumns::List;

// Known columns only, each once, in their first order.
List Cleaned(const List& list) {
    // Example: {3, 9, 1, 3, 0} becomes {3, 1}; 9 and 0 are unknown, and the second 3 is a repeat.
    List out;
    for (int column : list)
        if (WmScanColumns::IsKnown(column) && std::find(out.begin(), out.end(), column) == out.end())
            out.push_back(column);
    return out;
}

}  // namespace

// Going through SetLists starts both rows at 0, just as after Load.
WmScanColumnsModel::WmScanColumnsModel() { SetLists(WmScanColumns::Defaults()); }

// ReadPresent overwrites only the lists whose values exist. Example: only Selected stored as "4,2"
// gives selected {4, 2}, while available keeps the default {7} and gains 1, 3, 5 and 6, giving {7,
// 1, 3, 5, 6}.
void WmScanColumnsModel::Load() {
    WmScanColumns::Lists lists = WmScanColumns::Defaults();
    WmScanColumns::ReadPresent(lists);
    SetLists(lists);
}

void WmScanColumnsModel::SetLists(const WmScanColumns::Lists& lists) {
    m_lists.selected = Cleaned(lists.selected);
    m_lists.available.clear();
    for (int column : Cleaned(lists.available))
        if (!Contains(m_lists.selected, column)) m_lists.available.push_back(column);
    // This fill-in keeps every optional column reachable, even when a hand-edited value dropped it
    // from both lists.
    for (int column = WmScanColumns::FIRST_OPTIONAL; column <= WmScanColumns::LAST_OPTIONAL; ++column)
        if (!Contains(m_lists.selected, column) && !Contains(m_lists.available, column))
            m_lists.available.push_back(column);
    m_availableRow = m_lists.available.empty() ? -1 : 0;
    m_selectedRow = m_lists.selected.empty() ? -1 : 0;
}

// Example: row 5 on a three-entry list, or row -1, leaves that list with no selection.
void WmScanColumnsModel::Select(Box box, int row) {
    Row(box) = row >= 0 && row < static_cast<int>(Entries(box).size()) ? row : -1;
}

bool WmScanColumnsModel::Contains(const List& list, int column) {
    return std::find(list.begin(), list.end(), column) != list.end();
}

// Example: available {7, 1, 3} with row 2 selected; after 3 is moved out the list is {7, 1}, 3 is
// not found, and the row becomes min(2, 1) = 1.
void WmScanColumnsModel::Reselect(Box box, int column, int row) {
    const List& list = Entries(box);
    if (row < 0 || list.empty()) {
        Row(box) = -1;
        return;
    }
    const auto found = std::find(list.begin(), list.end(), column);
    if (found != list.end()) Row(box) = static_cast<int>(found - list.begin());
    else Row(box) = std::min(row, static_cast<int>(list.size()) - 1);
}

// Both Can checks require a selected row, and they refuse a column already present in the target
// list, which keeps the two lists disjoint.
bool WmScanColumnsModel::CanAdd() const {
    return m_availableRow >= 0 && !Contains(m_lists.selected, m_lists.available[m_availableRow]);
}

bool WmScanColumnsModel::CanRemove() const {
    return m_selectedRow >= 0 && !Contains(m_lists.available, m_lists.selected[m_selectedRow]);
}

// A row greater than 0 also rules out the -1 of no selection.
bool WmScanColumnsModel::CanMoveUp() const { return m_selectedRow > 0; }

bool WmScanColumnsModel::CanMoveDown() const {
    return m_selectedRow >= 0 && m_selectedRow + 1 < static_cast<int>(m_lists.selected.size());
}

// Because the moved column goes to the end, the selected list's selected column keeps its index.
// With nothing selected there, row -1 makes Reselect leave the list unselected.
bool WmScanColumnsModel::Add() {
    if (!CanAdd()) return false;
    const int availableRow = m_availableRow, selectedRow = m_selectedRow;
    const int moved = m_lists.available[availableRow];
    const int keep = selectedRow >= 0 ? m_lists.selected[selectedRow] : 0;
    m_lists.available.erase(m_lists.available.begin() + availableRow);
    m_lists.selected.push_back(moved);
    Reselect(AVAILABLE, moved, availableRow);
    Reselect(SELECTED, keep, selectedRow);
    return true;
}

// The available list keeps its selected column, while the selected list moves to the row now at
// the old position, or to its last row when the last entry was removed.
bool WmScanColumnsModel::Remove() {
    if (!CanRemove()) return false;
    const int availableRow = m_availableRow, selectedRow = m_selectedRow;
    const int moved = m_lists.selected[selectedRow];
    const int keep = availableRow >= 0 ? m_lists.available[availableRow] : 0;
    m_lists.selected.erase(m_lists.selected.begin() + selectedRow);
    m_lists.available.push_back(moved);
    Reselect(AVAILABLE, keep, availableRow);
    Reselect(SELECTED, moved, selectedRow);
    return true;
}

// Example: {1, 2, 3} with row 2 becomes {1, 3, 2} with row 1, so repeated presses keep moving the
// same column.
bool WmScanColumnsModel::MoveUp() {
    if (!CanMoveUp()) return false;
    std::swap(m_lists.selected[m_selectedRow], m_lists.selected[m_selectedRow - 1]);
    --m_selectedRow;
    return true;
}

bool WmScanColumnsModel::MoveDown() {
    if (!CanMoveDown()) return false;
    std::swap(m_lists.selected[m_selectedRow], m_lists.selected[m_selectedRow + 1]);
    ++m_selectedRow;
    return true;
}
