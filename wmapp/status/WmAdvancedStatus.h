#pragma once
// The Advanced Status dialog: network, authentication, access point, signal, rates and channel of
// the adapter, redrawn on a timer of the dialog's own until the user closes it. The values come
// from WmAdvancedStatusModel; the timer's reads never wait for the library lock: a tick that finds
// it busy is skipped and the next one tries again. The refresh period is fixed at opening.

#include <cstdint>

#include "wmapp/status/WmAdvancedStatusModel.h"
#include "wmapp/window/WmRefreshingDialog.h"

class WgAdapterMonitor;
class WmAdvancedStatusSource;

class WmAdvancedStatus : public WmRefreshingDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 136;
    static constexpr unsigned IDS_CAPTION = 2210;
    static constexpr int TIMER_ID = 102;

    // source may be null (nothing to read) and must outlive the dialog.
    explicit WmAdvancedStatus(WmAdvancedStatusSource* source, QWidget* parent = nullptr);
    ~WmAdvancedStatus() override;

    // Runs the dialog modally with the monitor's refresh period; answers the dialog's result.
    static int Run(WmAdvancedStatusSource& source, QWidget* parent);

    // Reads the adapter again and redraws; the caller holds the library lock.
    void Refresh() override;

    const WmAdvancedStatusModel& Model() const { return m_model; }

    // Context help topic of a control of this dialog; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    bool InitDialog() override;
    unsigned ControlHelpTopic(int controlId) const override { return HelpTopic(controlId); }

private:
    void BuildLayout();
    void ShowValues();

    WmAdvancedStatusSource* m_source;
    WmAdvancedStatusModel m_model;
};
