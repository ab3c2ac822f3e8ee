#pragma once
// What the Scan List Column settings dialog works on, without a window: the two lists of column
// numbers (available and selected), the selection in each, the moves between and within them, and
// which of the four arrow buttons may be pressed.
//
// The lists as stored may have been edited by hand; when read they are put in order so that every
// column can always be reached: numbers this program does not know are left out, a column is
// listed once, a selected column is not also offered as available, and a column in neither list
// is offered as available.
#include "wmapp/profiles/WmScanColumns.h"

class WmScanColumnsModel {
public:
    enum Box { AVAILABLE, SELECTED };

    // Starts from the defaults, the first entry of each list selected.
    WmScanColumnsModel();

    // The defaults with the stored values read over them.
    void Load();
    // Takes the lists (put in order as above) and selects the first entry of each.
    void SetLists(const WmScanColumns::Lists& lists);
    const WmScanColumns::Lists& Lists() const { return m_lists; }
    const WmScanColumns::List& Entries(Box box) const {
        return box == AVAILABLE ? m_lists.available : m_lists.selected;
    }
    // Selected row of a list, -1 for none.
    int Selection(Box box) const { return box == AVAILABLE ? m_availableRow : m_selectedRow; }
    // Selects a row; -1 or a row out of range clears the selection.
    void Select(Box box, int row);

    // Add moves the available selection to the end of the selected list, Remove the selected list's
    // selection to the end of the available list; Up and Down swap the selected list's selection
    // with its neighbour. False (nothing changes) when the button is not enabled.
    bool Add();
    bool Remove();
    bool MoveUp();
    bool MoveDown();

    bool CanAdd() const;
    bool CanRemove() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;

    // Writes both lists to the settings.
    bool Save() const { return WmScanColumns::SaveScanColumns(m_lists); }

private:
    WmScanColumns::List& MutableEntries(Box box) { return box == AVAILABLE ? m_lists.available : m_lists.selected; }
    int& Row(Box box) { return box == AVAILABLE ? m_availableRow : m_selectedRow; }
    // After a change: the column that was selected is selected again where it is now, or else the
    // row at the old position (at most the last); nothing when nothing was selected.
    void Reselect(Box box, int column, int row);
    static bool Contains(const WmScanColumns::List& list, int column);

    WmScanColumns::Lists m_lists;
    int m_availableRow = -1;
    int m_selectedRow = -1;
};
