/*
 * Keeps the state of the order-profiles dialog as two lists: the ordered selection and the stored
 * names not in it, each with a current row of -1 for none. Open seeds both lists. Add, Remove,
 * MoveUp and MoveDown change the selection, and UpdateAvailable rebuilds the available list after
 * each change while trying to keep its current entry. Membership is tested without regard to case,
 * so a name differing only in case from a selected one is not offered.
 */
#include "zelgui/editor/WgOrderProfilesModel.h"

#include <algorithm>
#include <utility>

namespace {

// Clamps any out-of-range row, including on an empty list, to -1.
int RowIn(const QStringList& list, int row) { return row >= 0 && row < list.size() ? row : -1; }

}  // namespace

bool WgOrderProfilesModel::Contains(const QStringList& list, const QString& name) {
    return list.contains(name, Qt::CaseInsensitive);
}

void WgOrderProfilesModel::Open(const QStringList& availableNames, const QStringList& selectedNames) {
    m_availableNames = availableNames;
    m_selected = selectedNames;
    m_available.clear();
    // The row is cleared first so that UpdateAvailable remembers nothing from an earlier opening.
    m_availableRow = -1;
    UpdateAvailable();
    SelectAvailable(0);
    SelectSelected(0);
}

void WgOrderProfilesModel::SelectAvailable(int row) { m_availableRow = RowIn(m_available, row); }

void WgOrderProfilesModel::SelectSelected(int row) { m_selectedRow = RowIn(m_selected, row); }

void WgOrderProfilesModel::UpdateAvailable() {
    const QString rememberedName = m_availableRow >= 0 ? m_available[m_availableRow] : QString();
    // The remembered row is used when the exact name has gone. For example, with [A, B, C] at row
    // 1, adding B leaves [A, C], and min(1, 1) selects C.
    const int rememberedRow = m_availableRow >= 0 ? m_availableRow : 0;
    m_available.clear();
    for (const QString& name : std::as_const(m_availableNames))
        if (!Contains(m_selected, name)) m_available.append(name);
    m_availableRow = -1;
    if (m_available.isEmpty()) return;
    // The same name only: a name that merely begins like the remembered one is another profile.
    if (!rememberedName.isNull()) m_availableRow = m_available.indexOf(rememberedName);
    if (m_availableRow < 0) m_availableRow = std::min(rememberedRow, static_cast<int>(m_available.size()) - 1);
}

bool WgOrderProfilesModel::CanAdd() const {
    return m_availableRow >= 0 && !Contains(m_selected, m_available[m_availableRow]);
}

bool WgOrderProfilesModel::CanMoveUp() const { return m_selectedRow > 0; }

bool WgOrderProfilesModel::CanMoveDown() const { return m_selectedRow >= 0 && m_selectedRow < m_selected.size() - 1; }

bool WgOrderProfilesModel::CanRemove() const { return m_selectedRow >= 0; }

void WgOrderProfilesModel::Add() {
    if (m_availableRow < 0) return;
    const QString name = m_available[m_availableRow];
    if (!Contains(m_selected, name)) {
        m_selected.append(name);
        // The newly added name becomes the current selected entry, so Move up can act on it at
        // once.
        m_selectedRow = static_cast<int>(m_selected.size()) - 1;
    }
    UpdateAvailable();
}

void WgOrderProfilesModel::Remove() {
    if (!CanRemove()) return;
    m_selected.removeAt(m_selectedRow);
    // The entry that took its place, or the new last one.
    m_selectedRow = std::min(m_selectedRow, static_cast<int>(m_selected.size()) - 1);
    UpdateAvailable();
}

void WgOrderProfilesModel::MoveUp() {
    if (!CanMoveUp()) return;
    m_selected.swapItemsAt(m_selectedRow, m_selectedRow - 1);
    // The current row follows the moved name, so repeated clicks keep moving the same profile.
    --m_selectedRow;
}

void WgOrderProfilesModel::MoveDown() {
    if (!CanMoveDown()) return;
    m_selected.swapItemsAt(m_selectedRow, m_selectedRow + 1);
    ++m_selectedRow;
}
