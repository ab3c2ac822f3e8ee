#pragma once
// Everything the Advanced Status dialog shows, worked out without a window: the monitor's
// formatted values, the 802.11 and server based authentication texts, the preamble, the signal
// rows in dBm or percent, and the QoS text and row. Texts a refresh does not set keep the value of
// the previous one (or stay empty), as the dialog shows them between refreshes.
#include <QString>

#include <cstdint>
#include <span>

class WmAdvancedStatusSource;

struct WmAdvancedStatusView {
    QString networkName;
    QString serverAuthentication;
    QString encryption;
    QString authenticationType;
    QString integrityCheck;
    QString qos;
    QString apName;
    QString apIpAddress;
    QString apMacAddress;
    QString signalStrength;
    QString signalLabel;  // the label of the second signal row: noise level or signal quality
    QString signalValue;
    QString upTime;
    QString preamble;
    QString receiveRate;
    QString transmitRate;
    QString channel;
    QString frequency;
    bool qosVisible = false;
};

class WmAdvancedStatusModel {
public:
    static constexpr int IDC_SIGNAL_LABEL = 1010;
    static constexpr int IDC_SIGNAL_VALUE = 1011;
    static constexpr int IDC_QOS_LABEL = 1196;
    static constexpr int IDC_QOS = 1197;

    // One row of the dialog: its label (and the label's string), its value control and text.
    struct Row {
        int label;
        unsigned stringId;
        int value;
        QString WmAdvancedStatusView::*text;
        bool rightColumn;
    };
    // Every row, left column first, each column top to bottom.
    static std::span<const Row> Rows();
    static const Row* FindRow(int valueControl);

    // The signal rows' texts for one reading. dBm: the noise floor is a positive magnitude and
    // the RSSI counts above it, so noise 95 and RSSI 40 read -95 dBm and -55 dBm. Percent: the
    // signal quality as it is and the RSSI on the status page's bar scale.
    struct SignalTexts {
        QString label;
        QString value;
        QString strength;
    };
    static SignalTexts Signal(bool dbm, long noise, long quality, long rssi);

    // Reads every value again. The caller holds the library lock.
    void Refresh(WmAdvancedStatusSource& source);
    // Whether the QoS row shows: only for an adapter that offers QoS. Refresh asks it too.
    void RefreshQosRow(WmAdvancedStatusSource& source);
    const WmAdvancedStatusView& View() const { return m_view; }
    // The text a value control shows; empty for an unknown control.
    QString ValueText(int valueControl) const;

private:
    void ClearValues();

    WmAdvancedStatusView m_view;
};
