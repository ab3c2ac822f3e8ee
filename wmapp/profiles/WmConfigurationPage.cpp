/*
 * Lists the profiles held by the profile store, shows the details of the selected one, and runs
 * the commands that create, edit, remove, activate, import, export, order and scan for profiles.
 * The constructor builds the layout with every command disabled. OnInitDialog fills the list, sets
 * the button states, selects the active profile and then sets m_ready, which lets deferred edits
 * run. Each command reads or changes the store through m_context and then brings the list model
 * back in line with it. It does this by appending one row, updating rows in place, or refilling
 * the whole list when the counts disagree. UpdateButtons then feeds the page's state to
 * WmProfileButtonRules and refreshes the details box. The editor, networks and order dialogs are
 * reached through replaceable callables.
 */
#include "wmapp/profiles/WmConfigurationPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "platform/ZelvoPaths.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/profiles/WmAutoSelectRule.h"
#include "wmapp/profiles/WmAvailableNetworksDlg.h"
#include "wmapp/profiles/WmProfileButtonRules.h"
#include "wmapp/profiles/WmProfileContext.h"
#include "wmapp/profiles/WmProfileCredentials.h"
#include "wmapp/profiles/WmProfileDetails.h"
#include "wmapp/profiles/WmProfileFiles.h"
#include "wmapp/profiles/WmProfileLimit.h"
#include "wmapp/profiles/WmProfileMessages.h"
#include "wmapp/profiles/WmProfileValidator.h"
#include "wmapp/profiles/WmWaitCursor.h"
#include "wmapp/window/CIntlFileDialog.h"
#include "wmapp/window/WmHelp.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcAdapterConfig.h"
#include "zelcore/WcProfile.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/WcUtility.h"
#include "zelgui/editor/WgConfigPage.h"
#include "zelgui/editor/WgConfigSecurityClientEnvironment.h"
#include "zelgui/editor/WgOrderProfilesDlg.h"
#include "zelgui/editor/WgVirtualAdapter.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

namespace {

// The page's source name in its trace lines.
constexpr const char* kFile = "WmConfigurationPage";
// The caption resource passed to each WgHelper message box on this page, both the profile limit
// notice and the failed removal notice.
constexpr unsigned IDS_MAIN_CAPTION = 8102;

using Page = WmConfigurationPage;

// Pairs of control id and string resource that ApplyLabels sets in OnInitDialog. The table ends
// with a zero pair. The Modify button's text set here is later replaced by UpdateDetails with the
// text chosen for the selected record.
const WmLabel kLabels[] = {
    {WmDialogBase::CAPTION_ID, Page::IDS_CAPTION},
    {Page::IDC_DETAILS, 2291},
    {Page::IDC_NETWORK_TYPE_LABEL, 2292},
    {Page::IDC_SECURITY_LABEL, 2293},
    {Page::IDC_SSID1_LABEL, 2294},
    {Page::IDC_SSID2_LABEL, 2295},
    {Page::IDC_SSID3_LABEL, 2296},
    {Page::IDC_AUTO_SELECT, 2297},
    {Page::IDC_NEW, 2298},
    {Page::IDC_MODIFY, WmProfileDetails::IDS_MODIFY},
    {Page::IDC_REMOVE, 2300},
    {Page::IDC_ACTIVATE, 2301},
    {Page::IDC_IMPORT, 2302},
    {Page::IDC_EXPORT, 2303},
    {Page::IDC_SCAN, 2304},
    {Page::IDC_ORDER, 2305},
    {Page::IDC_DISABLE_ON_LAN, 2523},
    {0, 0},
};

// The buttons down the side of the list, in their order.
constexpr int kButtons[] = {Page::IDC_NEW,    Page::IDC_MODIFY, Page::IDC_REMOVE, Page::IDC_ACTIVATE,
                            Page::IDC_IMPORT, Page::IDC_EXPORT, Page::IDC_SCAN,   Page::IDC_ORDER};

// The details: label, value.
constexpr std::pair<int, int> kDetailRows[] = {
    {Page::IDC_NETWORK_TYPE_LABEL, Page::IDC_NETWORK_TYPE},
    {Page::IDC_SECURITY_LABEL, Page::IDC_SECURITY},
    {Page::IDC_SSID1_LABEL, Page::IDC_SSID1},
    {Page::IDC_SSID2_LABEL, Page::IDC_SSID2},
    {Page::IDC_SSID3_LABEL, Page::IDC_SSID3},
};

// Converts the store's name to a QString and compares the two names without regard to letter case,
// so "Home" and "HOME" count as the same name.
bool SameNameIgnoringCase(const std::string& a, const QString& b) {
    return QString::fromStdString(a).compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// m_runEditor starts as the real editor sheet. The networks and order runners are set just below,
// and BuildLayout runs last so that every control exists before any later call can reach it.
WmConfigurationPage::WmConfigurationPage(WmProfileContext* context, QWidget* parent)
    : WmAppPropPage(IDS_CAPTION, parent), m_context(context), m_runEditor(&WmProfileEditor::RunSheet) {
    // The real dialogs unless a test hands its own.
    m_runNetworks = [this](QWidget* owner) {
        // Without a context there is no store to scan against, so a default request is returned
        // and the dialog is never shown.
        if (!m_context) return WmNetworkRequest{};
        WmAvailableNetworksDlg dialog(*m_context, NotifyTarget(), owner);
        dialog.exec();
        // The dialog's Request carries what the user picked there: a profile to modify or a
        // network to make a profile for. OnScan acts on it after the dialog has closed.
        return dialog.Request();
    };
    // The order dialog edits autoList in place. Only an accepted dialog returns true, so OnOrder
    // writes nothing back when the user cancels.
    m_runOrder = [](const QStringList& all, QStringList& autoList, QWidget* owner) {
        WgOrderProfilesDlg dialog(all, autoList, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    BuildLayout();
}

WmConfigurationPage::~WmConfigurationPage() {
    // The view goes before the model it shows, so no selection signal reaches a page half gone.
    delete m_list;
    m_list = nullptr;
}

// An empty runner puts the real editor sheet back, so NewProfile and EditProfile never call an
// empty m_runEditor.
void WmConfigurationPage::SetEditorRunner(WmProfileEditor::Runner runner) {
    m_runEditor = runner ? std::move(runner) : WmProfileEditor::Runner(&WmProfileEditor::RunSheet);
}

// ---- layout ----

void WmConfigurationPage::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_list = new QListView(this);
    // The model is a member of the page, not of the view. setModel also creates the selection
    // model that the selectionChanged connection below needs, so that connection has to come after
    // this call.
    m_list->setModel(&m_model);
    // With single selection, SelectedRow can take the first selected row as the only one.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Names are never edited in the list; a rename happens only through the editor, followed by a
    // refill.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);  // a long list is laid out without measuring every row
    m_list->setIconSize(QSize(16, 16));
    // Registering the control under its id is what lets EnableControl, ShowControl and
    // SetControlText find it later.
    AddControl(IDC_LIST, m_list);
    top->addWidget(m_list, 1);

    auto* buttons = new QVBoxLayout;
    for (int id : kButtons) {
        auto* button = new QPushButton(this);
        // Keeps a focused side button from becoming the dialog's default button and taking the
        // Enter key.
        button->setAutoDefault(false);
        AddControl(id, button);
        buttons->addWidget(button);
        // The id is captured by value, so each button's lambda sends its own command to its
        // handler.
        connect(button, &QPushButton::clicked, this, [this, id] {
            switch (id) {
            case IDC_NEW: OnNew(); break;
            case IDC_MODIFY: OnModify(); break;
            case IDC_REMOVE: OnRemove(); break;
            case IDC_ACTIVATE: OnActivate(); break;
            case IDC_IMPORT: OnImport(); break;
            case IDC_EXPORT: OnExport(); break;
            case IDC_SCAN: OnScan(); break;
            case IDC_ORDER: OnOrder(); break;
            default: break;
            }
        });
    }
    // The stretch keeps the buttons packed at the top, beside the list.
    buttons->addStretch(1);
    top->addLayout(buttons);
    outer->addLayout(top, 1);

    auto* boxes = new QHBoxLayout;
    m_autoSelect = new QCheckBox(this);
    m_disableOnLan = new QCheckBox(this);
    AddControl(IDC_AUTO_SELECT, m_autoSelect);
    AddControl(IDC_DISABLE_ON_LAN, m_disableOnLan);
    // Only the user's clicks run the handlers; the page sets the boxes itself without them.
    connect(m_autoSelect, &QCheckBox::clicked, this, [this] { OnAutoSelect(); });
    connect(m_disableOnLan, &QCheckBox::clicked, this, [this] { OnDisableOnLAN(); });
    boxes->addWidget(m_autoSelect);
    boxes->addStretch(1);
    boxes->addWidget(m_disableOnLan);
    outer->addLayout(boxes);

    auto* details = new QGroupBox(this);
    AddControl(IDC_DETAILS, details);
    auto* grid = new QGridLayout(details);
    grid->setHorizontalSpacing(16);
    // Only the value column grows, so long network names get the extra width and the labels keep
    // theirs.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [labelId, valueId] : kDetailRows) {
        auto* label = new QLabel(details);
        auto* value = new QLabel(details);
        // The values can be selected with the mouse, so a network name can be copied from the
        // details.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // With the value as its buddy, the label's mnemonic moves focus to the value it names.
        label->setBuddy(value);
        AddControl(labelId, label);
        AddControl(valueId, value);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    outer->addWidget(details);

    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });
    // The double-clicked row is passed on, and OnDoubleClick checks it against both the store and
    // the model before it activates anything.
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) { OnDoubleClick(index.row()); });

    // Nothing can be done before the page has looked at the store.
    for (int id : kButtons) EnableControl(id, false);
    m_autoSelect->setEnabled(false);
    m_disableOnLan->setEnabled(false);
    // The second and third network names wait for a profile or an adapter that has them.
    for (int id : {IDC_SSID2_LABEL, IDC_SSID2, IDC_SSID3_LABEL, IDC_SSID3}) ShowControl(id, false);
}

