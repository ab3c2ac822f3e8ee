#pragma once
// The Advanced Statistics dialog: the adapter's 802.11 frame counters in a Transmit and a Receive
// group, redrawn on a timer of the dialog's own until the user closes it. The values come from
// WmAdvancedStatisticsModel; the timer's reads never wait for the library lock: a tick that finds
// it busy is skipped and the next one tries again.

#include <cstdint>

#include "wmapp/status/WmAdvancedStatisticsModel.h"
#include "wmapp/window/WmRefreshingDialog.h"

class WmStatusSource;

class WmAdvancedStatistics : public WmRefreshingDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 137;
    static constexpr unsigned IDS_CAPTION = 2240;
    static constexpr int IDC_TRANSMIT_GROUP = 1007;
    static constexpr int IDC_RECEIVE_GROUP = 1008;
    static constexpr int TIMER_ID = 103;

    // source may be null (nothing to read) and must outlive the dialog.
    explicit WmAdvancedStatistics(WmStatusSource* source, QWidget* parent = nullptr);
    ~WmAdvancedStatistics() override;

    // Reads the monitor again and redraws; the caller holds the library lock.
    void Refresh() override;

    const WmAdvancedStatisticsModel& Model() const { return m_model; }

    // Context help topic of a control of this dialog; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    bool InitDialog() override;
    unsigned ControlHelpTopic(int controlId) const override { return HelpTopic(controlId); }

private:
    void BuildLayout();
    void ShowValues();

    WmStatusSource* m_source;
    WmAdvancedStatisticsModel m_model;
};
