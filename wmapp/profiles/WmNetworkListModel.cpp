/*
 * Qt table model for the list of scanned networks. SetColumns resets the model and fixes which
 * column numbers are shown. Refresh then merges each scan into m_rows by WmNetworkRow identity
 * keys, emitting per-cell change, row removal and row insertion signals instead of a reset. data
 * and headerData map a model column to its column number through ColumnId, then read texts and
 * icon numbers from the row. Icons are loaded on first use and cached in m_icons; the yes and no
 * texts are loaded once in the constructor.
 */
#include "wmapp/profiles/WmNetworkListModel.h"

#include <algorithm>

#include "platform/ResourceChain.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "zelcore/WcBSSID.h"

namespace {

constexpr unsigned IDS_YES = 6;
constexpr unsigned IDS_NO = 7;

}  // namespace

WmNetworkListModel::WmNetworkListModel(QObject* parent) : QAbstractTableModel(parent) {
    const ResourceChain& chain = ResourceChain::Instance();
    m_yes = chain.LoadString(IDS_YES);
    m_no = chain.LoadString(IDS_NO);
}

WmNetworkListModel::~WmNetworkListModel() = default;

// Rows are dropped because their cells depend on the column list; the next Refresh refills them.
// Example: selected = {SIGNAL, SSID, SIGNAL} gives {SSID, SIGNAL}, because SSID is seeded first,
// and the find skips the second SSID and the repeated SIGNAL.
void WmNetworkListModel::SetColumns(const std::vector<int>& selected, bool extended) {
    beginResetModel();
    m_rows.clear();
    m_columns.assign(1, WmScanColumns::COLUMN_SSID);
    for (int column : selected) {
        if (!WmScanColumns::IsKnown(column) || (WmScanColumns::IsExtended(column) && !extended)) continue;
        if (std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end()) continue;
        m_columns.push_back(column);
    }
    endResetModel();
}

int WmNetworkListModel::ColumnId(int column) const {
    // Out-of-range positions give -1. headerData treats -1 as no header, and CellText and CellIcon
    // fall to their default cases.
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)] : -1;
}

int WmNetworkListModel::ColumnOf(int columnId) const {
    const auto found = std::find(m_columns.begin(), m_columns.end(), columnId);
    return found == m_columns.end() ? -1 : static_cast<int>(found - m_columns.begin());
}

