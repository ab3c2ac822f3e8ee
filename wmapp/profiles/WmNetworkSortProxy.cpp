/*
 * Sort proxy for the network list. Its key and direction live in a SortState it refers to but does
 * not own. A header click updates that state and sorts, and Resort applies the same state again
 * after a refresh. lessThan orders the source model's rows with WmNetworkRow::Compare on the
 * state's key.
 */
#include "wmapp/profiles/WmNetworkSortProxy.h"

#include "wmapp/profiles/WmNetworkListModel.h"

WmNetworkSortProxy::SortState& WmNetworkSortProxy::RunState() {
    // A function-local static, created on the first call and kept for the rest of the run, so a
    // reopened dialog starts with the last order.
    static SortState state;
    return state;
}

WmNetworkSortProxy::WmNetworkSortProxy(SortState& state, QObject* parent)
    : QSortFilterProxyModel(parent), m_state(state) {
    // Sorting runs once per refresh, not once per changed cell.
    setDynamicSortFilter(false);
}

void WmNetworkSortProxy::SetNetworkModel(WmNetworkListModel* model) {
    m_model = model;
    setSourceModel(model);
}

void WmNetworkSortProxy::OnColumnClick(int column) {
    if (!m_model) return;
    const int key = m_model->ColumnId(column);
    if (key < 0) return;
    m_state.key = key;
    // Example: from the defaults, the first click sorts ascending, the second descending and the
    // third ascending again, even when each click is on a different column.
    m_state.ascending = m_state.nextClickAscending;
    m_state.nextClickAscending = !m_state.nextClickAscending;
    Resort();
}

void WmNetworkSortProxy::Resort() { sort(0, m_state.ascending ? Qt::AscendingOrder : Qt::DescendingOrder); }

bool WmNetworkSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!m_model) return false;
    return WmNetworkRow::Compare(m_model->Row(left.row()), m_model->Row(right.row()), m_state.key) < 0;
}
