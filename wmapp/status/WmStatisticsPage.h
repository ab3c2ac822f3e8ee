#pragma once
// The Diagnostics page: the adapter's transmit and receive counters as WmStatisticsPageModel
// reads them, and the buttons to the Adapter Information and Advanced Statistics dialogs. The
// Advanced Statistics dialog runs modally from here with the monitor's refresh period.
#include <functional>

#include "wmapp/status/WmStatisticsPageModel.h"
#include "wmapp/window/WmAppPropPage.h"

class QDialog;
class WmStatusSource;

class WmStatisticsPage : public WmAppPropPage {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 147;
    static constexpr unsigned IDS_CAPTION = 2390;
    static constexpr int IDC_TRANSMIT_GROUP = 1025;
    static constexpr int IDC_RECEIVE_GROUP = 1026;
    static constexpr int IDC_ADAPTER_INFORMATION = 1162;
    static constexpr int IDC_ADVANCED_STATISTICS = 1144;
    static constexpr int IDC_TROUBLESHOOTING = 1182;

    // A value control and the counter slot it shows.
    struct CounterRow {
        int label;
        unsigned stringId;
        int value;
        int slot;
        bool transmit;
    };
    static const CounterRow COUNTER_ROWS[8];

    // Runs a dialog modally and answers its result; tests put their own in place of exec().
    using ModalRunner = std::function<int(QDialog&)>;

    // source may be null (nothing to read) and must outlive the page.
    explicit WmStatisticsPage(WmStatusSource* source = nullptr, QWidget* parent = nullptr);
    ~WmStatisticsPage() override;

    void RefreshPage() override;
    const WmStatisticsPageModel& Model() const { return m_model; }

    // What the Adapter Information button runs (the window opens that dialog).
    void SetAdapterInformationHandler(std::function<void()> handler) { m_onAdapterInformation = std::move(handler); }
    void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
    void OnAdapterInformation();
    // Opens Advanced Statistics with the monitor's refresh period; answers the dialog's result.
    int OnAdvancedStatistics();

    // Context help topic of a control of this page; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    bool OnInitDialog() override;

private:
    void BuildLayout();
    void ShowView();
    uint32_t MonitorRefreshPeriod() const;

    WmStatusSource* m_source;
    WmStatisticsPageModel m_model;
    std::function<void()> m_onAdapterInformation;
    ModalRunner m_runModal;
};