bool WmConfigurationPage::OnInitDialog() {
    // The labels are applied first because the accessible names below are built from the label
    // texts.
    ApplyLabels(kLabels);
    const ResourceChain& chain = ResourceChain::Instance();
    m_list->setAccessibleName(chain.LoadString(IDS_LIST_NAME));
    // Without a context the page shows a single network name, under the single-name label.
    const bool threeSsids = m_context && m_context->SupportsThreeSSIDs();
    for (int id : {IDC_SSID2_LABEL, IDC_SSID2, IDC_SSID3_LABEL, IDC_SSID3}) ShowControl(id, threeSsids);
    if (!threeSsids) SetControlText(IDC_SSID1_LABEL, chain.LoadString(IDS_SINGLE_SSID));
    // The values say what they are to assistive tools: their labels' texts, without the colon.
    for (const auto& [labelId, valueId] : kDetailRows) {
        QString name = ControlText(labelId);
        // For example, "&Security:" becomes "Security": the mnemonic marker and any trailing
        // colons are removed.
        name.remove(QLatin1Char('&'));
        while (name.endsWith(QLatin1Char(':'))) name.chop(1);
        if (QWidget* value = Control(valueId)) value->setAccessibleName(name.trimmed());
    }
    // This state is remembered so that RefreshPage can notice when zero configuration has been
    // turned off since the last refresh.
    m_zeroConfigOn = m_context && m_context->IsZeroConfigEnabled();

    // The list is filled before UpdateButtons runs, because UpdateButtons compares the store's
    // count with the model's count and reads the selection.
    FillList();
    UpdateButtons();
    UpdateAutoSelect();
    if (m_context && m_context->AdapterConfig()) {
        const int active = m_context->GetActiveProfileIndex();
        // The active profile's index in the store is used as a row, which holds because the list
        // is filled in store order.
        if (active >= 0 && active < m_model.Count()) SelectRow(active);
    }
    // m_ready has to be set before the queued call runs, or EditProfile would only defer the
    // request again.
    m_ready = true;
    if (m_deferred.pending) {
        // The request runs once the setup is over, so its editor never opens inside whatever
        // asked for the page first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The request is checked again when the queued call runs. It is copied and cleared
                // before EditProfile starts, so the same request never opens the editor twice.
                if (!m_deferred.pending) return;
                const DeferredEdit request = m_deferred;
                m_deferred = DeferredEdit{};
                EditProfile(request.profile, request.page);
            },
            Qt::QueuedConnection);
    }
    return true;
}

// ---- reading the store ----

std::vector<WcProfile*> WmConfigurationPage::StoreProfiles() {
    // Walks the store from first to next and stops at the first failure or null profile. The
    // resulting order is the row order that FillList, UpdateActiveProfile and SelectProfile rely
    // on.
    std::vector<WcProfile*> profiles;
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    if (!store) return profiles;
    WcProfile* profile = nullptr;
    for (WcStatus status = store->GetFirstProfile(&profile); status == WC_STATUS_SUCCESS && profile;
         status = store->GetNextProfile(&profile))
        profiles.push_back(profile);
    return profiles;
}

bool WmConfigurationPage::StoreCount(uint32_t& count) {
    // count is zeroed first, so a caller that ignores the result, as UpdateButtons and OnRemove
    // do, sees zero when the store cannot be read.
    count = 0;
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    return store && store->GetProfileCount(&count) == WC_STATUS_SUCCESS;
}

// Looks up the active profile by name in the store. A missing context, store or name, or a failed
// lookup, gives null.
WcProfile* WmConfigurationPage::ActiveProfile() {
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    std::string name;
    WcProfile* active = nullptr;
    if (!store || !m_context->GetActiveProfileName(name) || store->GetProfileByName(name, &active) != WC_STATUS_SUCCESS)
        return nullptr;
    return active;
}

