#pragma once
// The values of the Advanced Statistics dialog, worked out without a window: a copy of the
// monitor's counter table (following its totals or per-poll setting) and of the driver's second
// statistics record (always running totals), and the rows that show them. A read that fails
// zeroes its own copy; without a monitor both copies keep their last values.
#include <QString>

#include <array>
#include <cstdint>
#include <span>

#include "zelcore/WcDriverStatisticData.h"
#include "zelgui/monitor/WgAdapterMonitor.h"

class WmAdvancedStatisticsModel {
public:
    using Counters = std::array<uint64_t, WgAdapterMonitor::STATISTICS_COUNT>;

    // Where a row's value comes from.
    enum class Source {
        Counter,  // index: position in the counter table
        Record,   // index: byte offset in the second record, size: 4 or 8 bytes
        NoCts,    // RTS frames that got no CTS: counter 8 less counter 20
        None,     // a row that is never filled
    };
    struct Row {
        int label;
        unsigned stringId;
        int value;
        Source source;
        int index;
        int size;
        bool transmit;  // the Transmit group; else Receive
    };

    static constexpr int RTS_COUNTER = 8;
    static constexpr int CTS_COUNTER = 20;

    // Every row of the dialog, in the order it shows them.
    static std::span<const Row> Rows();
    static const Row* FindRow(int valueControl);

    // Reads both copies again from monitor (null: keeps them). The caller holds the library lock.
    void Refresh(const WgAdapterMonitor* monitor);

    uint64_t Value(const Row& row) const;
    // The value control's text: the full unsigned decimal; empty for a row never filled.
    QString ValueText(int valueControl) const;
    // RTS frames without a CTS. A CTS count above the RTS count (the two counters restarted apart,
    // or rounded apart over one poll) gives 0 rather than a wrapped-around number.
    uint64_t NoCtsFrames() const;

    const Counters& GetCounters() const { return m_counters; }
    const WcDriverStatisticData2& Record() const { return m_record; }

private:
    uint64_t RecordField(int offset, int size) const;

    Counters m_counters{};
    WcDriverStatisticData2 m_record{};
};
