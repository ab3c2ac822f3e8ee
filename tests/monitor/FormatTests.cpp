// Value formatting rules: rates, modes, channels, frequencies, times, addresses, names and the
// small value sets, and the guard on replaced format texts.
#include "platform/ResourceChain.h"
#include "platform/ResourceModule.h"
#include "zelgui/monitor/WgMonitorText.h"
#include "zelgui/monitor/WgStatus.h"
#include "zelgui/monitor/WgValueFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Converts to std::string so that gtest prints readable text when a check fails.
std::string S(const QString& text) { return text.toStdString(); }

// Per the table, a set top bit means the low 31 bits are a whole number of Kbps: 0x800001F4 gives
// 500 Kbps, and 0xFFFFFFFF gives 2147483647 Kbps. Other values are Mbps with one decimal, except
// that 5 is shown as 5.5.
TEST(ValueFormat, RateTexts) {
    const struct {
        uint32_t rate;
        const char* text;
    } cases[] = {
        {0x800001F4u, "500 Kbps"}, {0x80000000u, "0 Kbps"}, {0xFFFFFFFFu, "2147483647 Kbps"},
        {5, "5.5 Mbps"},           {11, "11.0 Mbps"},       {54, "54.0 Mbps"},
        {1, "1.0 Mbps"},           {0, "0.0 Mbps"},         {0x7FFFFFFFu, "2147483647.0 Mbps"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(WgValueFormat::RateText(c.rate)), c.text) << std::hex << c.rate;
}

// Per the table, 4000 MHz and below counts as 2.4 GHz, 4901 to 4999 as the 4.9 GHz band, and 4001
// to 4900 together with 5000 and above as 5 GHz. The flags choose the rate within a band.
TEST(ValueFormat, WirelessModePerBand) {
    const struct {
        uint32_t f, flags;
        const char* text;
    } cases[] = {
        {2412, 0x400, "802.11g 54 Mbps"},     {2412, 0x0, "802.11b 11 Mbps"},     {2412, 0x100, "802.11b 11 Mbps"},
        {2437, 0x500, "802.11g 108 Mbps"},    {4000, 0x400, "802.11g 54 Mbps"},   {5260, 0x100, "5 GHz 108 Mbps"},
        {5260, 0x0, "5 GHz 54 Mbps"},         {4940, 0x10000, "4.9 GHz 27 Mbps"}, {4940, 0x20000, "4.9 GHz 13.5 Mbps"},
        {4940, 0x30000, "4.9 GHz 13.5 Mbps"}, {4940, 0x0, "4.9 GHz 54 Mbps"},     {4999, 0x100, "4.9 GHz 54 Mbps"},
        {4900, 0x10000, "5 GHz 54 Mbps"},  // the 4.9 GHz band starts above 4900
        {5000, 0x0, "5 GHz 54 Mbps"},         {4001, 0x100, "5 GHz 108 Mbps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(WgValueFormat::WirelessModeText(c.f, c.flags)), c.text) << c.f << " " << std::hex << c.flags;
}

// Each frequency is checked for its band code, its scan channel and its GHz text with three
// decimals. 4000 MHz still falls in the same band code as 2.4 GHz.
TEST(ValueFormat, ChannelsAndFrequencies) {
    // Shown channel: above 5000 MHz computed here whatever the client API says.
    EXPECT_EQ(WgValueFormat::ShownChannel(5260, 99), 52u);
    EXPECT_EQ(WgValueFormat::ShownChannel(5000, 7), 7u);
    EXPECT_EQ(WgValueFormat::ShownChannel(2437, 6), 6u);

    const struct {
        uint32_t f, band, scan;
        const char* ghz;
    } cases[] = {
        {2412, 8, 1, "2.412 GHz"},       {2437, 8, 6, "2.437 GHz"},       {2472, 8, 13, "2.472 GHz"},
        {2484, 8, 14, "2.484 GHz"},      {5180, 1, 36, "5.180 GHz"},      {5825, 1, 165, "5.825 GHz"},
        {4920, 0x200, 240, "4.920 GHz"}, {4980, 0x200, 252, "4.980 GHz"}, {5000, 0x200, 139, "5.000 GHz"},
        {4000, 8, 89, "4.000 GHz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WgValueFormat::BandCode(c.f), c.band) << c.f;
        EXPECT_EQ(WgValueFormat::ScanChannel(c.f), c.scan) << c.f;
        EXPECT_EQ(S(WgValueFormat::FrequencyText(c.f)), c.ghz) << c.f;
    }
}

// Per the table, the day count and its comma appear only from 86400 seconds on, and negative input
// shows as zero. INT32_MAX is 24855 days (2147472000 s), and the remaining 11647 s is 03:14:07.
TEST(ValueFormat, UpTime) {
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {3661, "01:01:01"},
        {86399, "23:59:59"},
        {86400, "1, 00:00:00"},
        {90061, "1, 01:01:01"},
        {10 * 86400 + 5, "10, 00:00:05"},
        {-5, "00:00:00"},
        {INT32_MAX, "24855, 03:14:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(WgValueFormat::UpTimeText(c.seconds)), c.text) << c.seconds;
}

TEST(ValueFormat, BssidAndNetworkName) {
    // Hex digits are uppercase and joined by hyphens, whatever the case of the input bytes. An
    // all-FF address is shown as a single space.
    const uint8_t bssid[6] = {0x00, 0x1a, 0x2B, 0xc0, 0xFF, 0x01};
    EXPECT_EQ(S(WgValueFormat::BssidText(bssid)), "00-1A-2B-C0-FF-01");
    const uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(S(WgValueFormat::BssidText(broadcast)), " ");

    // A 32-byte name without a terminating zero ends at 32 bytes, not in the bytes after it.
    uint8_t record[40];
    // The 'X' bytes after the first 32 would appear in the text if the name ran past its given
    // length.
    std::memset(record, 'X', sizeof record);
    std::memcpy(record, "abcdefghijklmnopqrstuvwxyz012345", 32);
    EXPECT_EQ(S(WgValueFormat::NetworkNameText(record, 32)), "abcdefghijklmnopqrstuvwxyz012345");
    const uint8_t shortName[] = {'h', 'o', 'm', 'e', 0, 'j', 'u', 'n', 'k'};
    // The text stops at the first zero byte. The bytes after it are ignored.
    EXPECT_EQ(S(WgValueFormat::NetworkNameText(shortName, sizeof shortName)), "home");
    const uint8_t utf8[] = {'C', 0xC3, 0xA4, 'f', 0xC3, 0xA9, 0};
    EXPECT_EQ(S(WgValueFormat::NetworkNameText(utf8, sizeof utf8)), "C\u00e4f\u00e9");
    const uint8_t latin1[] = {'C', 0xE4, 'f', 0xE9, 0};
    // Bytes that are not valid UTF-8 are read as Latin-1, so both encodings give the same text.
    EXPECT_EQ(S(WgValueFormat::NetworkNameText(latin1, sizeof latin1)), "C\u00e4f\u00e9");
    EXPECT_EQ(S(WgValueFormat::NetworkNameText(record, 0)), "");
}

// The value is rounded to whole milliwatts (31.6 gives 32), and the AP suffix is added only when
// the flag is set.
TEST(ValueFormat, TransmitPower) {
    EXPECT_EQ(S(WgValueFormat::TransmitPowerText(100.0, false)), "100 mW");
    EXPECT_EQ(S(WgValueFormat::TransmitPowerText(31.6, true)), "32 mW (AP Setting)");
    EXPECT_EQ(S(WgValueFormat::TransmitPowerText(0.0, false)), "0 mW");
}

// Each Id function returns a text id that WgMonitorText::Text turns into a string. Out-of-range
// values give " " or "Unknown" depending on the set. Cipher 2 and 3 are both AES, and 4 and 7 are
// both CKIP.
TEST(ValueFormat, SmallValueSets) {
    struct Case {
        uint32_t (*fn)(uint32_t);
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {WgValueFormat::SignalStrengthId, 0, "No Link"},
        {WgValueFormat::SignalStrengthId, 1, "Poor"},
        {WgValueFormat::SignalStrengthId, 2, "Fair"},
        {WgValueFormat::SignalStrengthId, 3, "Good"},
        {WgValueFormat::SignalStrengthId, 4, "Excellent"},
        {WgValueFormat::SignalStrengthId, 5, "No Link"},
        {WgValueFormat::NetworkTypeId, 0, "Infrastructure"},
        {WgValueFormat::NetworkTypeId, 1, "Ad Hoc"},
        {WgValueFormat::NetworkTypeId, 2, " "},
        {WgValueFormat::CipherId, 0, "None"},
        {WgValueFormat::CipherId, 1, "WEP"},
        {WgValueFormat::CipherId, 2, "AES"},
        {WgValueFormat::CipherId, 3, "AES"},
        {WgValueFormat::CipherId, 4, "CKIP"},
        {WgValueFormat::CipherId, 5, "TKIP"},
        {WgValueFormat::CipherId, 6, " "},
        {WgValueFormat::CipherId, 7, "CKIP"},
        {WgValueFormat::CipherId, 8, " "},
        {WgValueFormat::MicAlgorithmId, 0, "None"},
        {WgValueFormat::MicAlgorithmId, 1, "AES"},
        {WgValueFormat::MicAlgorithmId, 2, "MMH"},
        {WgValueFormat::MicAlgorithmId, 3, "Michael"},
        {WgValueFormat::MicAlgorithmId, 4, "Unknown"},
        {WgValueFormat::SmeStateId, 0, "Not Joined"},
        {WgValueFormat::SmeStateId, 1, "Joined"},
        {WgValueFormat::SmeStateId, 2, "Authenticated"},
        {WgValueFormat::SmeStateId, 3, "Associated"},
        {WgValueFormat::SmeStateId, 4, "Unknown"},
        {WgValueFormat::SmeStateId, 5, " "},
    };
    for (const Case& c : cases) EXPECT_EQ(S(WgMonitorText::Text(c.fn(c.value))), c.text) << c.value;
}

TEST(ValueFormat, LinkStatusAndAuthentication) {
    const struct {
        uint32_t state;
        const char* text;
        bool unknown, authenticated;
    } cases[] = {
        {500, "Not Associated", false, false},
        {501, "Associated", false, false},
        {502, "Authenticating...", false, false},
        {503, "Authentication Failed, Retrying...", false, false},
        {504, "Authentication Failed", false, false},
        {505, "Authentication Failed", false, false},
        {701, "Authenticated", false, true},
        {702, "Authenticated", false, false},
        {705, "Authenticated", false, false},
        {901, "Authenticated", false, true},
        {600, "Associated", true, false},
        {302, "Associated", true, false},
    };
    for (const auto& c : cases) {
        // unknown is preset to the opposite of what is expected, which proves LinkStatusId writes
        // it in both directions.
        bool unknown = !c.unknown;
        EXPECT_EQ(S(WgMonitorText::Text(WgValueFormat::LinkStatusId(c.state, &unknown))), c.text) << c.state;
        EXPECT_EQ(unknown, c.unknown) << c.state;
        // Per the table, only 701 and 901 count as authenticated, and unknown states such as 600
        // and 302 are shown as Associated.
        EXPECT_EQ(WgValueFormat::IsAuthenticatedState(c.state), c.authenticated) << c.state;
    }
}

TEST(ValueFormat, RegulatoryDomain) {
    const struct {
        uint32_t code;
        WgStatus status;
        uint32_t domain;
    } cases[] = {
        {0x10, WG_SUCCESS, 1},     {0x30, WG_SUCCESS, 2},   {0x37, WG_SUCCESS, 2},    {0x40, WG_SUCCESS, 3},
        {0x8348, WG_SUCCESS, 1},   {0x8188, WG_SUCCESS, 3}, {0x60, WG_SUCCESS, 4},    {0x6F, WG_SUCCESS, 4},
        {0x0, WG_NOT_FOUND, 0},    {0x31, WG_NOT_FOUND, 0}, {0x348, WG_NOT_FOUND, 0}, {0x70, WG_NOT_FOUND, 0},
        {0x8060, WG_NOT_FOUND, 0},
    };
    for (const auto& c : cases) {
        // Preset to 77, so a failed lookup is shown to write 0 rather than leave the value as it
        // was.
        WgRegulatoryDomain domain = WgRegulatoryDomain(77);
        EXPECT_EQ(WgValueFormat::RegulatoryDomain(c.code, &domain), c.status) << std::hex << c.code;
        EXPECT_EQ(uint32_t(domain), c.domain) << std::hex << c.code;
    }
}

// A replaced table carrying one format text for the rate in Mbps (a floating value) and in Kbps
// (a whole number); taken out again when the object goes.
class ReplacedRateTexts {
public:
    // m_module points into this object's own m_strings. The object must therefore stay in place
    // and must not be copied while it is registered.
    ReplacedRateTexts(const char* mbps, const char* kbps) {
        m_strings[0] = {IDS_WG_RATE_MBPS, mbps};
        m_strings[1] = {IDS_WG_RATE_KBPS, kbps};
        m_module = {ZEL_RESOURCE_MAGIC,
                    ZEL_RESOURCE_VERSION,
                    "test-rates",
                    ZEL_RANK_OEM,
                    0,
                    m_strings,
                    2,
                    nullptr,
                    0,
                    nullptr,
                    0,
                    nullptr,
                    0};
        std::string error;
        m_library = ResourceChain::Instance().AddBuiltIn(&m_module, &error);
        EXPECT_NE(m_library, nullptr) << error;
    }
    // Unloads the replaced texts when the object goes, so the next case starts from the built-in
    // texts.
    ~ReplacedRateTexts() { ResourceChain::Instance().Unload(m_library); }

private:
    ZelResString m_strings[2];
    ZelResourceModule m_module;
    ResourceLibrary* m_library = nullptr;
};

// Per the table, a format is accepted only if it has exactly one conversion of the value's kind:
// floating for Mbps, integer for Kbps. A literal %% may appear alongside it. Formats with %s, %n,
// %*, two conversions, none at all or a lone % fall back.
TEST(MonitorText, ReplacedFormatsMustTakeTheirOneNumber) {
    // Each format is tried as the Mbps text (11.0) and as the Kbps text (500); one that does not
    // fit its value gives the built-in text instead.
    const struct {
        const char* format;
        const char* mbps;
        const char* kbps;
    } cases[] = {
        {"%.1f Mbps", "11.0 Mbps", "500 Kbps"},
        {"Mbps: %5.2f", "Mbps: 11.00", "500 Kbps"},
        {"%g%%", "11%", "500 Kbps"},
        {"%d Kbps", "11.0 Mbps", "500 Kbps"},
        {"%i", "11.0 Mbps", "500"},
        {"%-5d|", "11.0 Mbps", "500  |"},
        {"%s Mbps", "11.0 Mbps", "500 Kbps"},
        {"%.1f %.1f", "11.0 Mbps", "500 Kbps"},
        {"Mbps", "11.0 Mbps", "500 Kbps"},
        {"%", "11.0 Mbps", "500 Kbps"},
        {"%*f", "11.0 Mbps", "500 Kbps"},
        {"%n", "11.0 Mbps", "500 Kbps"},
        {"%%d", "11.0 Mbps", "500 Kbps"},
        // Field widths beyond what any display needs are refused before anything is formatted.
        {"%999999999.1f Mbps", "11.0 Mbps", "500 Kbps"},
        {"%.999999999f", "11.0 Mbps", "500 Kbps"},
        {"%2147483648d", "11.0 Mbps", "500 Kbps"},
    };
    for (const auto& c : cases) {
        // The same format is installed for both ids, so every row tests it against both values.
        ReplacedRateTexts texts(c.format, c.format);
        EXPECT_EQ(S(WgValueFormat::RateText(11)), c.mbps) << c.format;
        EXPECT_EQ(S(WgValueFormat::RateText(0x800001F4u)), c.kbps) << c.format;
    }
}

// The arrays are static because the module must stay valid while it is registered. Ids the module
// does not carry, such as IDS_WG_NONE, still come from the built-in texts.
TEST(MonitorText, ReplacedTablesWinUnlessTheirFormatDoesNotFit) {
    static const ZelResString strings[] = {
        {IDS_WG_SCANNING, "Suche"},
        {IDS_WG_RATE_MBPS, "%.2f Mb/s"},
        {IDS_WG_RATE_KBPS, "%s Kbps"},  // would read a text it is never given
    };
    static const ZelResourceModule oem = {ZEL_RESOURCE_MAGIC,
                                          ZEL_RESOURCE_VERSION,
                                          "test-oem",
                                          ZEL_RANK_OEM,
                                          0,
                                          strings,
                                          3,
                                          nullptr,
                                          0,
                                          nullptr,
                                          0,
                                          nullptr,
                                          0};
    std::string error;
    ResourceLibrary* library = ResourceChain::Instance().AddBuiltIn(&oem, &error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_EQ(S(WgValueFormat::RateText(54)), "54.00 Mb/s");
    // The replaced Kbps text takes a string instead of a number, so the built-in text is used.
    EXPECT_EQ(S(WgValueFormat::RateText(0x800001F4u)), "500 Kbps");
    EXPECT_EQ(S(WgMonitorText::Text(IDS_WG_SCANNING)), "Suche");
    EXPECT_EQ(S(WgMonitorText::Text(IDS_WG_NONE)), "None");
    ResourceChain::Instance().Unload(library);
    // After Unload, the built-in Mbps text is used again.
    EXPECT_EQ(S(WgValueFormat::RateText(54)), "54.0 Mbps");
}

TEST(MonitorText, StatusNames) {
    EXPECT_STREQ(WgStatusName(WG_SUCCESS), "WG_SUCCESS");
    EXPECT_STREQ(WgStatusName(WG_NO_ADAPTER), "WG_NO_ADAPTER");
    EXPECT_STREQ(WgStatusName(WG_NO_CERTIFICATE), "WG_NO_CERTIFICATE");
    // An unknown status value gives the generic name rather than failing.
    EXPECT_STREQ(WgStatusName(2), "WG_UNKNOWN_STATUS");
}

}  // namespace
