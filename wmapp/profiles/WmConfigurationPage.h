#pragma once
// The Profile Management page: the profiles of the client library's store with the active one
// marked, the selected profile's main settings, and New, Modify, Remove, Activate, Import, Export,
// Scan and Order Profiles, the Auto Select Profiles and Disable WLAN if LAN is Connected boxes.
// New and Modify run the profile editor and store what it returns. The page keeps no profile data:
// every step finds the profile again by its name in the store.
//
// The rules of its buttons, details, file names and limits live in window-less classes
// (WmProfileButtonRules, WmAutoSelectRule, WmProfileDetails, WmProfileFiles, WmProfileLimit); the
// page reads the store and the adapter, hands them over and shows the answers. Without a profile
// context it shows an empty list with every button disabled.
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wmapp/profiles/WmNetworkRequest.h"
#include "wmapp/profiles/WmProfileEditor.h"
#include "wmapp/profiles/WmProfileListModel.h"
#include "wmapp/window/WmAppPropPage.h"

class QCheckBox;
class QListView;
class QModelIndex;
class WcAdapter;
class WcProfile;
class WmProfileContext;
struct WcProfileData;
struct WgVirtualAdapter;

class WmConfigurationPage : public WmAppPropPage {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 138;
    static constexpr unsigned IDS_CAPTION = 2290;
    static constexpr unsigned IDS_SINGLE_SSID = 145;
    static constexpr unsigned IDS_PRODUCT_NAME = 8100;
    static constexpr unsigned IDS_ACTIVE_IN_USE = 2201;
    static constexpr unsigned IDS_INVALID_DATA = 2205;
    static constexpr unsigned IDS_STORE_FAILED = 2206;
    static constexpr unsigned IDS_NOT_KEPT = 2739;
    static constexpr unsigned IDS_ZERO_CONFIG_DISABLE_ON_LAN = 2527;
    static constexpr unsigned IDS_LIST_NAME = 2734;
    static constexpr unsigned IDS_REMOVE_FAILED = 2735;

    static constexpr int IDC_LIST = 1091;
    static constexpr int IDC_NEW = 1092;
    static constexpr int IDC_MODIFY = 1093;
    static constexpr int IDC_REMOVE = 1094;
    static constexpr int IDC_ACTIVATE = 1095;
    static constexpr int IDC_IMPORT = 1096;
    static constexpr int IDC_EXPORT = 1097;
    static constexpr int IDC_SCAN = 1098;
    static constexpr int IDC_ORDER = 1099;
    static constexpr int IDC_DETAILS = 1012;
    static constexpr int IDC_NETWORK_TYPE_LABEL = 1100;
    static constexpr int IDC_NETWORK_TYPE = 1101;
    static constexpr int IDC_SECURITY_LABEL = 1102;
    static constexpr int IDC_SECURITY = 1103;
    static constexpr int IDC_SSID1_LABEL = 1104;
    static constexpr int IDC_SSID1 = 1105;
    static constexpr int IDC_SSID2_LABEL = 1106;
    static constexpr int IDC_SSID2 = 1107;
    static constexpr int IDC_SSID3_LABEL = 1108;
    static constexpr int IDC_SSID3 = 1109;
    static constexpr int IDC_AUTO_SELECT = 1110;
    static constexpr int IDC_DISABLE_ON_LAN = 1212;

    // Window messages to the main window.
    static constexpr unsigned WM_REFRESH_BSSID_LIST = WM_APP + 60;
    static constexpr unsigned WM_DISABLE_ON_LAN = WM_APP + 130;

    // Runs the Available Networks dialog and answers what it asks the page to do.
    using NetworksDialogRunner = std::function<WmNetworkRequest(QWidget* parent)>;
    // Runs the order dialog on the usable profiles and the automatic selection list, which it
    // edits in place; true for OK.
    using OrderDialogRunner = std::function<bool(const QStringList& all, QStringList& autoList, QWidget* parent)>;

    // context may be null (nothing to show) and must outlive the page.
    explicit WmConfigurationPage(WmProfileContext* context = nullptr, QWidget* parent = nullptr);
    ~WmConfigurationPage() override;