void WmNetworkListModel::Refresh(const std::vector<WcBSSID>& entries, const WmNetworkRow::Connection& current) {
    // An empty scan clears every row at once instead of marking each one unseen.
    if (entries.empty()) {
        Clear();
        return;
    }
    // byKey maps an identity key to a position. Existing rows sit at 0 to m_rows.size()-1, and the
    // k-th entry of added sits at m_rows.size()+k, so one lookup tells the two kinds apart.
    QHash<QString, int> byKey;
    byKey.reserve(static_cast<qsizetype>(m_rows.size() + entries.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // seen is cleared on the old rows so that only rows matched by this scan survive the
        // removal pass below.
        m_rows[i].seen = false;
        byKey.insert(m_rows[i].IdentityKey(), static_cast<int>(i));
    }
    const int lastColumn = columnCount() - 1;
    const int signalColumn = ColumnOf(WmScanColumns::COLUMN_SIGNAL);
    std::vector<WmNetworkRow> added;
    for (const WcBSSID& entry : entries) {
        WmNetworkRow row = WmNetworkRow::FromEntry(entry, m_display, current);
        row.seen = true;
        const QString key = row.IdentityKey();
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            byKey.insert(key, static_cast<int>(m_rows.size() + added.size()));
            added.push_back(std::move(row));
            continue;
        }
        const int at = found.value();
        // A second entry with the same key in one scan replaces the pending added row, so each
        // network appears once.
        if (at >= static_cast<int>(m_rows.size())) {
            added[static_cast<size_t>(at) - m_rows.size()] = std::move(row);
            continue;
        }
        WmNetworkRow& old = m_rows[static_cast<size_t>(at)];
        // Compared before the move, since old is overwritten on the next line. The row's data is
        // replaced either way.
        const bool changed = !old.SameLook(row);
        old = std::move(row);
        // The signal cell is redrawn at every refresh, the others only when they changed.
        if (changed) emit dataChanged(index(at, 0), index(at, lastColumn));
        else if (signalColumn >= 0) emit dataChanged(index(at, signalColumn), index(at, signalColumn));
    }

    // Rows whose network left, from the end so the positions ahead stay valid; each run of
    // neighbours goes at once.
    for (int last = static_cast<int>(m_rows.size()) - 1; last >= 0;) {
        if (m_rows[static_cast<size_t>(last)].seen) {
            --last;
            continue;
        }
        // Example: with seen = [T, F, F, T, F], row 4 goes first, then row 3 is kept, then rows 1
        // to 2 go together, leaving two rows.
        int first = last;
        while (first > 0 && !m_rows[static_cast<size_t>(first) - 1].seen) --first;
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    if (!added.empty()) {
        // New rows are appended after the removals, so their positions start at the reduced size.
        // The positions in byKey are not used after this point.
        const int first = static_cast<int>(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
        std::move(added.begin(), added.end(), std::back_inserter(m_rows));
        endInsertRows();
    }
    // seen is left false on every row, so the flag only means something while a Refresh is
    // running.
    for (WmNetworkRow& row : m_rows) row.seen = false;
}

void WmNetworkListModel::Clear() {
    // No signals are emitted when the model is already empty, because the range 0 to -1 would not
    // be a valid removal.
    if (m_rows.empty()) return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

int WmNetworkListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: the children of any valid index have no rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int WmNetworkListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// Loaded at 16 pixels on first request and cached. The cache is mutable because data() is const.
QIcon WmNetworkListModel::Icon(unsigned id) const {
    auto found = m_icons.constFind(id);
    if (found != m_icons.constEnd()) return found.value();
    QIcon icon(ResourceChain::Instance().LoadIconPixmap(id, 16));
    m_icons.insert(id, icon);
    return icon;
}

QString WmNetworkListModel::FlagText(uint32_t flag) const { return flag ? m_yes : m_no; }

QString WmNetworkListModel::CellText(const WmNetworkRow& row, int columnId) const {
    switch (columnId) {
    case WmScanColumns::COLUMN_SSID: return row.ssid;
    case WmScanColumns::COLUMN_SIGNAL: return row.signalText;
    case WmScanColumns::COLUMN_CHANNEL: return row.channel;
    case WmScanColumns::COLUMN_WIRELESS_MODE: return row.wirelessMode;
    case WmScanColumns::COLUMN_BSSID: return row.bssid;
    default: return QString();
    }
}

unsigned WmNetworkListModel::CellIcon(const WmNetworkRow& row, int columnId) const {
    switch (columnId) {
    case WmScanColumns::COLUMN_SSID: return row.networkIcon;
    // Flag columns always get a picture. IDI_EMPTY is nonzero, so data() still returns an icon for
    // a zero flag. Only the default case's 0 means no decoration.
    case WmScanColumns::COLUMN_PRIVACY: return row.privacy ? WmNetworkRow::IDI_PRIVACY : WmNetworkRow::IDI_EMPTY;
    case WmScanColumns::COLUMN_VELA: return row.vela ? WmNetworkRow::IDI_VELA : WmNetworkRow::IDI_EMPTY;
    case WmScanColumns::COLUMN_QX: return row.qx ? WmNetworkRow::IDI_QX : WmNetworkRow::IDI_EMPTY;
    case WmScanColumns::COLUMN_SIGNAL: return row.signalIcon;
    default: return 0;
    }
}

QVariant WmNetworkListModel::data(const QModelIndex& cell, int role) const {
    // Positions past the last row give an empty value.
    if (!cell.isValid() || cell.row() >= static_cast<int>(m_rows.size())) return QVariant();
    const WmNetworkRow& row = m_rows[static_cast<size_t>(cell.row())];
    const int columnId = ColumnId(cell.column());
    switch (role) {
    case Qt::DisplayRole: return CellText(row, columnId);
    case Qt::DecorationRole: {
        const unsigned icon = CellIcon(row, columnId);
        return icon ? QVariant(Icon(icon)) : QVariant();
    }
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // Picture-only cells say their value; the signal picture says the signal's text.
        switch (columnId) {
        case WmScanColumns::COLUMN_PRIVACY: return FlagText(row.privacy);
        case WmScanColumns::COLUMN_VELA: return FlagText(row.vela);
        case WmScanColumns::COLUMN_QX: return FlagText(row.qx);
        // Text columns have no tooltip; their accessible text is the cell text.
        default: return role == Qt::AccessibleTextRole ? CellText(row, columnId) : QVariant();
        }
    // Lets a proxy or view recover the column number without knowing m_columns.
    case COLUMN_ID_ROLE: return columnId;
    default: return QVariant();
    }
}

QVariant WmNetworkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    const int columnId = ColumnId(section);
    if (columnId < 0) return QVariant();
    const ResourceChain& chain = ResourceChain::Instance();
    switch (role) {
    case Qt::DisplayRole: {
        const unsigned text = WmScanColumns::HeaderStringId(columnId);
        // A column with no header string id shows an empty header. Only the privacy column carries
        // a header picture.
        return text ? chain.LoadString(text) : QString();
    }
    case Qt::DecorationRole:
        return columnId == WmScanColumns::COLUMN_PRIVACY ? QVariant(Icon(WmNetworkRow::IDI_PRIVACY_HEADER))
                                                         : QVariant();
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
        // The SSID column's tooltip is its header text; every other column uses its separate name
        // string.
        const unsigned name = columnId == WmScanColumns::COLUMN_SSID ? WmScanColumns::HeaderStringId(columnId)
                                                                     : WmScanColumns::NameStringId(columnId);
        return chain.LoadString(name);
    }
    case COLUMN_ID_ROLE: return columnId;
    default: return QVariant();
    }
}