// The profile is found by the row's name, not by its index, so a store whose order has shifted
// still yields the named profile.
WcProfile* WmConfigurationPage::SelectedProfile() {
    const int row = SelectedRow();
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    const QString name = m_model.At(row).name;
    WcProfile* profile = nullptr;
    if (row < 0 || name.isEmpty() || !store ||
        store->GetProfileByName(name.toStdString(), &profile) != WC_STATUS_SUCCESS)
        return nullptr;
    return profile;
}

// Names that cannot be read are skipped, so the result may be shorter than the count the config
// reports.
std::vector<std::string> WmConfigurationPage::AutoProfileNames() {
    std::vector<std::string> names;
    WcAdapterConfig* config = m_context ? m_context->AdapterConfig() : nullptr;
    uint32_t count = 0;
    if (!config || config->GetAutoProfileCount(&count) != WC_STATUS_SUCCESS) return names;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (config->GetAutoProfileName(i, &name) == WC_STATUS_SUCCESS) names.push_back(name);
    }
    return names;
}

// Reads the adapter's auto list again on each call and compares names exactly, letter case
// included.
bool WmConfigurationPage::InAutoList(const std::string& name) {
    for (const std::string& entry : AutoProfileNames())
        if (entry == name) return true;
    return false;
}

bool WmConfigurationPage::AutoSelectChecked() const { return m_autoSelect->isChecked(); }

bool WmConfigurationPage::AdapterUnavailable() {
    if (!m_context) return true;
    // Only the very first answer is worth waiting for; later a busy monitor leaves the last one.
    if (auto lock = WmMonitorGate::TryLock(); lock.owns_lock() || !m_adapterUnavailable)
        m_adapterUnavailable = m_context->IsAdapterUnavailable();
    return *m_adapterUnavailable;
}

// ---- the list ----

int WmConfigurationPage::SelectedRow() const {
    // A selected row past the end of the model counts as no selection and gives -1.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    const int row = rows.first().row();
    return row < m_model.Count() ? row : -1;
}

// ClearAndSelect emits selectionChanged, so OnSelectionChanged runs unless the list is being
// filled. The view then takes focus and scrolls the row into view.
bool WmConfigurationPage::SelectRow(int row) {
    if (row < 0 || row >= m_model.Count()) return false;
    const QModelIndex index = m_model.index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->setFocus();
    m_list->scrollTo(index);
    return true;
}

// The profile's index in store order is taken as its row. The list is refilled first if its length
// differs from the store, so the index and the row agree. A profile the store no longer holds
// selects nothing.
void WmConfigurationPage::SelectProfile(WcProfile* profile) {
    const std::vector<WcProfile*> profiles = StoreProfiles();
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (profiles[i] != profile) continue;
        if (profiles.size() != static_cast<size_t>(m_model.Count())) FillList();
        SelectRow(static_cast<int>(i));
        return;
    }
}

void WmConfigurationPage::FillList() {
    // The selected name is kept before the reset, so the selection can follow its profile to a new
    // row afterwards.
    const int selected = SelectedRow();
    const QString keep = selected >= 0 ? m_model.At(selected).name : QString();
    std::vector<WmProfileListModel::Row> rows;
    uint32_t count = 0;
    if (StoreCount(count) && count > 0) {
        WcProfile* active = ActiveProfile();
        const std::vector<WcProfile*> profiles = StoreProfiles();
        rows.reserve(profiles.size());
        for (WcProfile* profile : profiles) {
            std::string name;
            if (profile->GetName(&name) != WC_STATUS_SUCCESS) continue;
            WcProfileData record;
            const bool read = profile->GetData(&record) == WC_STATUS_SUCCESS;
            // A profile whose record cannot be read still gets a row, with the infrastructure
            // icon.
            const int32_t type = read ? record.networkType : WC_NETWORK_TYPE_INFRASTRUCTURE;
            rows.push_back({QString::fromStdString(name), WmProfileListModel::IconFor(profile == active, type)});
            // The active profile's security type is stored here, and UpdateButtons and
            // UpdateAutoSelect use it to decide their states.
            if (profile == active && read) m_activeIsHostBasedEap = record.securityType == WC_SECURITY_HOST_BASED_EAP;
        }
        if (!active) m_activeIsHostBasedEap = false;
    }
    // m_filling makes OnSelectionChanged ignore the selection signals the model reset sends.
    m_filling = true;
    m_model.Reset(std::move(rows));
    m_filling = false;
    // The selection stays with its profile while that is still stored.
    if (!keep.isEmpty()) {
        // The kept name is looked up again because the profile's row may have moved. If the name
        // is gone, nothing is selected.
        const int row = m_model.Find(keep);
        if (row >= 0) SelectRow(row);
    }
}

// Appends at the end of the list. Callers use this only when the store holds exactly one profile
// more than the model, which is taken to be the new one. Returns false when the profile is null or
// its name cannot be read.
bool WmConfigurationPage::AddProfileItem(WcProfile* profile, WcProfile* active) {
    std::string name;
    if (!profile || profile->GetName(&name) != WC_STATUS_SUCCESS) return false;
    WcProfileData record;
    const int32_t type =
        profile->GetData(&record) == WC_STATUS_SUCCESS ? record.networkType : WC_NETWORK_TYPE_INFRASTRUCTURE;
    m_model.Append({QString::fromStdString(name), WmProfileListModel::IconFor(profile == active, type)});
    return true;
}

void WmConfigurationPage::UpdateActiveProfile() {
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    uint32_t count = 0;
    if (!store || !StoreCount(count)) return;
    // The store changed underneath: no row is matched against a profile it no longer holds.
    if (count != static_cast<uint32_t>(m_model.Count())) {
        FillList();
        return;
    }
    if (count == 0) return;
    std::string activeName;
    WcProfile* active = nullptr;
    // When the active profile cannot be found, active stays null, so every row gets the inactive
    // icon.
    if (!m_context->GetActiveProfileName(activeName)) {
        TracePrint("WmConfigurationPage::UpdateActiveProfile() Failed GetActiveProfileName\n");
    } else if (store->GetProfileByName(activeName, &active) != WC_STATUS_SUCCESS || !active) {
        active = nullptr;
        TracePrint("WmConfigurationPage::UpdateActiveProfile() Failed GetProfileByName\n");
    }
    bool hostBasedEap = false;
    int row = 0;
    WcProfile* profile = nullptr;
    // The loop is bounded by count, so profiles added to the store during the walk are not written
    // past the end of the model.
    for (WcStatus status = store->GetFirstProfile(&profile);
         status == WC_STATUS_SUCCESS && profile && row < static_cast<int>(count);
         status = store->GetNextProfile(&profile), ++row) {
        WcProfileData record;
        // continue still runs the increment step, so rows stay aligned with store order when one
        // record cannot be read.
        if (profile->GetData(&record) != WC_STATUS_SUCCESS) continue;
        // Only rows whose picture or name changed are redrawn.
        m_model.Update(row, {QString::fromStdString(record.profileName),
                             WmProfileListModel::IconFor(profile == active, record.networkType)});
        if (profile == active) hostBasedEap = record.securityType == WC_SECURITY_HOST_BASED_EAP;
    }
    m_activeIsHostBasedEap = hostBasedEap;
    // The store ran out before count profiles were walked, so the rows no longer match it and the
    // list is rebuilt.
    if (row != static_cast<int>(count)) FillList();
}

