#pragma once
// The order of the list of networks: a sort key (a column number, 0 for the SSID) and a direction
// that outlive the dialog for the whole run of the program. The list opens sorted by SSID,
// ascending; every click on a header sorts by that header's column, ascending and descending in
// turn, whichever header it is.
#include <QSortFilterProxyModel>

class WmNetworkListModel;

class WmNetworkSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    struct SortState {
        int key = 0;
        bool ascending = true;
        bool nextClickAscending = true;
    };
    // The state the program's dialogs share.
    static SortState& RunState();

    // state must outlive the proxy.
    explicit WmNetworkSortProxy(SortState& state, QObject* parent = nullptr);

    void SetNetworkModel(WmNetworkListModel* model);
    // A click on the header of the column at that position.
    void OnColumnClick(int column);
    // Sorts again with the current key and direction (after a refresh).
    void Resort();

    int Key() const { return m_state.key; }
    bool Ascending() const { return m_state.ascending; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    SortState& m_state;
    WmNetworkListModel* m_model = nullptr;
};
