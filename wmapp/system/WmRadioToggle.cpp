#include "wmapp/system/WmRadioToggle.h"

#include "platform/ResourceChain.h"
#include "wmapp/system/WmRadioToggleContext.h"
#include "zelcore/WcDriverTypes.h"

namespace {

// Clears the busy flag on every way out.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

WmRadioToggle::WmRadioToggle(WmRadioToggleContext& context) : m_context(context) {}

unsigned WmRadioToggle::MessageId(bool switchOn, bool accepted) {
    if (switchOn) return accepted ? IDS_ENABLED : IDS_ENABLE_FAILED;
    return accepted ? IDS_DISABLED : IDS_DISABLE_FAILED;
}

bool WmRadioToggle::Run() {
    if (m_busy) return false;
    BusyScope busy(m_busy);

    QString name;
    if (!m_context.GetAdapterName(name)) name.clear();
    uint32_t state = 0;
    QString message;
    bool failed = false;
    // An unreadable radio is left alone and nothing is said.
    if (m_context.GetRadioState(state)) {
        // Off by both needs the hardware switch as well, so it counts as on: switching it off
        // in software keeps it off once the switch is turned back.
        const bool switchOn = state == WC_RADIO_OFF_SOFTWARE || state == WC_RADIO_OFF_HARDWARE;
        const uint32_t target = switchOn ? WC_RADIO_ON : WC_RADIO_OFF_SOFTWARE;
        const bool accepted = m_context.SetRadioState(target);
        if (accepted) WaitForState(target);
        failed = !accepted;
        // The message follows what the driver answered, not the state finally read: a driver
        // may carry out an accepted switch later than the reads wait.
        message = ResourceChain::Instance().FormatString(MessageId(switchOn, accepted), {name});
    }
    m_context.Wait(SETTLE_MS);
    if (!message.isEmpty() && m_context.GetDisableOnLAN() == 0) m_context.ShowMessage(message, failed);
    return true;
}

void WmRadioToggle::WaitForState(uint32_t target) {
    for (int read = 1; read <= MAX_READS; ++read) {
        uint32_t state = 0;
        if (m_context.GetRadioState(state) && state == target) return;
        if (read < MAX_READS) m_context.Wait(READ_INTERVAL_MS);
    }
}
