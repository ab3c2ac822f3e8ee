#pragma once
// Switches the adapter's radio the other way and tells the user whether the driver took it: a
// radio that is off (by software or by its switch) is switched on, one that is on, or off by both,
// is switched off. After the switch it waits up to 30 reads 100 ms apart for the new state, then a
// further 500 ms for the link to settle, and shows the outcome with the adapter's name unless the
// disable-on-LAN option is set (the LAN monitoring switches quietly). Busy() is true from start to
// end, and a second Run meanwhile does nothing: the waits let the user reach the menus again.
#include <QString>

#include <cstdint>

class WmRadioToggleContext;

class WmRadioToggle {
public:
    static constexpr int MAX_READS = 30;
    static constexpr int READ_INTERVAL_MS = 100;
    static constexpr int SETTLE_MS = 500;
    static constexpr unsigned IDS_DISABLED = 2197;
    static constexpr unsigned IDS_DISABLE_FAILED = 2198;
    static constexpr unsigned IDS_ENABLED = 2199;
    static constexpr unsigned IDS_ENABLE_FAILED = 2200;

    explicit WmRadioToggle(WmRadioToggleContext& context);

    // One toggle. False when another was still running (nothing done then).
    bool Run();
    bool Busy() const { return m_busy; }

    // The message string of an outcome: switching on or off, accepted or refused by the driver.
    static unsigned MessageId(bool switchOn, bool accepted);

private:
    // Reads until the radio reports target or the reads run out.
    void WaitForState(uint32_t target);

    WmRadioToggleContext& m_context;
    bool m_busy = false;
};
