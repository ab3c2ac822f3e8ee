#pragma once
// The rows of the Profile Management list: each profile's name and the number of its picture
// (active or not, Infrastructure or Ad Hoc). Rows change in place, so a refresh of a long list
// redraws only the rows whose picture or name changed.
#include <QAbstractListModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class WmProfileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr unsigned IDI_AD_HOC = 152;
    static constexpr unsigned IDI_AD_HOC_ACTIVE = 154;
    static constexpr unsigned IDI_INFRASTRUCTURE = 156;
    static constexpr unsigned IDI_INFRASTRUCTURE_ACTIVE = 158;
    // "Active profile, %s" (the network type) for assistive tools; the picture alone says it.
    static constexpr unsigned IDS_ACTIVE_DESCRIPTION = 2730;
    static constexpr int IconIdRole = Qt::UserRole + 1;

    struct Row {
        QString name;
        unsigned iconId = IDI_INFRASTRUCTURE;
        bool operator==(const Row&) const = default;
    };

    explicit WmProfileListModel(QObject* parent = nullptr);
    ~WmProfileListModel() override;

    // The picture of a profile; any non-zero network type is Infrastructure.
    static unsigned IconFor(bool active, int32_t networkType);

    // Replaces every row.
    void Reset(std::vector<Row> rows);
    void Append(Row row);
    // False for a row outside the list.
    bool Remove(int row);
    // Changes one row in place; true when it differed.
    bool Update(int row, const Row& value);

    int Count() const { return static_cast<int>(m_rows.size()); }
    // The row, or an empty one outside the list.
    Row At(int row) const;
    // The first row of that exact name, or -1.
    int Find(const QString& name) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QIcon Icon(unsigned id) const;

    std::vector<Row> m_rows;
    mutable std::map<unsigned, QIcon> m_icons;
};
