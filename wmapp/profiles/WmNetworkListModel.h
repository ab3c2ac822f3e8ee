#pragma once
// The rows of the list of networks as a Qt item model: one row per access point or ad hoc cell of
// the adapter's scan list, one column per shown column number (the SSID first). A refresh updates
// rows in place by the network they stand for, removes the rows whose network is gone and appends
// new ones, so the view keeps its selection and scroll position; it never resets the model.
#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <vector>

#include "wmapp/profiles/WmNetworkRow.h"

struct WcBSSID;

class WmNetworkListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Each cell's column number, for views and proxies.
    static constexpr int COLUMN_ID_ROLE = Qt::UserRole + 1;

    explicit WmNetworkListModel(QObject* parent = nullptr);
    ~WmNetworkListModel() override;

    // The shown columns: the SSID, then each selected column in order, leaving out unknown ones,
    // repeated ones and, without the extended columns, Vela and QX. Clears the rows.
    void SetColumns(const std::vector<int>& selected, bool extended);
    const std::vector<int>& Columns() const { return m_columns; }
    // Column number of a model column; -1 when out of range.
    int ColumnId(int column) const;
    // Model column of a column number; -1 when not shown.
    int ColumnOf(int columnId) const;

    void SetDisplay(const WmNetworkRow::Display& display) { m_display = display; }
    const WmNetworkRow::Display& Display() const { return m_display; }

    // One refresh from the scan list and the current connection.
    void Refresh(const std::vector<WcBSSID>& entries, const WmNetworkRow::Connection& current);
    // Removes every row.
    void Clear();

    const WmNetworkRow& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const std::vector<WmNetworkRow>& Rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A picture by icon number, loaded once.
    QIcon Icon(unsigned id) const;

private:
    QString CellText(const WmNetworkRow& row, int columnId) const;
    unsigned CellIcon(const WmNetworkRow& row, int columnId) const;
    QString FlagText(uint32_t flag) const;

    std::vector<int> m_columns{0};
    std::vector<WmNetworkRow> m_rows;
    WmNetworkRow::Display m_display;
    mutable QHash<unsigned, QIcon> m_icons;
    QString m_yes, m_no;
};
