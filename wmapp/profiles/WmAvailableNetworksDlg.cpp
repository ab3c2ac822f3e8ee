/*
 * Runs the Available Networks dialog over a network model seen through a sort proxy in a
 * single-selection tree view. InitDialog labels the controls, sets the display and columns, and
 * starts the timer. Each Refresh tick then reads the monitor's connection, the active profile and
 * the scan list, and re-evaluates Activate. Rows are addressed as model rows and mapped to and
 * from the proxy at the view's edge. Activation is handed to WmNetworkActivation, and a Request
 * outcome closes the dialog with m_request filled for the caller.
 */
#include "wmapp/profiles/WmAvailableNetworksDlg.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <vector>

#include "platform/ResourceChain.h"
#include "wmapp/profiles/WmNetworkActivation.h"
#include "wmapp/profiles/WmProfileContext.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "zelcore/WcAdapterCapabilities.h"
#include "zelcore/WcBSSID.h"
#include "zelcore/WcUtility.h"
#include "zelgui/monitor/WgAdapterMonitor.h"

namespace {

using Dlg = WmAvailableNetworksDlg;

// Pairs each control id with its string id for ApplyLabels; the {0, 0} entry ends the table.
const WmLabel kLabels[] = {{WmDialogBase::CAPTION_ID, Dlg::IDS_CAPTION},
                           {Dlg::IDC_ACTIVATE, 2371},
                           {Dlg::IDC_REFRESH, 2372},
                           {Dlg::IDOK, 1},
                           {0, 0}};

// The wait cursor while the dialog opens.
class WaitCursor {
public:
    // The destructor restores the cursor, so every exit from InitDialog, early returns included,
    // undoes the override once.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Whether the adapter can use the extended range (QX) mode: the utility's test on its capability
// record. False when either cannot be had.
bool HasExtendedRange(WmProfileContext& context) {
    WcUtility* utility = context.Utility();
    WcAdapterCapabilities caps{};
    // A null utility or a failed capability read counts as no extended range.
    if (!utility || utility->GetAdapterCapabilities(context.Adapter(), &caps) != WC_STATUS_SUCCESS) return false;
    return utility->HasExtendedRange(caps.securityCaps);
}

}  // namespace

WmAvailableNetworksDlg::WmAvailableNetworksDlg(WmProfileContext& context, WindowMessageTarget* mainWindow,
                                               QWidget* parent)
    : WmRefreshingDialog(parent),
      m_context(context),
      m_mainWindow(mainWindow),
      m_proxy(WmNetworkSortProxy::RunState()) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetRefreshPeriod(REFRESH_PERIOD);
    // The proxy must have its source model before BuildLayout hands the proxy to the view.
    m_proxy.SetNetworkModel(&m_model);
    BuildLayout();
}

WmAvailableNetworksDlg::~WmAvailableNetworksDlg() = default;

void WmAvailableNetworksDlg::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    m_list = new QTreeView(this);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(QSize(16, 16));
    // The view only ever sees the proxy, so its indexes must be mapped before they are used as
    // model rows.
    m_list->setModel(&m_proxy);
    m_list->setMinimumSize(480, 200);
    QHeaderView* header = m_list->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    // Registers the widget under its id, so EnableControl, the labels and the help topics can find
    // it.
    AddControl(IDC_LIST, m_list);
    outer->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    auto* activate = new QPushButton(this);
    auto* refresh = new QPushButton(this);
    auto* ok = new QPushButton(this);
    activate->setAutoDefault(false);
    refresh->setAutoDefault(false);
    // Only OK is the default, so Enter closes the dialog instead of activating or rescanning.
    ok->setDefault(true);
    AddControl(IDC_ACTIVATE, activate);
    AddControl(IDC_REFRESH, refresh);
    AddControl(IDOK, ok);
    buttons->addWidget(activate);
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    outer->addLayout(buttons);
    resize(680, 360);

    connect(activate, &QPushButton::clicked, this, [this] { OnActivate(); });
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { OnDoubleClick(index); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection made earlier would be lost.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActivateButton(); });
}

bool WmAvailableNetworksDlg::InitDialog() {
    WaitCursor wait;
    ApplyLabels(kLabels);
    // The list says what it lists; its header and cells say their own values.
    m_list->setAccessibleName(Caption());

    m_model.SetDisplay({true, false, HasExtendedRange(m_context)});
    ReadActiveProfile();

    // Read before SetColumns, which needs it, and kept for each tick's display settings.
    m_extended = m_context.SupportsThreeSSIDs();
    m_model.SetColumns(WmScanColumns::LoadScanColumns().selected, m_extended);
    ApplyColumnWidths();
    ShowSortIndicator();

    // Both buttons stay disabled until the first tick decides their state.
    EnableControl(IDC_ACTIVATE, false);
    EnableControl(IDC_REFRESH, false);
    m_list->setFocus();
    // The timer's first tick reads the connection and fills the list at once.
    StartRefreshing();
    return true;
}

void WmAvailableNetworksDlg::ApplyColumnWidths() {
    // The list's inner width as the layout gives it, also before the first showing has delivered
    // the viewport's own size.
    if (QLayout* outer = layout()) outer->activate();
    // Column widths are in eightieths of the viewport; for example, a 800-pixel viewport gives a
    // unit of 10 pixels.
    const int unit = m_list->maximumViewportSize().width() / 80;
    for (int column = 0; column < m_model.columnCount(); ++column)
        m_list->setColumnWidth(column, WmScanColumns::ColumnWidth(m_model.ColumnId(column), unit));
}

