/*
 * Photographs the available networks dialog twice, once with the default columns and percent
 * signal and once with a stored column choice and dB signal, then photographs the column settings
 * dialog. The column choice is kept in the per-user registry values, and the dB setting is part of
 * the monitor state. Render saves the user's dB setting first and restores it at the end, then
 * deletes the stored columns so later runs start from the defaults.
 */
#include "NetworkShots.h"

#include <QApplication>
#include <QTreeView>
#include <QWidget>

#include <memory>

#include "wmapp/app/WmAppConfig.h"
#include "wmapp/profiles/WmAvailableNetworksDlg.h"
#include "wmapp/profiles/WmProfileContextConfig.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "wmapp/profiles/WmScanColumnsDlg.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgRegKey.h"

namespace {

QImage Grab(QWidget* widget) {
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

// Reads the whole monitor state, changes only the dB flag and writes the state back, so the other
// fields are preserved.
void SetDbm(WgAdapterMonitor* monitor, bool dbm) {
    WgMonitorState state = monitor->GetMonitorState();
    state.SetDbm(dbm ? 1 : 0);
    monitor->SetMonitorState(state);
}

// The dialog as it opens, with the office network picked (Activate enabled).
QImage GrabNetworks(WmProfileContext& context) {
    WmAvailableNetworksDlg dialog(context, nullptr);
    dialog.show();
    while (!dialog.OnTimer()) QApplication::processEvents();
    for (int row = 0; row < dialog.Model().rowCount(); ++row)
        if (dialog.Model().Row(row).ssid == QStringLiteral("CorpWLAN")) dialog.SelectRow(row);
    const QImage image = Grab(&dialog);
    dialog.reject();
    return image;
}

void ForgetColumns() {
    WgRegKey key;
    // If the key cannot be opened, nothing is deleted and the defaults depend on whatever values
    // are already stored.
    if (!key.OpenKey(HKEY_CURRENT_USER, g_szSWRegPath)) return;
    key.DeleteValue(WmScanColumns::AVAILABLE_VALUE);
    key.DeleteValue(WmScanColumns::SELECTED_VALUE);
}

}  // namespace

void NetworkShots::Render(const Save& save) {
    WmAppConfig config(WgClientRoot::Get());
    // If the configuration fails or no monitor exists, no picture is taken and nothing is changed.
    if (!config.Init() || !WmAppConfig::Monitor()) return;
    WmProfileContextConfig context(config);
    WgAdapterMonitor* monitor = WmAppConfig::Monitor();
    // One monitor cycle runs before the dB flag is read, so the value saved for restoring comes
    // from a refreshed state.
    monitor->RunCycle();
    const int dbm = monitor->GetMonitorState().GetDbm();

    ForgetColumns();
    SetDbm(monitor, false);
    save(GrabNetworks(context), QStringLiteral("WmAvailableNetworksDlg"));

    // Saving this column choice before the second grab makes the dialog open with it instead of
    // the defaults.
    WmScanColumns::SaveScanColumns({{2, 3}, {1, 4, 5, 6, 7}});
    SetDbm(monitor, true);
    save(GrabNetworks(context), QStringLiteral("WmAvailableNetworksDlg-BSSID-dB"));

    {
        WmScanColumnsDlg dialog;
        save(Grab(&dialog), QStringLiteral("WmScanColumnsDlg"));
        dialog.reject();
    }
    // The stored columns are deleted again rather than restored.
    ForgetColumns();
    SetDbm(monitor, dbm != 0);
}