void WmConfigurationPage::OnSelectionChanged() {
    if (m_filling) return;
    PostSelection();
    // PostSelection does nothing when there is no selection, so the button states for an empty
    // selection are set here.
    if (SelectedRow() < 0) UpdateButtons();
}

void WmConfigurationPage::PostSelection() {
    const int row = SelectedRow();
    if (row < 0 || m_model.At(row).name.isEmpty()) return;
    UpdateButtons();
    m_list->scrollTo(m_model.index(row));
}

// ---- refreshing ----

void WmConfigurationPage::RefreshPage() {
    // Before setup has finished there is no list to refresh, so the page only makes sure that it
    // gets initialized.
    EnsureInitialized();
    if (!m_ready) return;
    // UpdateButtons returns true when the store's count and the list's count differ. The list is
    // then refilled and the buttons are worked out again against the new rows.
    if (UpdateButtons()) {
        FillList();
        UpdateButtons();
    }
    const bool zeroConfigOn = m_context && m_context->IsZeroConfigEnabled();
    // Zero configuration has been turned off since the last refresh, so the list is redrawn and
    // the buttons are worked out again.
    if (m_zeroConfigOn && !zeroConfigOn) {
        m_list->setFocus();
        m_list->viewport()->update();
        UpdateButtons();
    }
    m_zeroConfigOn = zeroConfigOn;
    UpdateActiveProfile();
}

void WmConfigurationPage::ReloadList() {
    if (!m_ready) return;
    if (m_context && m_context->AdapterConfig()) {
        // m_refreshing keeps OnDoubleClick from activating a row while the list is being rebuilt.
        m_refreshing = true;
        FillList();
        m_list->setFocus();
        // A selection the user made stays; otherwise the active profile is shown.
        if (SelectedRow() < 0) {
            const int active = m_context->GetActiveProfileIndex();
            if (active >= 0 && active < m_model.Count()) SelectRow(active);
        }
        m_refreshing = false;
        UpdateButtons();
    } else {
        // Without an adapter config there is nothing to select by default, so only the rows and
        // the details box are refreshed.
        FillList();
        UpdateDetails();
    }
    UpdateAutoSelect();
}

bool WmConfigurationPage::UpdateButtons() {
    WmProfileButtonRules::Input in;
    WcAdapterConfig* config = m_context ? m_context->AdapterConfig() : nullptr;
    in.hasAdapterConfig = config != nullptr;
    if (m_context) {
        in.adapterUnavailable = AdapterUnavailable();
        in.vendor = m_context->GetVendor();
        in.activeSuppType = m_context->GetActiveSuppType();
        in.forceAutoProfile = m_context->GetInstallOption(WmProfileContext::OPTION_FORCE_AUTO_PROFILE) != 0;
        in.usePrivateProfiles = m_context->GetInstallOption(WmProfileContext::OPTION_USE_PRIVATE_PROFILES) != 0;
        in.disableOnLan = m_context->GetInstallOption(WmProfileContext::OPTION_DISABLE_ON_LAN);
        // The first five install options are passed along, by their index, as the permission
        // flags.
        for (int i = 0; i < 5; ++i) in.permissions[static_cast<size_t>(i)] = m_context->GetInstallOption(i);
    }
    const bool usable =
        in.hasAdapterConfig && !in.adapterUnavailable && !WmProfileButtonRules::IsLocked(in.vendor, in.activeSuppType);
    // UpdateAutoSelect runs first, so the box's enabled and checked states read just below already
    // follow the auto-select rule.
    if (usable) UpdateAutoSelect();
    in.activeIsHostBasedEap = m_activeIsHostBasedEap;
    in.autoSelectEnabled = m_autoSelect->isEnabled();
    in.autoSelectChecked = m_autoSelect->isChecked();
    const int row = SelectedRow();
    const QString selected = m_model.At(row).name;
    in.hasSelection = row >= 0;
    if (usable && in.hasSelection) {
        uint32_t autoCount = 0;
        if (config->GetAutoProfileCount(&autoCount) == WC_STATUS_SUCCESS) in.autoProfileCount = autoCount;
        std::string activeName;
        // When the active name cannot be read it stays empty, so no named row counts as active.
        if (!m_context->GetActiveProfileName(activeName)) activeName.clear();
        in.selectedIsActive = QString::fromStdString(activeName) == selected;
        in.selectedInAutoList = InAutoList(selected.toStdString());
        WcProfileData record;
        if (WcProfile* profile = SelectedProfile(); profile && profile->GetData(&record) == WC_STATUS_SUCCESS) {
            in.selectedRecordRead = true;
            in.selectedScope = record.ownerScope;
            in.selectedLocked = record.locked != 0;
        }
    } else if (usable) {
        uint32_t autoCount = 0;
        if (config->GetAutoProfileCount(&autoCount) == WC_STATUS_SUCCESS) in.autoProfileCount = autoCount;
    }

    const WmProfileButtonRules::States s = WmProfileButtonRules::Decide(in);
    EnableControl(IDC_NEW, s.newProfile);
    EnableControl(IDC_MODIFY, s.modify);
    EnableControl(IDC_REMOVE, s.remove);
    EnableControl(IDC_ACTIVATE, s.activate);
    EnableControl(IDC_IMPORT, s.importProfile);
    EnableControl(IDC_EXPORT, s.exportProfile);
    EnableControl(IDC_SCAN, s.scan);
    EnableControl(IDC_ORDER, s.order);
    m_autoSelect->setEnabled(s.autoSelectEnabled);
    m_autoSelect->setChecked(s.autoSelectChecked);
    m_disableOnLan->setEnabled(s.disableOnLanEnabled);
    m_disableOnLan->setChecked(s.disableOnLanChecked);

    // The details are shown only when the list matches the store. For example, with 5 stored
    // profiles and 4 rows this returns true and leaves the details as they were, so RefreshPage
    // can refill the list.
    uint32_t count = 0;
    StoreCount(count);
    if (count != static_cast<uint32_t>(m_model.Count())) return true;
    UpdateDetails();
    return false;
}

