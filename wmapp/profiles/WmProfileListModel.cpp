/*
 * Keeps the profile rows in a vector behind a Qt list model. It signals each reset, insert,
 * removal or in-place change, so attached views redraw only what moved. Icons are loaded once per
 * id and cached. The accessible description is rebuilt from the row's icon id, since a row stores
 * only a name and a picture number.
 */
#include "wmapp/profiles/WmProfileListModel.h"

#include "platform/ResourceChain.h"
#include "wmapp/profiles/WmProfileDetails.h"

WmProfileListModel::WmProfileListModel(QObject* parent) : QAbstractListModel(parent) {}

WmProfileListModel::~WmProfileListModel() = default;

unsigned WmProfileListModel::IconFor(bool active, int32_t networkType) {
    // Any non-zero network type counts as Infrastructure, so an unknown value also gets an
    // Infrastructure icon.
    if (networkType != 0) return active ? IDI_INFRASTRUCTURE_ACTIVE : IDI_INFRASTRUCTURE;
    return active ? IDI_AD_HOC_ACTIVE : IDI_AD_HOC;
}

void WmProfileListModel::Reset(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void WmProfileListModel::Append(Row row) {
    // The new row's index is the old count: appending to 3 rows announces row 3.
    const int at = Count();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

bool WmProfileListModel::Remove(int row) {
    if (row < 0 || row >= Count()) return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

bool WmProfileListModel::Update(int row, const Row& value) {
    // An identical row returns false and emits no dataChanged, which spares views a redraw when a
    // refresh changes nothing.
    if (row < 0 || row >= Count() || m_rows[static_cast<size_t>(row)] == value) return false;
    m_rows[static_cast<size_t>(row)] = value;
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
    return true;
}

WmProfileListModel::Row WmProfileListModel::At(int row) const {
    return row >= 0 && row < Count() ? m_rows[static_cast<size_t>(row)] : Row{};
}

int WmProfileListModel::Find(const QString& name) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].name == name) return static_cast<int>(i);
    return -1;
}

int WmProfileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant WmProfileListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end give an empty variant; a valid index never has a negative row.
    if (!index.isValid() || index.row() >= Count()) return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row.name;
    case Qt::DecorationRole: return Icon(row.iconId);
    case Qt::AccessibleDescriptionRole: {
        const ResourceChain& chain = ResourceChain::Instance();
        // Type and activity are read back from the icon id. An id that is none of the four
        // pictures reads as Infrastructure and not active.
        const bool adHoc = row.iconId == IDI_AD_HOC || row.iconId == IDI_AD_HOC_ACTIVE;
        const QString type =
            chain.LoadString(adHoc ? WmProfileDetails::IDS_AD_HOC : WmProfileDetails::IDS_INFRASTRUCTURE);
        const bool active = row.iconId == IDI_AD_HOC_ACTIVE || row.iconId == IDI_INFRASTRUCTURE_ACTIVE;
        return active ? chain.FormatString(IDS_ACTIVE_DESCRIPTION, {type}) : type;
    }
    case IconIdRole: return row.iconId;
    default: return {};
    }
}

QIcon WmProfileListModel::Icon(unsigned id) const {
    auto it = m_icons.find(id);
    // The cache is mutable so a const read can fill it: the first request for an id loads it, and
    // later ones reuse that icon.
    if (it == m_icons.end()) it = m_icons.emplace(id, ResourceChain::Instance().LoadIcon(id)).first;
    return it->second;
}
