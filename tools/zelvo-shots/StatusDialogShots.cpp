/*
 * Photographs the status dialogs on the source's monitor. Advanced Status is taken twice, with the
 * monitor state's dBm flag flipped for each form, and the flag found at the start is put back
 * afterwards. Adapter Information and About follow, and they share one information source.
 */
#include "StatusDialogShots.h"

#include <QApplication>
#include <QWidget>

#include "wmapp/status/WmAbout.h"
#include "wmapp/status/WmAdapterInformation.h"
#include "wmapp/status/WmAdapterInformationSourceClient.h"
#include "wmapp/status/WmAdvancedStatus.h"
#include "wmapp/status/WmAdvancedStatusSourceClient.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgClientRoot.h"

namespace {

QImage Grab(QWidget* widget) {
    // The widget is shown and given one round of events before grabbing, so it is laid out and
    // painted.
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

void SetDbm(WgAdapterMonitor* monitor, bool dbm) {
    WgMonitorState state = monitor->GetMonitorState();
    state.SetDbm(dbm ? 1 : 0);
    monitor->SetMonitorState(state);
}

}  // namespace

void StatusDialogShots::Render(WmStatusSourceClient* source, const Save& save) {
    WgAdapterMonitor* monitor = source->Monitor();
    // Without a monitor no picture is taken.
    if (!monitor) return;
    source->RunMonitorCycle();
    const int dbm = monitor->GetMonitorState().GetDbm();
    WmAdvancedStatusSourceClient status(*source);
    const struct {
        bool dbm;
        QString name;
    } signalForms[] = {{true, QStringLiteral("WmAdvancedStatus")}, {false, QStringLiteral("WmAdvancedStatus-Percent")}};
    for (const auto& form : signalForms) {
        SetDbm(monitor, form.dbm);
        // A new dialog is made for each form, after its flag is set.
        WmAdvancedStatus dialog(&status);
        save(Grab(&dialog), form.name);
        dialog.accept();
    }
    SetDbm(monitor, dbm != 0);

    WmAdapterInformationSourceClient information(*source, WgClientRoot::Get());
    {
        WmAdapterInformation dialog(&information);
        save(Grab(&dialog), QStringLiteral("WmAdapterInformation"));
        dialog.accept();
    }
    WmAbout about(&information);
    save(Grab(&about), QStringLiteral("WmAbout"));
    about.accept();
}