void WmConfigurationPage::UpdateDetails() {
    // The details start empty and stay empty when nothing is selected, the adapter is unavailable,
    // or the record cannot be read.
    WmProfileDetails details = WmProfileDetails::Empty();
    bool read = false;
    if (SelectedRow() >= 0 && m_context && !AdapterUnavailable()) {
        WcProfileData record;
        if (WcProfile* profile = SelectedProfile(); profile && profile->GetData(&record) == WC_STATUS_SUCCESS) {
            details = WmProfileDetails::Describe(record);
            read = true;
        }
    }
    SetControlText(IDC_SECURITY, details.securityMode);
    SetControlText(IDC_NETWORK_TYPE, details.networkType);
    SetControlText(IDC_SSID1, details.ssid1);
    SetControlText(IDC_SSID2, details.ssid2);
    SetControlText(IDC_SSID3, details.ssid3);
    // The extra network-name rows are shown or hidden only after a record was read, so with no
    // selection they keep their last state.
    if (read)
        for (int id : {IDC_SSID2_LABEL, IDC_SSID2, IDC_SSID3_LABEL, IDC_SSID3}) ShowControl(id, details.showMoreSsids);
    // The Modify button's caption follows the selected record through modifyTextId, including the
    // one for empty details.
    SetControlText(IDC_MODIFY, ResourceChain::Instance().LoadString(details.modifyTextId));
}

void WmConfigurationPage::UpdateAutoSelect() {
    WcAdapterConfig* config = m_context ? m_context->AdapterConfig() : nullptr;
    if (!config) return;
    WmAutoSelectRule::Input in;
    // A count that cannot be read counts as an empty auto list.
    if (config->GetAutoProfileCount(&in.autoProfileCount) != WC_STATUS_SUCCESS) in.autoProfileCount = 0;
    uint32_t aps = 0;
    // apsKnown records whether the adapter answered at all, apart from what it answered.
    in.apsKnown = config->IsAPSActive(&aps) == WC_STATUS_SUCCESS;
    in.aps = aps != 0;
    in.forceAutoProfile = m_context->GetInstallOption(WmProfileContext::OPTION_FORCE_AUTO_PROFILE) != 0;
    in.activeIsHostBasedEap = m_activeIsHostBasedEap;
    in.boxEnabled = m_autoSelect->isEnabled();
    in.boxChecked = m_autoSelect->isChecked();
    const WmAutoSelectRule::Outcome out = WmAutoSelectRule::Decide(in);
    m_autoSelect->setEnabled(out.boxEnabled);
    m_autoSelect->setChecked(out.boxChecked);
    if (out.orderDisabled) EnableControl(IDC_ORDER, false);
    // The rule may write the automatic selection state back to the adapter.
    if (out.setAps) config->SetAPSActive(*out.setAps ? 1 : 0);
    // OnAutoSelect writes the box's state to the adapter and then calls UpdateButtons.
    if (out.runHandler) OnAutoSelect();
}

bool WmConfigurationPage::CheckProfileLimit() {
    uint32_t count = 0;
    const bool known = StoreCount(count);
    // MessageId gives 0 when no notice is due. Any other id means the user is told about the limit
    // and the caller must stop, which the true return signals.
    const unsigned message = WmProfileLimit::MessageId(known, count);
    if (message == 0) return false;
    const ResourceChain& chain = ResourceChain::Instance();
    QString product = chain.LoadString(IDS_PRODUCT_NAME);
    // An empty product-name resource falls back to a built-in name, so the formatted message is
    // never left with an empty name.
    if (product.isEmpty()) product = QStringLiteral("Zelvo");
    WgHelper::ShowMessageBox(this, chain.FormatString(message, {product}), IDS_MAIN_CAPTION, WgMessageBoxStyle::MB_OK);
    return true;
}

void WmConfigurationPage::FillVirtualAdapter(WgVirtualAdapter& adapter) {
    // The adapter is reset first, so fields left unset below keep their default values.
    adapter = WgVirtualAdapter();
    if (!m_context) return;
    WcUtility* utility = m_context->Utility();
    if (!utility || utility->GetAdapterCapabilities(m_context->Adapter(), &adapter.capabilities) != WC_STATUS_SUCCESS)
        adapter.capabilities = WcAdapterCapabilities{};
    std::string country;
    if (m_context->GetCountry(country)) adapter.countryCode = QString::fromStdString(country);
    adapter.activeSupplicant = static_cast<int32_t>(m_context->GetActiveSuppType());
    for (WcProfile* profile : StoreProfiles()) {
        std::string name;
        // Every stored name is passed along, so the editor knows which names are already taken.
        if (profile->GetName(&name) == WC_STATUS_SUCCESS) adapter.existingProfiles << QString::fromStdString(name);
    }
    adapter.allowAutoPac =
        static_cast<int32_t>(m_context->GetInstallOption(WmProfileContext::OPTION_ALLOW_MODIFY_AUTO_PAC));
    adapter.adminMode = 0;
}

// ---- profiles ----

int WmConfigurationPage::ValidateProfile(WcProfile* profile, WcAdapter* adapter) {
    // Without a context the validator gets a null utility.
    return WmProfileValidator::ValidateProfile(m_context ? m_context->Utility() : nullptr, profile, adapter);
}

void WmConfigurationPage::ShowStoreFailure(unsigned status) {
    // Both storage error codes lead to the store-failed message. Any other status, apart from not
    // supported, is shown as invalid data.
    const bool storage = status == WC_STATUS_STORAGE_ERROR || status == WC_STATUS_STORAGE_ERROR_WRITE;
    // A valid record the client library cannot keep (a method or key its network service lacks).
    if (status == WC_STATUS_NOT_SUPPORTED) WmProfileMessages::Show(this, IDS_NOT_KEPT);
    else WmProfileMessages::Show(this, storage ? IDS_STORE_FAILED : IDS_INVALID_DATA);
}

