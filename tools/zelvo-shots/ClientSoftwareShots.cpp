/*
 * Photographs the dialogs that decide which software controls the adapter, handing each image and
 * its file name to the caller's save callback. Render builds each dialog on its own stack-held
 * context, grabs it and closes it before the next one is made. The progress dialog is driven by
 * calling its timer handler by hand instead of waiting for real timer events. The radio toggle
 * runs against ShotRadio, which forwards adapter queries to the real adapter and turns the
 * toggle's message into a picture.
 */
#include "ClientSoftwareShots.h"

#include <QApplication>
#include <QMessageBox>

#include <string>

#include "platform/ResourceChain.h"
#include "wmapp/status/WmStatusSourceClient.h"
#include "wmapp/system/WmClientSoftwareChoice.h"
#include "wmapp/system/WmClientSoftwareProgressDlg.h"
#include "wmapp/system/WmDisableZeroConfigDlg.h"
#include "wmapp/system/WmRadioToggle.h"
#include "wmapp/system/WmRadioToggleContext.h"
#include "wmapp/system/WmSelectClientSoftwareDlg.h"
#include "wmapp/system/WmZeroConfigPrompt.h"
#include "wmapp/system/WmZeroConfigPromptConfig.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"

namespace {

// Showing the widget and pumping the event queue lets it lay out and paint before grab renders it
// into an image.
QImage Grab(QWidget* widget) {
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

// The radio toggle on the pictured adapter; its message is photographed instead of shown.
class ShotRadio : public WmRadioToggleContext {
public:
    ShotRadio(WcAdapter* adapter, const ClientSoftwareShots::Save& save) : m_adapter(adapter), m_save(save) {}
    // While true, ShowMessage photographs its message. When false, ShowMessage returns at once, so
    // no box is built.
    bool takePicture = true;

    bool GetAdapterName(QString& name) override {
        std::string text;
        // A null adapter and a failed name query both report false and leave name unchanged.
        if (!m_adapter || m_adapter->GetName(&text) != WC_STATUS_SUCCESS) return false;
        name = QString::fromStdString(text);
        return true;
    }
    bool GetRadioState(uint32_t& state) override {
        WcAdapterDriver* driver = Driver();
        return driver && driver->GetRadioState(&state) == WC_STATUS_SUCCESS;
    }
    bool SetRadioState(uint32_t state) override {
        WcAdapterDriver* driver = Driver();
        return driver && driver->SetRadioState(state) == WC_STATUS_SUCCESS;
    }
    // Always 0, whatever the adapter is.
    DWORD GetDisableOnLAN() override { return 0; }
    void ShowMessage(const QString& text, bool failed) override {
        if (!takePicture) return;
        // The box is only grabbed and hidden, never executed, so no modal loop blocks the run.
        QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information,
                        ResourceChain::Instance().LoadString(8102), text, QMessageBox::Ok);
        m_save(Grab(&box), QStringLiteral("WmRadioToggle-Message"));
        box.hide();
    }
    // The requested duration is ignored; pumping events once keeps the toggle from blocking.
    void Wait(int) override { QApplication::processEvents(); }

private:
    // The driver is fetched anew on every call, and nullptr stands for both a missing adapter and
    // a failed query.
    WcAdapterDriver* Driver() {
        WcAdapterDriver* driver = nullptr;
        return m_adapter && m_adapter->GetAdapterDriver(&driver, 0) == WC_STATUS_SUCCESS ? driver : nullptr;
    }

    WcAdapter* m_adapter;
    // A reference to the caller's callback, so the callback must outlive this object; in Render it
    // lives for the whole call.
    const ClientSoftwareShots::Save& m_save;
};

}  // namespace

void ClientSoftwareShots::Render(WmStatusSourceClient* source, const Save& save) {
    {
        // The prompt refers to context and the dialog refers to prompt, so all three share this
        // block and are destroyed together once the picture is saved.
        WmZeroConfigPromptConfig context;
        WmZeroConfigPrompt prompt(context);
        WmDisableZeroConfigDlg dialog(prompt);
        save(Grab(&dialog), QStringLiteral("WmDisableZeroConfigDlg"));
        dialog.done(QDialog::Rejected);
    }

    // Each entry becomes one WmClientSoftwareChoice and one picture, named by its last field.
    const struct {
        DWORD current, vendor;
        bool automatic;
        QString name;
    } selections[] = {{0, 0, false, QStringLiteral("WmSelectClientSoftwareDlg")},
                      {0, 0, true, QStringLiteral("WmSelectClientSoftwareDlg-Automatic")},
                      {1, 2, true, QStringLiteral("WmSelectClientSoftwareDlg-TwoChoices")}};
    for (const auto& s : selections) {
        WmClientSoftwareChoice choice(s.current, s.vendor, s.automatic);
        WmSelectClientSoftwareDlg dialog(choice);
        save(Grab(&dialog), s.name);
        dialog.OnCancel();
    }

    // The switch to the system's service, ticked by hand: waiting, taken over, never answered.
    const struct {
        DWORD answer;
        int ticks;
        QString name;
    } progress[] = {{0, 1, QStringLiteral("WmClientSoftwareProgressDlg")},
                    {1, 2, QStringLiteral("WmClientSoftwareProgressDlg-Successful")},
                    {0, 6, QStringLiteral("WmClientSoftwareProgressDlg-Failed")}};
    // The answer is copied into a local so the lambda captures it by value and does not refer to
    // the loop variable.
    for (const auto& p : progress) {
        const DWORD answer = p.answer;
        WmClientSoftwareProgressDlg dialog(
            1, true, [answer] { return answer; }, nullptr, 3600000);
        // OnInitDialog runs before the first OnTimer call. The ticks differ per entry, so the
        // three pictures show the dialog after 1, 2 and 6 timer steps.
        dialog.OnInitDialog();
        for (int tick = 0; tick < p.ticks; ++tick) dialog.OnTimer(WmClientSoftwareProgressDlg::TIMER_ID);
        save(Grab(&dialog), p.name);
        dialog.done(QDialog::Accepted);
    }

    // Switching the radio off names the adapter; it is switched on again without a picture.
    if (source && source->Adapter()) {
        ShotRadio radio(source->Adapter(), save);
        WmRadioToggle toggle(radio);
        toggle.Run();
        // Clearing the flag between the two runs means only the first run's message is saved.
        radio.takePicture = false;
        toggle.Run();
    }
}