    // The Available Networks and order dialogs unless replaced (tests script them).
    void SetNetworksDialogRunner(NetworksDialogRunner runner) { m_runNetworks = std::move(runner); }
    void SetOrderDialogRunner(OrderDialogRunner runner) { m_runOrder = std::move(runner); }
    // The editor the page runs; an empty runner means the editor sheet.
    void SetEditorRunner(WmProfileEditor::Runner runner);

    void RefreshPage() override;
    // The store changed: the list again, the selection kept where its profile still is.
    void ReloadList();

    // Opens the editor on a stored profile on page 0, 1 or 2. Before the page is set up the request
    // waits and runs at the end of its setup.
    void EditProfile(WcProfile* profile, int page);
    // Creates a profile in the editor; ssid and networkType come from a scan entry (empty, 1 for New).
    void NewProfile(const std::string& ssid, int networkType);
    // 0 valid, 1 security type not usable with the driver, 2 wireless mode not usable here, -1 no
    // profile. adapter may be null.
    int ValidateProfile(WcProfile* profile, WcAdapter* adapter);

    // Command handlers.
    void OnNew();
    void OnModify();
    void OnRemove();
    void OnActivate();
    void OnImport();
    void OnExport();
    void OnScan();
    void OnOrder();
    void OnAutoSelect();
    void OnDisableOnLAN();
    // A double click on a row of the list.
    void OnDoubleClick(int row);

    const WmProfileListModel& Model() const { return m_model; }
    QListView* List() const { return m_list; }
    // The selected row, -1 for none.
    int SelectedRow() const;
    // Selects and focuses a row and shows it; false outside the list.
    bool SelectRow(int row);
    bool HasDeferredEdit() const { return m_deferred.pending; }

    // Context help topic of a control of this page; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct DeferredEdit {
        bool pending = false;
        WcProfile* profile = nullptr;
        int page = 0;
    };

    void BuildLayout();
    void FillList();
    // Appends the profile's row; false when its name cannot be read.
    bool AddProfileItem(WcProfile* profile, WcProfile* active);
    void UpdateActiveProfile();
    // True when the list and the store disagree in count and the list must be filled again.
    bool UpdateButtons();
    void UpdateDetails();
    void UpdateAutoSelect();
    // True (and the message shown) when the store cannot take another profile.
    bool CheckProfileLimit();
    void FillVirtualAdapter(WgVirtualAdapter& adapter);
    void PostSelection();
    void OnSelectionChanged();

    // The store's profiles in store order; empty without a store.
    std::vector<WcProfile*> StoreProfiles();
    bool StoreCount(uint32_t& count);
    // The active profile as the store has it, or null.
    WcProfile* ActiveProfile();
    // The selected row's profile, or null.
    WcProfile* SelectedProfile();
    std::vector<std::string> AutoProfileNames();
    bool InAutoList(const std::string& name);
    bool AutoSelectChecked() const;
    // Whether the adapter can be used, read without waiting for the monitor: when its lock is busy
    // the last answer stands (only the first answer waits for it).
    bool AdapterUnavailable();
    // Selects the row holding the profile (found by identity in store order).
    void SelectProfile(WcProfile* profile);
    // Stores the edited record; false (and the message shown) on failure.
    bool StoreRecord(WcProfile* profile, const WcProfileData& record);
    void ShowStoreFailure(unsigned status);
    // A plain box under the product name, as the file steps show their messages.
    void ShowFileMessage(const QString& text);
    void PostToWindow(unsigned message, uintptr_t wParam = 0);

    WmProfileContext* m_context;
    WmProfileListModel m_model;
    QListView* m_list = nullptr;
    QCheckBox* m_autoSelect = nullptr;
    QCheckBox* m_disableOnLan = nullptr;
    NetworksDialogRunner m_runNetworks;
    OrderDialogRunner m_runOrder;
    WmProfileEditor::Runner m_runEditor;
    DeferredEdit m_deferred;
    bool m_ready = false;
    bool m_zeroConfigOn = false;
    bool m_activeIsHostBasedEap = false;
    bool m_refreshing = false;
    bool m_filling = false;
    std::optional<bool> m_adapterUnavailable;  // the last answer; none yet
};