void WmConfigurationPage::NewProfile(const std::string& ssid, int networkType) {
    if (!m_context) return;
    // The limit is checked before the editor opens, so the user never fills in a profile that
    // could not be stored.
    if (CheckProfileLimit()) {
        TracePrint("MAX_PROFILE_COUNT reached. Cannot create more profiles\n");
        return;
    }
    WmProfileMessages::WarnOtherClientSoftware(*m_context, this);
    if (!m_context->ProfileManager()) {
        TracePrint("%s ProfileManager not found\n", kFile);
        return;
    }
    WcProfileData record;
    // Every new profile starts from the shared helper's defaults, and the scan choice and scope
    // are laid over them.
    if (WgHelper::Shared().GetProfileDefaults(&record) != WG_SUCCESS) {
        TracePrint("%s GetProfileDefaults Failed\n", kFile);
        return;
    }
    bool activateAfterwards = false;
    if (!ssid.empty()) {
        // A network chosen from the scan list is joined at once unless automatic selection decides.
        activateAfterwards = !AutoSelectChecked();
        record.ssid[0] = ssid;
        record.networkType = networkType;
        // A new ad hoc profile gets preambleShortLong set to 0.
        if (networkType == WC_NETWORK_TYPE_ADHOC) record.preambleShortLong = 0;
    }
    // With private profiles turned on, the new profile belongs to the user who is logged on.
    if (m_context->GetInstallOption(WmProfileContext::OPTION_USE_PRIVATE_PROFILES)) {
        record.ownerScope = WC_OWNER_SCOPE_PRIVATE;
        record.ownerUserName = WgConfigSecurityClientEnvironment::CurrentLogonName().toStdString();
    }
    WgVirtualAdapter adapter;
    FillVirtualAdapter(adapter);
    // The store tells names apart ignoring letter case, and so does the editor.
    for (const QString& name : adapter.existingProfiles)
        if (SameNameIgnoringCase(record.profileName, name)) record.profileName.clear();

    // When the runner returns false, nothing is created and the store is left as it was.
    if (!m_runEditor(adapter, record, false, WgConfigSheetHost::GENERAL, window())) return;

    WcProfile* profile = nullptr;
    WcStatus status = WC_STATUS_SUCCESS;
    {
        WmWaitCursor wait;
        WcProfileManager* store = m_context->ProfileManager();
        // With no store, the status is set to a storage error, so the failure message below still
        // appears.
        status = store ? store->CreateProfile(0, &profile) : WC_STATUS_STORAGE_ERROR;
        if (status == WC_STATUS_SUCCESS && !profile) status = WC_STATUS_STORAGE_ERROR;
        if (status != WC_STATUS_SUCCESS) {
            TracePrint("%s ProfileManager failed to create a profile\n", kFile);
        } else if ((status = profile->SetData(&record)) != WC_STATUS_SUCCESS) {
            // Not stored: the half-made profile goes.
            store->DeleteProfile(profile);
        } else {
            uint32_t count = 0;
            // One row is appended only when the store grew by exactly one profile. Any other count
            // means the store changed in other ways, so the list is rebuilt.
            if (StoreCount(count) && count == static_cast<uint32_t>(m_model.Count()) + 1)
                AddProfileItem(profile, ActiveProfile());
            else FillList();
            SelectProfile(profile);
            if (activateAfterwards) {
                // Activation happens only after the profile is stored and selected, and a
                // successful activation refreshes the row icons.
                if (m_context->SetActiveProfile(profile, WC_ACTIVATE_NORMAL)) UpdateActiveProfile();
                else TracePrint("%s Failed to activate new profile\n", kFile);
            }
        }
    }
    // The failure message comes after the wait cursor's scope has ended, so the normal cursor is
    // back while the message box is open.
    if (status != WC_STATUS_SUCCESS) {
        ShowStoreFailure(status);
        UpdateButtons();
        return;
    }
    PostSelection();
}

bool WmConfigurationPage::StoreRecord(WcProfile* profile, const WcProfileData& record) {
    WcStatus status;
    {
        WmWaitCursor wait;
        // The wait cursor covers only the write. The message box below is shown with the normal
        // cursor.
        status = profile->SetData(&record);
    }
    if (status == WC_STATUS_SUCCESS) return true;
    ShowStoreFailure(status);
    return false;
}

void WmConfigurationPage::EditProfile(WcProfile* profile, int page) {
    if (!m_ready) {
        // Before setup has finished the request is only recorded, and a later request replaces an
        // earlier one. OnInitDialog queues the recorded request.
        m_deferred = DeferredEdit{true, profile, page};
        return;
    }
    if (!m_context) return;
    WmProfileMessages::WarnOtherClientSoftware(*m_context, this);
    WcProfileManager* store = m_context->ProfileManager();
    WcProfileData stored;
    if (!profile || !store || profile->GetData(&stored) != WC_STATUS_SUCCESS) {
        TracePrint("Failed to get Profile\n");
        UpdateButtons();
        return;
    }
    // The profile may come from the list, the networks list or the main window: whether it is the
    // active one is asked of the store, not of the list's selection.
    bool isActive = profile == ActiveProfile();
    WgVirtualAdapter adapter;
    FillVirtualAdapter(adapter);
    // edited starts as a copy of stored, so the comparison after the editor tells whether anything
    // changed.
    WcProfileData edited = stored;
    bool inAutoList = InAutoList(stored.profileName);

    // With private profiles the user edits a copy of a profile shared by all users, under a name
    // of its own; the shared profile stays as it is.
    WcProfile* target = profile;
    WcProfile* copy = nullptr;
    // A copy is made only when private profiles are turned on and the profile is shared by all
    // users. If the copy fails, the shared profile itself is edited.
    if (m_context->GetInstallOption(WmProfileContext::OPTION_USE_PRIVATE_PROFILES) &&
        stored.ownerScope == WC_OWNER_SCOPE_ALL_USERS && store->CopyProfile(profile, &copy) == WC_STATUS_SUCCESS &&
        copy) {
        // stored is read again from the copy, so the later comparison and the credential check are
        // made against the copy. A copy that cannot be read is deleted, and the original is edited
        // instead.
        if (copy->GetData(&stored) == WC_STATUS_SUCCESS) {
            edited = stored;
            edited.profileName.clear();
            edited.ownerScope = WC_OWNER_SCOPE_PRIVATE;
            edited.ownerUserName = WgConfigSecurityClientEnvironment::CurrentLogonName().toStdString();
            target = copy;
            // The copy is new and is in no list, so it is neither reconnected nor shown as part of
            // the auto list.
            isActive = false;
            inAutoList = false;
        } else {
            store->DeleteProfile(copy);
            copy = nullptr;
        }
    }

    // Only the security and advanced pages are honoured as start pages. OnModify and OnActivate
    // pass the validator's result here, and any other value opens the general page.
    const int startPage =
        page == WgConfigSheetHost::SECURITY || page == WgConfigSheetHost::ADVANCED ? page : WgConfigSheetHost::GENERAL;
    bool kept = false;
    // The record is written only when the editor was accepted and something actually changed.
    if (m_runEditor(adapter, edited, inAutoList, startPage, window()) && !(edited == stored)) {
        if (StoreRecord(target, edited)) {
            kept = true;
            // The adapter connects again with what was changed.
            if (isActive) m_context->SetActiveProfile(target, WC_ACTIVATE_NORMAL);
            // A rename means the row must be found by its new name, so the list is rebuilt;
            // otherwise the icons are updated in place.
            if (edited.profileName != stored.profileName) FillList();
            else UpdateActiveProfile();
            // Cached credentials are cleared only for security types that cache them and only when
            // the credential fields changed.
            if (WmProfileCredentials::AreCached(stored.securityType) && WmProfileCredentials::Changed(stored, edited))
                m_context->ClearCachedCredentials(target);
            m_list->setFocus();
            m_list->viewport()->update();
            SelectProfile(target);
        }
    }
    // A copy that was not stored is never left behind.
    if (copy && !kept) store->DeleteProfile(copy);
    UpdateButtons();
}

// ---- commands ----

void WmConfigurationPage::OnNew() { NewProfile(std::string(), WC_NETWORK_TYPE_INFRASTRUCTURE); }

