#pragma once
// The Available Networks dialog: the networks the adapter sees, one row per access point or ad hoc
// cell, redrawn every five seconds from the adapter monitor's scan list. From a row the user
// activates the stored profile for that network, or, when there is none (or it needs fixing),
// closes the dialog with a request that the Profile Management page carries out.
#include <cstdint>

#include "platform/WindowMessage.h"
#include "wmapp/profiles/WmNetworkListModel.h"
#include "wmapp/profiles/WmNetworkRequest.h"
#include "wmapp/profiles/WmNetworkRow.h"
#include "wmapp/profiles/WmNetworkSortProxy.h"
#include "wmapp/window/WmRefreshingDialog.h"

class QModelIndex;
class QTreeView;
class WcProfile;
class WmProfileContext;

class WmAvailableNetworksDlg : public WmRefreshingDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 143;
    static constexpr unsigned IDS_CAPTION = 2370;
    static constexpr int TIMER_ID = 103;
    static constexpr uint32_t REFRESH_PERIOD = 5000;
    static constexpr int IDC_LIST = 1198;
    static constexpr int IDC_ACTIVATE = 1199;
    static constexpr int IDC_REFRESH = 1200;
    // The main window's request to scan again.
    static constexpr unsigned WM_REFRESH_BSSID_LIST = WM_APP + 60;

    // context must outlive the dialog; mainWindow (may be null) receives the scan requests.
    WmAvailableNetworksDlg(WmProfileContext& context, WindowMessageTarget* mainWindow, QWidget* parent = nullptr);
    ~WmAvailableNetworksDlg() override;

    // What the Profile Management page is to do once the dialog has closed.
    const WmNetworkRequest& Request() const { return m_request; }

    // One tick: the current connection, the Activate button and the list. The caller holds the
    // library lock.
    void Refresh() override;
    void UpdateConnectionInfo();
    void UpdateActivateButton();
    void RefreshNetworkList();

    // Refresh: asks the main window to scan again; the list shows the result at the next tick.
    void OnRefresh();
    // Activate: the selected row's network, when it has an SSID.
    void OnActivate();
    // A double-click on a cell of the list (an index of the list's own model).
    void OnDoubleClick(const QModelIndex& index);
    // A click on the header of the column at that position.
    void OnColumnClick(int column);
    // Activates the network of a row of the network model.
    void ActivateNetwork(int row);

    const WmNetworkListModel& Model() const { return m_model; }
    const WmNetworkSortProxy& Proxy() const { return m_proxy; }
    QTreeView* List() const { return m_list; }
    // Row of the network model that is selected, -1 for none.
    int SelectedRow() const;
    // Selects a row of the network model (-1 clears the selection).
    void SelectRow(int row);
    const WmNetworkRow::Connection& CurrentConnection() const { return m_current; }
    WcProfile* ActiveProfile() const { return m_activeProfile; }

    // Context help topic of a control of this dialog; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    bool InitDialog() override;
    unsigned ControlHelpTopic(int controlId) const override { return HelpTopic(controlId); }

private:
    void BuildLayout();
    void ReadActiveProfile();
    void ApplyColumnWidths();
    void ShowSortIndicator();

    WmProfileContext& m_context;
    WindowMessageTarget* m_mainWindow;
    WmNetworkListModel m_model;
    WmNetworkSortProxy m_proxy;
    QTreeView* m_list = nullptr;
    WmNetworkRequest m_request;
    WmNetworkRow::Connection m_current;
    WcProfile* m_activeProfile = nullptr;
    bool m_extended = false;
};