void WmAvailableNetworksDlg::ShowSortIndicator() {
    // The proxy's sort key is turned back into a column position, since the header indicator needs
    // a position.
    const int column = m_model.ColumnOf(m_proxy.Key());
    m_list->header()->setSortIndicator(column, m_proxy.Ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void WmAvailableNetworksDlg::ReadActiveProfile() {
    // Cleared first, so a failed read leaves no stale profile behind.
    m_activeProfile = nullptr;
    WcProfile* profile = nullptr;
    if (m_context.GetActiveProfile(&profile)) m_activeProfile = profile;
}

void WmAvailableNetworksDlg::Refresh() {
    UpdateConnectionInfo();
    // The adapter may have switched profiles by itself since the last tick.
    ReadActiveProfile();
    // The list first, so Activate follows a selected network that has just left.
    RefreshNetworkList();
    UpdateActivateButton();
}

void WmAvailableNetworksDlg::UpdateConnectionInfo() {
    if (WgAdapterMonitor* monitor = m_context.Monitor()) {
        monitor->GetBssid(m_current.bssid);
        monitor->GetChannel(m_current.channel);
        monitor->GetNetworkName(m_current.ssid);
    }
    // Refresh is enabled only while the adapter is available, on every tick.
    EnableControl(IDC_REFRESH, !m_context.IsAdapterUnavailable());
}

void WmAvailableNetworksDlg::UpdateActivateButton() {
    // Without the create-profile option the button is never touched here and stays as InitDialog
    // left it.
    if (!m_context.GetInstallOption(WmProfileContext::OPTION_CREATE_PROFILE)) return;
    const int row = SelectedRow();
    EnableControl(IDC_ACTIVATE, WmNetworkActivation::CanActivate(row >= 0 ? &m_model.Row(row) : nullptr,
                                                                 m_activeProfile, m_context.GetActiveSuppType()));
}

void WmAvailableNetworksDlg::RefreshNetworkList() {
    std::vector<WcBSSID> entries;
    uint32_t count = 0;
    WgAdapterMonitor* monitor = m_context.Monitor();
    // The list is replaced only on a successful, non-empty scan; a failure, a zero count or a
    // missing monitor empties it.
    if (monitor && monitor->GetBssidList(&entries, &count) == WG_SUCCESS && count > 0) {
        WmNetworkRow::Display display = m_model.Display();
        // Signal is shown in dBm whenever the monitor state reports a non-zero dBm setting.
        display.dbm = monitor->GetMonitorState().GetDbm() != 0;
        display.extended = m_extended;
        m_model.SetDisplay(display);
        m_model.Refresh(entries, m_current);
    } else {
        m_model.Clear();
    }
    // Resorts after every change, because the model is refreshed in place and the proxy would
    // otherwise keep the old order.
    m_proxy.Resort();
}

int WmAvailableNetworksDlg::SelectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    // Translates the selected proxy row back to a model row.
    return m_proxy.mapToSource(rows.first()).row();
}

void WmAvailableNetworksDlg::SelectRow(int row) {
    if (row < 0 || row >= m_model.rowCount()) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    // Maps the model row to its place in the sorted view before selecting the whole row.
    const QModelIndex index = m_proxy.mapFromSource(m_model.index(row, 0));
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WmAvailableNetworksDlg::OnRefresh() {
    // The list does not change here; the new scan shows up at a later tick.
    if (m_mainWindow) m_mainWindow->PostWindowMessage(WM_REFRESH_BSSID_LIST);
}

void WmAvailableNetworksDlg::OnActivate() {
    const int row = SelectedRow();
    // Rows without an SSID cannot be activated from the button.
    if (row >= 0 && !m_model.Row(row).ssid.isEmpty()) ActivateNetwork(row);
}

void WmAvailableNetworksDlg::OnDoubleClick(const QModelIndex& index) {
    if (!index.isValid()) return;
    const int row = m_proxy.mapToSource(index).row();
    if (row < 0) return;
    // WmNetworkActivation decides from the option, the clicked column and the row whether a
    // double-click activates.
    if (WmNetworkActivation::DoubleClickActivates(m_context.GetInstallOption(WmProfileContext::OPTION_CREATE_PROFILE),
                                                  index.column(), &m_model.Row(row)))
        ActivateNetwork(row);
}

void WmAvailableNetworksDlg::OnColumnClick(int column) {
    m_proxy.OnColumnClick(column);
    ShowSortIndicator();
}

void WmAvailableNetworksDlg::ActivateNetwork(int row) {
    if (row < 0 || row >= m_model.rowCount()) return;
    // The row is copied: a message box runs the event loop, and a tick may change the rows.
    const WmNetworkRow network = m_model.Row(row);
    const WmNetworkActivation::Outcome outcome =
        WmNetworkActivation::ActivateNetwork(m_context, network, m_current, this, m_request);
    // A request closes the dialog as accepted; the caller reads it through Request().
    if (outcome == WmNetworkActivation::Outcome::Request) {
        done(QDialog::Accepted);
        return;
    }
    // Activation may have changed the active profile, so the button is worked out again from a
    // fresh read.
    ReadActiveProfile();
    UpdateActivateButton();
}

// Maps each control id to its context help topic; unknown ids give 0, meaning no topic.
unsigned WmAvailableNetworksDlg::HelpTopic(int controlId) {
    switch (controlId) {
    case IDC_LIST: return 394538;
    case IDC_REFRESH: return 394539;
    case IDC_ACTIVATE: return 394540;
    case IDOK: return 394461;
    default: return 0;
    }
}
