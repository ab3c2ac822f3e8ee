/*
 * Holds the dialog's row table and turns the monitor's two reads into a number for each row.
 * Refresh copies the counter table and the second record. Value picks a row's number by its
 * Source: a counter by position, a record field assembled byte by byte, or RTS less CTS. ValueText
 * gives the text the dialog draws, looked up by value control.
 */
#include "wmapp/status/WmAdvancedStatisticsModel.h"

#include <cstring>

namespace {

using Row = WmAdvancedStatisticsModel::Row;
using Src = WmAdvancedStatisticsModel::Source;

// Offsets in the second record (little-endian).
constexpr int DATA_RATE_MISMATCHES = 0;
constexpr int AP_MISMATCHES = 4;
constexpr int ASSOC_TIMEOUTS = 8;
constexpr int AUTH_TIMEOUTS = 12;
// From this field on, the offsets step by 8, matching the size 8 their rows read; the four fields
// before step by 4 for size-4 reads.
constexpr int CKIP_MIC_ERRORS = 16;
constexpr int CKIP_MIC_OK = 24;
constexpr int MIC_ERRORS = 32;
constexpr int MIC_OK = 40;

// Columns: label id, string id, value id, source, index, size, Transmit flag. Transmit rows come
// first, and the order here is the order shown.
constexpr Row kRows[] = {
    {1050, 2242, 1051, Src::Counter, 0, 8, true},
    {1052, 2243, 1053, Src::Counter, 6, 8, true},
    {1054, 2244, 1055, Src::Counter, 7, 8, true},
    {1056, 2245, 1057, Src::Counter, 9, 8, true},
    {1068, 2246, 1069, Src::Counter, 0, 8, true},  // every frame sent OK was acknowledged
    {1062, 2247, 1063, Src::Counter, 8, 8, true},
    {1058, 2248, 1059, Src::Counter, 20, 8, true},
    {1060, 2249, 1061, Src::NoCts, 0, 8, true},
    {1066, 2250, 1067, Src::Counter, 10, 8, true},
    {1064, 2251, 1065, Src::Counter, 6, 8, true},  // the driver counts retried data frames as retries
    {1070, 2253, 1071, Src::Counter, 17, 8, false},
    {1072, 2254, 1073, Src::Counter, 12, 8, false},
    {1074, 2255, 1075, Src::Counter, 23, 8, false},
    {1088, 2256, 1089, Src::Counter, 11, 8, false},
    {1076, 2257, 1077, Src::Counter, 18, 8, false},
    {1078, 2258, 1079, Src::Counter, 19, 8, false},
    {1090, 2259, 1148, Src::Record, AP_MISMATCHES, 4, false},
    {1149, 2260, 1150, Src::Record, DATA_RATE_MISMATCHES, 4, false},
    {1082, 2261, 1083, Src::Record, AUTH_TIMEOUTS, 4, false},
    {1157, 2262, 1158, Src::Counter, 21, 8, false},
    {1151, 2263, 1152, Src::Record, ASSOC_TIMEOUTS, 4, false},
    {1159, 2264, 1160, Src::Counter, 22, 8, false},
    {1086, 2265, 1087, Src::Record, MIC_OK, 8, false},
    {1084, 2266, 1085, Src::Record, MIC_ERRORS, 8, false},
    {1155, 2267, 1156, Src::Record, CKIP_MIC_OK, 8, false},
    {1153, 2268, 1154, Src::Record, CKIP_MIC_ERRORS, 8, false},
    {1080, 2269, 1081, Src::None, 0, 0, false},
};

}  // namespace

std::span<const Row> WmAdvancedStatisticsModel::Rows() { return kRows; }

// Matches value controls only; a label id or an unknown id gives null.
const Row* WmAdvancedStatisticsModel::FindRow(int valueControl) {
    for (const Row& row : kRows)
        if (row.value == valueControl) return &row;
    return nullptr;
}

void WmAdvancedStatisticsModel::Refresh(const WgAdapterMonitor* monitor) {
    if (!monitor) return;
    Counters counters{};
    // The read goes into a zeroed local table, and on failure m_counters becomes all zeros rather
    // than that local's contents after the failed call.
    m_counters = monitor->GetDriverStatistics(counters.data()) == WG_SUCCESS ? counters : Counters{};
    WcDriverStatisticData2 record{};
    // The record is copied only after a successful read; otherwise it is zeroed byte by byte.
    if (monitor->GetDriverStatisticsData2(&record) == WG_SUCCESS) m_record = record;
    else std::memset(&m_record, 0, sizeof m_record);
}

uint64_t WmAdvancedStatisticsModel::RecordField(int offset, int size) const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&m_record);
    uint64_t value = 0;
    // Builds the value from the highest byte down, so the bytes read as little-endian on any host:
    // bytes 01 02 03 04 at the offset, with size 4, give 0x04030201.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    return value;
}

uint64_t WmAdvancedStatisticsModel::NoCtsFrames() const {
    const uint64_t rts = m_counters[RTS_COUNTER];
    const uint64_t cts = m_counters[CTS_COUNTER];
    // For example, 100 RTS and 97 CTS give 3; 100 RTS and 105 CTS give 0.
    return rts >= cts ? rts - cts : 0;
}

uint64_t WmAdvancedStatisticsModel::Value(const Row& row) const {
    switch (row.source) {
    case Source::Counter: return m_counters[static_cast<size_t>(row.index)];
    case Source::Record: return RecordField(row.index, row.size);
    case Source::NoCts: return NoCtsFrames();
    case Source::None: break;
    }
    return 0;
}

QString WmAdvancedStatisticsModel::ValueText(int valueControl) const {
    const Row* row = FindRow(valueControl);
    // A missing row and a None row both give empty text, so the control shows nothing rather than
    // 0.
    if (!row || row->source == Source::None) return QString();
    return QString::number(static_cast<qulonglong>(Value(*row)));
}
