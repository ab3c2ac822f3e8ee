#pragma once
// What the Diagnostics page shows, worked out without a window: a copy of the monitor's whole
// counter table (totals or per-poll changes, as the monitor's display setting says), whether the
// adapter can be asked for more (the page's two buttons), and whether the driver reports OEM
// features. Without a monitor the copy keeps its last values.
#include <QString>

#include <array>
#include <cstdint>

#include "zelgui/monitor/WgAdapterMonitor.h"

class WmStatusSource;

class WmStatisticsPageModel {
public:
    using Counters = std::array<uint64_t, WgAdapterMonitor::STATISTICS_COUNT>;

    // Reads the counters, the adapter's availability and the OEM flag again. The caller holds the
    // library lock or accepts waiting for it.
    void Refresh(WmStatusSource& source);

    const Counters& GetCounters() const { return m_counters; }
    bool ButtonsEnabled() const { return m_buttonsEnabled; }
    bool OemFeatures() const { return m_oemFeatures; }

    // A counter as the page writes it: the full unsigned decimal, no separators.
    static QString CounterText(uint64_t value);

private:
    Counters m_counters{};
    bool m_buttonsEnabled = false;
    bool m_oemFeatures = false;
};
