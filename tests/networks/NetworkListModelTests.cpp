// The rows of the list of networks as an item model: refreshes change rows in place, drop the
// networks that left and append new ones without resetting the model (selections survive), and
// the run-wide sort key and direction as header clicks change them.
#include "NetworksFixture.h"
#include "wmapp/profiles/WmNetworkListModel.h"
#include "wmapp/profiles/WmNetworkSortProxy.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "zelcore/WcBSSID.h"

#include <QPersistentModelIndex>

namespace {

WcBSSID Entry(const char* ssid, uint8_t last, int channel, int signal, uint32_t type = 1) {
    WcBSSID e;
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, last};
    e.bssid = WuMacAddress(mac);
    e.ssid = ssid;
    e.channel = channel;
    e.signal = signal;
    e.networkType = type;
    e.wirelessMode = WC_WIRELESS_MODE_G;
    return e;
}

// What the model tells its views.
struct Changes {
    int resets = 0, inserted = 0, removed = 0, changed = 0;
    explicit Changes(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) { removed += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this] { ++changed; });
    }
};

std::vector<QString> Column(const QAbstractItemModel& model, int column) {
    std::vector<QString> texts;
    for (int row = 0; row < model.rowCount(); ++row) texts.push_back(model.index(row, column).data().toString());
    return texts;
}

class NetworkListModel : public NetworksTest {};

}  // namespace

TEST_F(NetworkListModel, ColumnsFollowTheSelectionAndTheAdapter) {
    WmNetworkListModel model;
    const struct {
        std::vector<int> selected;
        bool extended;
        std::vector<int> shown;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, true, {0, 1, 2, 3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 6}, false, {0, 1, 4, 5, 6}},
        {{7, 4}, false, {0, 7, 4}},
        {{0, 9, -1, 7, 7, 4}, true, {0, 7, 4}},  // unknown and repeated columns show nothing more
        {{}, true, {0}},
    };
    for (const auto& c : cases) {
        model.SetColumns(c.selected, c.extended);
        EXPECT_EQ(model.Columns(), c.shown);
    }
    model.SetColumns({1, 4}, true);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Network Name (SSID)");
    // The privacy header is a picture that names itself.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "");
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), "Privacy");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Signal Strength");
}

TEST_F(NetworkListModel, RefreshUpdatesInPlaceDropsTheGoneAndAppendsTheNew) {
    WmNetworkListModel model;
    model.SetColumns({1, 4, 7}, true);
    model.SetDisplay({true, true, false});
    const WmNetworkRow::Connection current{QStringLiteral("Home"), QStringLiteral("02-00-00-00-00-01"),
                                           QStringLiteral("6")};
    model.Refresh({Entry("Home", 1, 6, 30), Entry("Peer", 2, 3, 12, 0), Entry("Cafe", 3, 1, 8)}, current);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.Row(0).networkIcon, 157u);
    EXPECT_EQ(model.Row(1).networkIcon, 151u);

    Changes changes(model);
    const QPersistentModelIndex peer = model.index(1, 0);
    const QPersistentModelIndex cafe = model.index(2, 0);
    // The ad hoc cell has a new BSSID and signal, Home left, Lab came.
    model.Refresh({Entry("Peer", 9, 3, 14, 0), Entry("Cafe", 3, 1, 8), Entry("Lab", 4, 11, 2)}, current);
    EXPECT_EQ(changes.resets, 0);
    EXPECT_EQ(changes.removed, 1);
    EXPECT_EQ(changes.inserted, 1);
    EXPECT_EQ(Column(model, 0), (std::vector<QString>{"Peer", "Cafe", "Lab"}));
    ASSERT_TRUE(peer.isValid());
    EXPECT_EQ(peer.row(), 0);
    EXPECT_EQ(model.Row(0).bssid, "02-00-00-00-00-09");
    EXPECT_EQ(model.index(0, 2).data().toString(), "14 dB");
    EXPECT_EQ(model.index(0, 3).data().toString(), "02-00-00-00-00-09");
    EXPECT_EQ(cafe.row(), 1);
    // Every row says something changed: the signal cell is redrawn each time.
    EXPECT_GE(changes.changed, 2);

    // Cells say their values to assistive tools; picture cells in words.
    EXPECT_EQ(model.index(1, 2).data(Qt::AccessibleTextRole).toString(), "8 dB");
    EXPECT_EQ(model.index(1, 1).data(Qt::AccessibleTextRole).toString(), "No");
    EXPECT_FALSE(model.index(1, 2).data(Qt::DecorationRole).value<QIcon>().isNull());

    // An empty scan empties the list.
    model.Refresh({}, current);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(changes.resets, 0);
}

TEST_F(NetworkListModel, HeaderClicksSortAscendingThenDescendingOnAnyColumn) {
    WmNetworkListModel model;
    model.SetColumns({4, 5}, true);
    WmNetworkSortProxy::SortState state;
    WmNetworkSortProxy proxy(state);
    proxy.SetNetworkModel(&model);
    model.Refresh({Entry("b", 1, 11, 20), Entry("C", 2, 1, 5), Entry("a", 3, 6, 30)}, {});
    proxy.Resort();
    EXPECT_EQ(Column(proxy, 0), (std::vector<QString>{"a", "b", "C"}));  // opening order: SSID, ascending

    const struct {
        int column;
        int key;
        bool ascending;
        std::vector<QString> order;
    } clicks[] = {
        {1, 4, true, {"C", "b", "a"}},   // signal 5, 20, 30
        {1, 4, false, {"a", "b", "C"}},  // the same header again: descending
        {2, 5, true, {"C", "a", "b"}},   // channel 1, 6, 11: the direction flips on another header too
        {0, 0, false, {"C", "b", "a"}}, {0, 0, true, {"a", "b", "C"}},
    };
    for (const auto& c : clicks) {
        proxy.OnColumnClick(c.column);
        EXPECT_EQ(state.key, c.key);
        EXPECT_EQ(state.ascending, c.ascending);
        EXPECT_EQ(Column(proxy, 0), c.order) << "column " << c.column;
    }
    // A refresh keeps the order.
    model.Refresh({Entry("b", 1, 11, 20), Entry("C", 2, 1, 5), Entry("a", 3, 6, 30), Entry("B0", 4, 2, 1)}, {});
    proxy.Resort();
    EXPECT_EQ(Column(proxy, 0), (std::vector<QString>{"a", "b", "B0", "C"}));
}