void WmConfigurationPage::OnModify() {
    if (SelectedRow() < 0 || !m_context) return;
    WcProfile* profile = SelectedProfile();
    if (!profile) {
        TracePrint("Failed to get Profile\n");
        return;
    }
    const int result = ValidateProfile(profile, nullptr);
    // A valid profile opens on the general page. For an invalid one, the validator's result also
    // serves as the page to start on, once the user agrees.
    if (result == WmProfileValidator::VALID) EditProfile(profile, WgConfigSheetHost::GENERAL);
    else if (WmProfileMessages::AskToModifyInvalid(this, result)) EditProfile(profile, result);
}

void WmConfigurationPage::OnActivate() {
    const int row = SelectedRow();
    if (row < 0 || m_model.At(row).name.isEmpty() || !m_context) return;
    const DWORD suppType = m_context->GetActiveSuppType();
    // These notices only inform the user; activation carries on after them.
    if (suppType == 2) WmProfileMessages::Show(this, WmProfileMessages::IDS_THIRD_PARTY_CONTROLS);
    WcProfile* profile = SelectedProfile();
    bool selectedIsHostBasedEap = false;
    WcProfileData record;
    if (profile && profile->GetData(&record) == WC_STATUS_SUCCESS)
        selectedIsHostBasedEap = record.securityType == WC_SECURITY_HOST_BASED_EAP;
    if (suppType == 1 && (selectedIsHostBasedEap || !m_activeIsHostBasedEap))
        WmProfileMessages::Show(this, WmProfileMessages::IDS_ZERO_CONFIG_CONTROLS);
    // The notices above may appear even when the selected profile cannot be found; only then does
    // the command stop.
    if (!profile) return;
    // Activation validates against the real adapter, while OnModify validates with no adapter.
    const int result = ValidateProfile(profile, m_context->Adapter());
    if (result != WmProfileValidator::VALID) {
        if (WmProfileMessages::AskToModifyInvalid(this, result)) EditProfile(profile, result);
        return;
    }
    // The icons and buttons are refreshed only when the context accepted the activation.
    if (m_context->SetActiveProfile(profile, WC_ACTIVATE_NORMAL)) {
        UpdateActiveProfile();
        UpdateButtons();
    }
}

void WmConfigurationPage::OnDoubleClick(int row) {
    uint32_t count = 0;
    // A double click activates only when the Activate button is enabled, no reload is running, and
    // the row exists in both the store and the model.
    if (!IsControlEnabled(IDC_ACTIVATE) || m_refreshing || row < 0 || !StoreCount(count) ||
        row >= static_cast<int>(count) || row >= m_model.Count())
        return;
    OnActivate();
}

void WmConfigurationPage::OnRemove() {
    const int row = SelectedRow();
    if (row < 0 || !m_context) return;
    WcProfileManager* store = m_context->ProfileManager();
    WcProfile* profile = SelectedProfile();
    // The active profile is never removed; the user is told, and focus goes back to the list.
    if (profile && profile == ActiveProfile()) {
        WmProfileMessages::Show(this, IDS_ACTIVE_IN_USE);
        m_list->setFocus();
        return;
    }
    if (profile && store) {
        // Cached credentials are cleared before the delete, while the profile pointer is still
        // held.
        m_context->ClearCachedCredentials(profile);
        if (store->DeleteProfile(profile) != WC_STATUS_SUCCESS) {
            // The profile is still stored, so its row stays: the list shows the store again.
            TracePrint("WmConfigurationPage::OnRemove() Failed DeleteProfile\n");
            const QString name = m_model.At(row).name;
            WgHelper::ShowMessageBox(this, ResourceChain::Instance().FormatString(IDS_REMOVE_FAILED, {name}),
                                     IDS_MAIN_CAPTION, WgMessageBoxStyle::MB_OK);
            FillList();
            UpdateButtons();
            return;
        }
    }
    // The row is dropped even when no profile was found for it. The count check below rebuilds the
    // list whenever it no longer matches the store.
    m_model.Remove(row);
    uint32_t count = 0;
    StoreCount(count);
    if (count != static_cast<uint32_t>(m_model.Count())) FillList();
    // The selection stays at the same position, or moves up one when the last row was removed. For
    // example, removing row 3 of 4 leaves 3 profiles, and row 2 is selected. When the list becomes
    // empty, SelectRow fails and the selection is cleared.
    const int next = row < static_cast<int>(count) || row == 0 ? row : row - 1;
    if (!SelectRow(next)) m_list->selectionModel()->clearSelection();
    PostSelection();
    UpdateButtons();
}

void WmConfigurationPage::ShowFileMessage(const QString& text) {
    // File notices carry the product name as their caption, not the page's caption.
    MessageBox::Show(ResourceChain::Instance().LoadString(IDS_PRODUCT_NAME), text, MessageBox::Buttons::Ok,
                     MessageBox::Icon::None, this);
}

void WmConfigurationPage::OnExport() {
    const int row = SelectedRow();
    const ResourceChain& chain = ResourceChain::Instance();
    if (row < 0) {
        ShowFileMessage(chain.LoadString(WmProfileFiles::IDS_SELECT_PROFILE));
        return;
    }
    // The name is read before the file dialog opens. The profile is then looked up by that name
    // afterwards, because the store may have changed while the dialog was open.
    const QString name = m_model.At(row).name;
    CIntlFileDialog dialog(
        false, QStringLiteral("prf"),
        WmProfileFiles::ExportFileName(QString::fromStdString(ZelvoPaths::AppDir()), name),
        CIntlFileDialog::OFN_OVERWRITEPROMPT | CIntlFileDialog::OFN_PATHMUSTEXIST | CIntlFileDialog::OFN_HIDEREADONLY,
        chain.LoadString(WmProfileFiles::IDS_FILTER), this);
    dialog.SetTitle(chain.LoadString(WmProfileFiles::IDS_EXPORT_TITLE));
    if (dialog.DoModal() != CIntlFileDialog::IDOK) return;
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    if (!store) return;
    const QString path = dialog.GetPathName();
    WcProfile* profile = nullptr;
    if (store->GetProfileByName(name.toStdString(), &profile) != WC_STATUS_SUCCESS || !profile) {
        // The profile is gone from the store, so the user is told and the list is rebuilt to match
        // the store.
        ShowFileMessage(chain.FormatString(WmProfileFiles::IDS_PROFILE_GONE, {name}));
        FillList();
        UpdateButtons();
        return;
    }
    if (store->ExportProfile(profile, path.toStdString(), std::string()) != WC_STATUS_SUCCESS) {
        TracePrint("WmConfigurationPage::OnExport() Failed ExportProfile\n");
        ShowFileMessage(chain.FormatString(WmProfileFiles::IDS_EXPORT_FAILED, {name, path}));
    }
}

