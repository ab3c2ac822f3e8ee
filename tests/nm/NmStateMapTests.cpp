// How NetworkManager's device states read as adapter states and status events.
#include <gtest/gtest.h>

#include "zelcore/WcAdapterState.h"
#include "zelcore/WcEvents.h"
#include "zelcore/nm/NmStateMap.h"

// Found by argument lookup, so gtest prints events that differ.
inline std::ostream& operator<<(std::ostream& os, const NmStatusEvent& e) {
    // Absent extra text prints as (null), so a missing string can be told apart from an empty one
    // when a comparison fails.
    return os << "{" << e.type << ", " << e.status << ", \"" << e.extra.value_or("(null)") << "\"}";
}

namespace {

// Only state 120 lets the reason choose the adapter state: 7 or 9 read AUTH_FAILED, 11
// AUTH_TIMEOUT, 5 or 16 DHCP_FAILED, and 0 falls back to DISCONNECTED. Every other state here is
// checked with reason 0 alone.
TEST(NmStateMap, AdapterStateOfEachDeviceStateAndFailureReason) {
    const struct {
        // All three fields are uint32_t, so each enum constant is converted once and compared as
        // the same type as AdapterState's result, the type the later checks wrap their constants
        // in.
        uint32_t state, reason, expected;
    } cases[] = {
        {0, 0, WC_ADAPTER_STATE_DISABLED},          {10, 0, WC_ADAPTER_STATE_DISABLED},
        {20, 0, WC_ADAPTER_STATE_DISABLED},         {30, 0, WC_ADAPTER_STATE_DISCONNECTED},
        {40, 0, WC_ADAPTER_STATE_DISCONNECTED},     {50, 0, WC_ADAPTER_STATE_DISCONNECTED},
        {60, 0, WC_ADAPTER_STATE_AUTH_IN_PROGRESS}, {70, 0, WC_ADAPTER_STATE_DHCP_START},
        {80, 0, WC_ADAPTER_STATE_DHCP_START},       {90, 0, WC_ADAPTER_STATE_DHCP_START},
        {100, 0, WC_ADAPTER_STATE_CONNECTED},       {110, 0, WC_ADAPTER_STATE_DISCONNECTED},
        {120, 0, WC_ADAPTER_STATE_DISCONNECTED},    {120, 7, WC_ADAPTER_STATE_AUTH_FAILED},
        {120, 9, WC_ADAPTER_STATE_AUTH_FAILED},     {120, 11, WC_ADAPTER_STATE_AUTH_TIMEOUT},
        {120, 5, WC_ADAPTER_STATE_DHCP_FAILED},     {120, 16, WC_ADAPTER_STATE_DHCP_FAILED},
    };
    // The state and reason are streamed into the failure message, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(NmStateMap::AdapterState(c.state, c.reason), c.expected) << c.state << " reason " << c.reason;
    // A secured link is up once authenticated and addressed.
    EXPECT_EQ(NmStateMap::AdapterState(100, 0, true), uint32_t{WC_ADAPTER_STATE_DHCP_SUCCESS});
    // The secured flag changes only the final step: 100 then reads DHCP_SUCCESS instead of
    // CONNECTED, while 70 still reads DHCP_START.
    EXPECT_EQ(NmStateMap::AdapterState(70, 0, true), uint32_t{WC_ADAPTER_STATE_DHCP_START});
}

// Events turns one transition into the status events of every step crossed, in order. For example,
// 30 to 100 reports association, DHCP start, DHCP success and the connection, though the steps
// between were never seen. 40 to 50 gives nothing, because the first test reads both as
// DISCONNECTED. Likewise 50 to 120 with reason 0 gives nothing, since both read DISCONNECTED.
TEST(NmStateMap, EventsOfAChangeInTheOrderOfTheSteps) {
    using V = std::vector<NmStatusEvent>;
    // These are expected events shared by the rows. An empty {} leaves extra without a value,
    // which the printer above shows as (null).
    const NmStatusEvent assoc{WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED, {}};
    const NmStatusEvent unassoc{WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED, {}};
    const NmStatusEvent dhcpStart{WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START, {}};
    const NmStatusEvent dhcpDone{WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS, {}};
    const NmStatusEvent down{WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_DISCONNECTED, {}};
    const struct {
        const char* what;
        uint32_t from, to, reason;
        std::string connection;
        V expected;
    } cases[] = {
        {"no change of step", 40, 50, 0, "", {}},
        {"straight to connected, steps skipped are still reported",
         30,
         100,
         0,
         "Home",
         {assoc, dhcpStart, dhcpDone, {WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED, "Home"}}},
        {"an open network needs no authentication", 50, 70, 0, "", {assoc, dhcpStart}},
        {"address failed", 70, 120, 5, "", {{WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_FAILED, {}}, unassoc}},
        {"authentication timed out",
         60,
         120,
         11,
         "",
         {{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_TIMEOUT, "The authentication timed out"}, unassoc}},
        {"the supplicant refused while associating",
         50,
         120,
         9,
         "",
         {{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_FAILED, "The access point refused the authentication"}}},
        {"a plain failure while associating", 50, 120, 0, "", {}},
        {"deactivating", 100, 110, 0, "", {unassoc, down}},
        {"radio off while connected",
         100,
         20,
         0,
         "",
         {unassoc, down, {WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_DISABLED, {}}}},
        {"radio back on", 20, 30, 0, "", {{WC_EVENT_ADAPTER_STATUS, WC_ADAPTER_STATUS_ENABLED, {}}}},
    };
    // The link is the connection name plus two empty strings. With no key management these run as
    // open networks, so no authentication events appear.
    for (const auto& c : cases)
        EXPECT_EQ(NmStateMap::Events(c.from, c.to, c.reason, {c.connection, "", ""}), c.expected) << c.what;
}

// A link whose key management is wpa-psk adds authentication in-progress and success between
// association and DHCP start. A refused secret adds an AUTH_ERROR naming the profile: WPAPSK_KEY
// for a pre-shared key, GENERIC for wpa-eap. A timeout (reason 11) adds no error. DHCP success
// carries the link's address.
TEST(NmStateMap, SecuredConnectionsReportTheirAuthenticationAndRefusedSecret) {
    using V = std::vector<NmStatusEvent>;
    const NmStatusEvent assoc{WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_CONNECTED, {}};
    const NmStatusEvent authStart{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_IN_PROGRESS, {}};
    const NmStatusEvent authDone{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_SUCCESS, {}};
    const NmStatusEvent dhcpStart{WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_START, {}};
    const NmStatusEvent unassoc{WC_EVENT_ASSOCIATE_STATUS, WC_ASSOCIATE_STATUS_DISCONNECTED, {}};
    // Link fields in order: connection name, key management, address. The eap link has no address.
    const NmStateMap::Link psk{"Home", "wpa-psk", "10.0.0.7"};
    const NmStateMap::Link eap{"Work", "wpa-eap", ""};
    const struct {
        const char* what;
        uint32_t from, to, reason;
        NmStateMap::Link link;
        V expected;
    } cases[] = {
        {"authenticated within config", 50, 70, 0, psk, {assoc, authStart, authDone, dhcpStart}},
        {"the address step is no second authentication", 90, 100, 0, psk,
         {{WC_EVENT_DHCP_STATUS, WC_DHCP_STATUS_SUCCESS, "10.0.0.7"},
          {WC_EVENT_CONNECTION_STATUS, WC_CONNECTION_STATUS_CONNECTED, "Home"}}},
        {"a secret asked for", 50, 60, 0, psk, {assoc, authStart}},
        {"the asked secret accepted", 60, 70, 0, psk, {authDone, dhcpStart}},
        {"a refused pre-shared key", 60, 120, 7, psk,
         {{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_FAILED, "The network refused the pre-shared key, or none was given"},
          {WC_EVENT_AUTH_ERROR, WC_AUTH_ERROR_WPAPSK_KEY, "Home"},
          unassoc}},
        {"a refused 802.1X login", 60, 120, 10, eap,
         {{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_FAILED, "The access point refused the authentication"},
          {WC_EVENT_AUTH_ERROR, WC_AUTH_ERROR_GENERIC, "Work"},
          unassoc}},
        {"a timeout names no refused secret", 60, 120, 11, psk,
         {{WC_EVENT_AUTH_STATUS, WC_AUTH_STATUS_TIMEOUT, "The authentication timed out"}, unassoc}},
    };
    // Passing the whole link, unlike the open cases, lets key management and address shape the
    // events. In the 90 to 100 row only the address and connection events appear, because
    // authentication was already passed.
    for (const auto& c : cases) EXPECT_EQ(NmStateMap::Events(c.from, c.to, c.reason, c.link), c.expected) << c.what;
}

}  // namespace
