#pragma once
// What the Connection Status dialog shows, worked out without a window: the active profile, the
// automatic profile selection, the monitor's link values, the adapter's address and the band
// badge. The badge is chosen at the first refresh that finds a monitor and again on request; the
// periodic refresh never changes a badge once there is one.
#include <QString>

#include <array>
#include <span>

class WgAdapterMonitor;
class WmConnectionStatusBadgeSource;
class WmStatusSource;

class WmConnectionStatusModel {
public:
    enum class Source { ActiveProfile, AutoProfileSelection, Monitor, IpAddress };
    struct Row {
        int label;
        unsigned stringId;
        int value;
        Source source;
        // For Source::Monitor: the getter that gives the formatted text.
        bool (*read)(WgAdapterMonitor& monitor, QString& text);
        bool shown;  // the access point rows are filled but never shown
    };

    static constexpr int IDC_ACTIVE_PROFILE = 1111;
    static constexpr int IDC_AUTO_PROFILE = 1112;
    static constexpr int IDC_LINK_STATUS = 1113;
    static constexpr int IDC_LINK_QUALITY = 1114;
    static constexpr int IDC_SSID = 1015;
    static constexpr int IDC_RX_RATE = 1037;
    static constexpr int IDC_TX_RATE = 1049;
    static constexpr int IDC_IP_ADDRESS = 1116;
    static constexpr int IDC_AP_NAME = 1021;
    static constexpr int IDC_AP_IP_ADDRESS = 1023;

    // Every row in the order the dialog shows them.
    static std::span<const Row> Rows();
    static const Row* FindRow(int valueControl);

    // Reads every text again; then chooses the badge when there is none yet and the source has a
    // monitor. The caller holds the library lock (the monitor's getters take it).
    void Refresh(WmStatusSource& source, WmConnectionStatusBadgeSource& badges);
    // Chooses the badge again from the adapter's present capabilities.
    void ChooseBadge(WmConnectionStatusBadgeSource& badges);

    // The value control's text; empty for an unknown control.
    QString Text(int valueControl) const;
    // The badge bitmap (WmConnectionStatusBadge), or WmConnectionStatusBadge::NONE.
    unsigned Badge() const { return m_badge; }

private:
    static constexpr size_t kRowCount = 10;
    std::array<QString, kRowCount> m_texts;
    unsigned m_badge = 0;
};