void WmConfigurationPage::OnImport() {
    if (CheckProfileLimit()) {
        TracePrint("MAX_PROFILE_COUNT reached. Cannot create more profiles\n");
        return;
    }
    const ResourceChain& chain = ResourceChain::Instance();
    CIntlFileDialog dialog(
        true, QStringLiteral("prf"), WmProfileFiles::ImportFileName(QString::fromStdString(ZelvoPaths::AppDir())),
        CIntlFileDialog::OFN_FILEMUSTEXIST | CIntlFileDialog::OFN_PATHMUSTEXIST | CIntlFileDialog::OFN_HIDEREADONLY,
        chain.LoadString(WmProfileFiles::IDS_FILTER), this);
    dialog.SetTitle(chain.LoadString(WmProfileFiles::IDS_IMPORT_TITLE));
    if (dialog.DoModal() != CIntlFileDialog::IDOK) return;
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    if (!store) return;
    WcProfile* profile = nullptr;
    const WcStatus status = store->ImportProfile(&profile, dialog.GetPathName().toStdString());
    // Any message id other than zero ends the import, after the message has been shown.
    if (const unsigned message = WmProfileFiles::ImportMessageId(status)) {
        ShowFileMessage(chain.LoadString(message));
        return;
    }
    // The imported profile joins the list at its end and is selected; it is not activated.
    uint32_t count = 0;
    // Appended only when the store grew by exactly one profile; otherwise the list is rebuilt. A
    // null profile leaves nothing to select.
    if (profile && StoreCount(count) && count == static_cast<uint32_t>(m_model.Count()) + 1)
        AddProfileItem(profile, ActiveProfile());
    else FillList();
    if (profile) SelectProfile(profile);
    PostSelection();
}

void WmConfigurationPage::OnScan() {
    // The window is first asked to refresh its list of access points, and then the networks dialog
    // opens.
    PostToWindow(WM_REFRESH_BSSID_LIST);
    if (m_runNetworks) {
        const WmNetworkRequest request = m_runNetworks(window());
        if (request.kind == WmNetworkRequest::Kind::Modify && request.profile)
            EditProfile(request.profile, request.page);
        else if (request.kind == WmNetworkRequest::Kind::NewProfile) NewProfile(request.ssid, request.networkType);
    }
    // The list is always reloaded afterwards, since the dialog or the command it led to may have
    // changed the store.
    ReloadList();
}

void WmConfigurationPage::OnOrder() {
    WcAdapterConfig* config = m_context ? m_context->AdapterConfig() : nullptr;
    WcProfileManager* store = m_context ? m_context->ProfileManager() : nullptr;
    if (!config || !store || !m_runOrder) return;
    QStringList all;
    // Profiles the adapter reports as disabled are left out of the choices. A profile whose
    // disabled state cannot be read is offered.
    for (WcProfile* profile : StoreProfiles()) {
        std::string name;
        uint32_t disabled = 0;
        if (profile->GetName(&name) != WC_STATUS_SUCCESS) continue;
        if (config->IsProfileDisabled(profile, &disabled) == WC_STATUS_SUCCESS && disabled) continue;
        all << QString::fromStdString(name);
    }
    QStringList autoList;
    for (const std::string& name : AutoProfileNames()) autoList << QString::fromStdString(name);
    const QStringList before = autoList;
    // Nothing is written when the dialog is cancelled or the order comes back unchanged.
    if (!m_runOrder(all, autoList, window()) || autoList == before) return;
    std::vector<WcProfile*> profiles;
    // Names are turned back into profiles. A name the store no longer holds is dropped from the
    // new auto list.
    for (const QString& name : autoList) {
        WcProfile* profile = nullptr;
        if (store->GetProfileByName(name.toStdString(), &profile) == WC_STATUS_SUCCESS && profile)
            profiles.push_back(profile);
    }
    if (config->SetAutoProfileList(profiles.data(), static_cast<uint32_t>(profiles.size())) != WC_STATUS_SUCCESS)
        TracePrint("WmConfigurationPage::OnOrder() Failed SetAutoProfileList\n");
    // The new list may change what the auto-select rule allows, so the box is worked out again
    // before the store reloads.
    UpdateAutoSelect();
    if (store->RefreshFromStorage(0) != WC_STATUS_SUCCESS)
        TracePrint("WmConfigurationPage::OnOrder() Failed RefreshFromStorage\n");
    UpdateButtons();
}

void WmConfigurationPage::OnAutoSelect() {
    // Without an adapter config nothing is written, but the buttons are still worked out again.
    if (WcAdapterConfig* config = m_context ? m_context->AdapterConfig() : nullptr)
        config->SetAPSActive(m_autoSelect->isChecked() ? 1 : 0);
    UpdateButtons();
    // When the box is cleared, the row icons are refreshed from the store's active profile.
    if (!m_autoSelect->isChecked()) UpdateActiveProfile();
}

void WmConfigurationPage::OnDisableOnLAN() {
    if (!m_context) return;
    const bool on = m_disableOnLan->isChecked();
    // The setting goes to the context first. The notice and the message to the window follow, with
    // 1 or 0 as its parameter.
    m_context->SetDisableOnLAN(on ? 1 : 0);
    if (on && m_context->IsZeroConfigEnabled()) WmProfileMessages::Show(this, IDS_ZERO_CONFIG_DISABLE_ON_LAN);
    PostToWindow(WM_DISABLE_ON_LAN, on ? 1 : 0);
}

void WmConfigurationPage::PostToWindow(unsigned message, uintptr_t wParam) {
    // Without a target window the message is dropped.
    if (WindowMessageTarget* target = NotifyTarget()) target->PostWindowMessage(message, wParam, 0);
}

// ---- help ----

unsigned WmConfigurationPage::HelpTopic(int controlId) {
    // Maps control ids to help topics. Ids that are not listed give 0.
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {1091, 394256}, {1104, 394258}, {1105, 394258}, {1106, 394259}, {1107, 394259}, {1108, 394260}, {1109, 394260},
        {1100, 394261}, {1101, 394261}, {1102, 394262}, {1103, 394262}, {1092, 394263}, {1093, 394264}, {1094, 394265},
        {1095, 394267}, {1098, 394268}, {1096, 394544}, {1097, 394545}, {1099, 394546}, {1212, 394269}, {1110, 394547},
    };
    // A linear search; the first entry for a control wins.
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}

void WmConfigurationPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        int id = 0;
        // Walks up from the focused widget toward the page and takes the first nonzero control id
        // it finds, so a child of a registered control reaches that control's topic.
        for (QWidget* w = focusWidget(); w && w != this && id == 0; w = w->parentWidget())
            id = w->property(CONTROL_ID_PROPERTY).toInt();
        // The manual is opened only for a known topic; with topic 0 the key goes on to the base
        // class.
        if (const unsigned topic = HelpTopic(id)) {
            event->accept();
            WmHelp::OpenManualAt(this, topic);
            return;
        }
    }
    // Anything else, the page's own topic included, is the window's.
    WmAppPropPage::keyPressEvent(event);
}
