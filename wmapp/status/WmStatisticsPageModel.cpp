#include "wmapp/status/WmStatisticsPageModel.h"

#include "wmapp/status/WmStatusSource.h"

void WmStatisticsPageModel::Refresh(WmStatusSource& source) {
    if (WgAdapterMonitor* monitor = source.Monitor()) {
        Counters read{};
        // A failed read shows zeros rather than numbers of an earlier poll that look current.
        m_counters = monitor->GetDriverStatistics(read.data()) == WG_SUCCESS ? read : Counters{};
    }
    m_buttonsEnabled = !source.IsAdapterUnavailable();
    uint32_t features = 0;
    m_oemFeatures = source.GetOemFeatures(features) && features != 0;
}

QString WmStatisticsPageModel::CounterText(uint64_t value) { return QString::number(static_cast<qulonglong>(value)); }
