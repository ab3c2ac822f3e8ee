// The helper services that need no client library: validators at their limits, hexadecimal
// conversion, the profile editor's tables, display names and the message box style bits.
#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/MessageBox.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

namespace {

// Builds test input of an exact length from a repeated piece.
QString Repeat(const QString& piece, int times) { return piece.repeated(times); }
QString U(const char* text) { return QString::fromUtf8(text); }

using Validator = WgStatus (*)(const QString&, bool*);

// One input for one validator, with the verdict it must give.
struct ValidatorCase {
    const char* what;
    Validator validator;
    QString input;
    bool valid;
};

// Limits count characters, not UTF-16 units or bytes: 20 emoji, which are 40 units, still pass the
// 20-character user name limit. The Windows user name allows 20 characters, a domain 255 and a
// password 256. Passwords take the blank through U+00FE and refuse tab, U+00FF and anything beyond
// the basic plane. Leading blanks are refused; inner blanks, apostrophes and dots are kept.
TEST(HelperValidators, LimitsAndCharacterSets) {
    const QString emoji = U("\xF0\x9F\x98\x80");  // one character, two UTF-16 units, four bytes
    const std::vector<ValidatorCase> cases = {
        {"windows user: 20", WgHelper::IsValidWindowsUserName, Repeat(U("a"), 20), true},
        {"windows user: 21", WgHelper::IsValidWindowsUserName, Repeat(U("a"), 21), false},
        {"windows user: 20 umlauts", WgHelper::IsValidWindowsUserName, Repeat(U("\xC3\xBC"), 20), true},
        {"windows user: 20 outside the basic plane", WgHelper::IsValidWindowsUserName, Repeat(emoji, 20), true},
        {"windows user: 21 outside the basic plane", WgHelper::IsValidWindowsUserName, Repeat(emoji, 21), false},
        {"windows user: empty", WgHelper::IsValidWindowsUserName, QString(), false},
        {"windows user: leading blank", WgHelper::IsValidWindowsUserName, U(" anna"), false},
        {"windows user: inner blank", WgHelper::IsValidWindowsUserName, U("anna b"), true},
        {"windows user: backslash", WgHelper::IsValidWindowsUserName, U("dom\\anna"), false},
        {"windows user: apostrophe and dot", WgHelper::IsValidWindowsUserName, U("o'neil.a"), true},
        {"user: backslash", WgHelper::IsValidUserName, U("dom\\anna"), true},
        {"user: semicolon", WgHelper::IsValidUserName, U("anna;b"), false},
        {"user: empty", WgHelper::IsValidUserName, QString(), false},
        {"user: leading blank", WgHelper::IsValidUserName, U(" anna"), false},
        {"user: no length limit", WgHelper::IsValidUserName, Repeat(U("a"), 300), true},
        {"domain: 1", WgHelper::IsValidWindowsDomainName, U("d"), true},
        {"domain: 255", WgHelper::IsValidWindowsDomainName, Repeat(U("d"), 255), true},
        {"domain: 256", WgHelper::IsValidWindowsDomainName, Repeat(U("d"), 256), false},
        {"domain: 255 umlauts", WgHelper::IsValidWindowsDomainName, Repeat(U("\xC3\xA4"), 255), true},
        {"domain: empty", WgHelper::IsValidWindowsDomainName, QString(), false},
        {"password: 256", WgHelper::IsValidWindowsPassword, Repeat(U("p"), 256), true},
        {"password: 257", WgHelper::IsValidWindowsPassword, Repeat(U("p"), 257), false},
        {"password: 256 accented", WgHelper::IsValidWindowsPassword, Repeat(U("\xC3\xA9"), 256), true},
        {"password: empty", WgHelper::IsValidWindowsPassword, QString(), false},
        {"password: tab", WgHelper::IsValidWindowsPassword, U("pass\tword"), false},
        {"password: blank and symbols", WgHelper::IsValidWindowsPassword, U(" !~\x7F"), true},
        {"password: character 254", WgHelper::IsValidWindowsPassword, U("a\xC3\xBE"), true},
        {"password: character 255", WgHelper::IsValidWindowsPassword, U("a\xC3\xBF"), false},
        {"password: outside the basic plane", WgHelper::IsValidWindowsPassword, emoji, false},
    };
    for (const ValidatorCase& c : cases) {
        bool valid = !c.valid;  // the verdict must overwrite whatever was there
        // The status is success even for invalid input; the verdict travels in the bool.
        EXPECT_EQ(c.validator(c.input, &valid), WG_SUCCESS) << c.what;
        EXPECT_EQ(valid, c.valid) << c.what;
    }
}

// Each forbidden character is tried at the start, the middle and the end. The plain user name
// check accepts only the backslash among them, while the Windows check refuses all of them.
TEST(HelperValidators, EveryForbiddenCharacterAnywhereInTheName) {
    const QString forbidden = U("\"/[]|<>+=;,:?*");
    for (const QChar c : forbidden + QLatin1Char('\\')) {
        for (const QString& name : {QString(c) + U("ab"), U("a") + c + U("b"), U("ab") + c}) {
            bool windows = true, plain = true;
            WgHelper::IsValidWindowsUserName(name, &windows);
            WgHelper::IsValidUserName(name, &plain);
            EXPECT_FALSE(windows) << name.toStdString();
            EXPECT_EQ(plain, c == QLatin1Char('\\')) << name.toStdString();
        }
    }
    // A null verdict pointer is reported as WG_NULL_POINTER rather than written through.
    EXPECT_EQ(WgHelper::IsValidUserName(U("a"), nullptr), WG_NULL_POINTER);
}

// Two uppercase digits are written per byte, with no terminator. A count of 2 fills exactly four
// characters, which the '#' fill shows.
TEST(HelperHex, BytesToDigits) {
    const uint8_t bytes[] = {0x00, 0xFF, 0x1A, 0xB2};
    char out[10];
    std::memset(out, '#', sizeof out);
    ASSERT_EQ(WgHelper::Bin2Hex(bytes, out, 2), WG_SUCCESS);
    EXPECT_EQ(std::string(out, 5), "00FF#");  // nothing past 2 x count, no terminator
    ASSERT_EQ(WgHelper::Bin2Hex(bytes, out, 4), WG_SUCCESS);
    EXPECT_EQ(std::string(out, 9), "00FF1AB2#");
}

// An odd count takes its first digit alone as the first byte: "ABC" gives 0x0A, then 0xBC. So the
// output needs (count + 1) / 2 bytes. Digits of either case are accepted, and an empty text writes
// nothing.
TEST(HelperHex, DigitsToBytes) {
    struct Case {
        const char* hex;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"ABC", {0x0A, 0xBC}}, {"a1", {0xA1}}, {"0aFf", {0x0A, 0xFF}},
        {"7", {0x07}},         {"", {}},       {"fEdCbA9876543210", {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}},
    };
    for (const Case& c : cases) {
        // One guard byte of 0x55 past the expected length detects any overrun.
        std::vector<uint8_t> out(c.bytes.size() + 1, 0x55);
        ASSERT_EQ(WgHelper::Hex2Bin(c.hex, out.data(), std::strlen(c.hex)), WG_SUCCESS) << c.hex;
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.bytes) << c.hex;
        EXPECT_EQ(out.back(), 0x55) << c.hex << ": wrote past (count + 1) / 2";
    }
}

// The whole input is checked before any byte is written. In "1234567g" only the last character is
// bad, yet all eight bytes keep 0x55. A "0x" prefix, a sign, blanks and non-ASCII bytes are
// refused.
TEST(HelperHex, NonHexTextIsRefusedAndNothingWritten) {
    for (const char* bad : {"1G", "12 3", "0x12", "ab\xC3\xA4", "-1", "1234567g"}) {
        uint8_t out[8];
        std::memset(out, 0x55, sizeof out);
        EXPECT_EQ(WgHelper::Hex2Bin(bad, out, std::strlen(bad)), WG_INVALID_ARGUMENT) << bad;
        for (const uint8_t b : out) EXPECT_EQ(b, 0x55) << bad;
    }
    // The count, not a terminator, says how much is read.
    uint8_t out[1] = {0};
    // With a count of 2, only "12" is read and the "zz" is never looked at.
    EXPECT_EQ(WgHelper::Hex2Bin("12zz", out, 2), WG_SUCCESS);
    EXPECT_EQ(out[0], 0x12);
}

// All 256 byte values go through 512 digits and come back unchanged.
TEST(HelperHex, EveryByteRoundTrips) {
    uint8_t bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
    char hex[512];
    ASSERT_EQ(WgHelper::Bin2Hex(bytes, hex, 256), WG_SUCCESS);
    uint8_t back[256] = {};
    ASSERT_EQ(WgHelper::Hex2Bin(hex, back, 512), WG_SUCCESS);
    EXPECT_EQ(std::memcmp(bytes, back, 256), 0);
}

TEST(HelperTables, PowerLevelValuesPerMode) {
    const std::vector<uint32_t> a = {34, 32, 28, 26, 22, 20, 19, 18, 17, 16, 14, 12, 10, 6, 0};
    const std::vector<uint32_t> bg = {40, 36, 34, 30, 26, 20, 19, 18, 17, 16, 14, 12, 10, 6, 0};
    // Modes 1 and 2 share one list. Mode 3 still succeeds, but with an empty list.
    const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> cases = {{0, a}, {1, bg}, {2, bg}, {3, {}}};
    for (const auto& [mode, expected] : cases) {
        // Unlike the roaming policy values, these are cleared before filling.
        std::vector<uint32_t> values = {99, 98};  // emptied first
        EXPECT_EQ(WgHelper::GetPowerLevelValues(mode, &values), WG_SUCCESS);
        EXPECT_EQ(values, expected) << "mode " << mode;
    }
}

// Text ids for each mode and level pair, where 0 means there is no label. Some levels have a label
// only in some modes: level 2 exists for mode 0 but not for modes 1 or 2. The shown levels 10, 14
// and 18 give 5280, 5284 and 5288. For levels 101 to 107 the ids fall as the level rises, from
// 4183 to 4177, again with gaps per mode.
TEST(HelperTables, PowerLevelLabels) {
    struct Case {
        uint32_t mode, level;
        unsigned id;
    };
    const std::vector<Case> cases = {
        {0, 1, 4120},   {1, 1, 4120},   {0, 2, 4119},   {1, 2, 0},      {2, 2, 0},      {0, 3, 4118},   {1, 3, 4118},
        {0, 4, 4117},   {1, 4, 0},      {0, 5, 0},      {1, 5, 4116},   {0, 6, 4115},   {1, 6, 0},      {0, 7, 4114},
        {2, 7, 4114},   {0, 8, 0},      {1, 8, 4113},   {0, 9, 0},      {1, 9, 4112},   {0, 10, 5280},  {1, 14, 5284},
        {2, 18, 5288},  {0, 19, 0},     {0, 0, 0},      {0, 100, 0},    {0, 101, 0},    {1, 101, 4183}, {0, 102, 0},
        {1, 102, 4182}, {0, 103, 4181}, {1, 103, 0},    {0, 104, 4180}, {1, 104, 4180}, {0, 105, 4179}, {2, 105, 4179},
        {0, 106, 4178}, {1, 106, 4178}, {0, 107, 4177}, {1, 107, 4177}, {1, 108, 0},    {3, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WgHelper::PowerLevelTextId(c.mode, c.level), c.id) << "mode " << c.mode << " level " << c.level;
}

TEST(HelperTables, RoamingPolicies) {
    std::vector<uint32_t> values;
    ASSERT_EQ(WgHelper::GetRoamingPolicyValues(&values), WG_SUCCESS);
    // The values are appended, not replaced: two calls give the six values twice, twelve entries
    // in all.
    ASSERT_EQ(WgHelper::GetRoamingPolicyValues(&values), WG_SUCCESS);
    EXPECT_EQ(values, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));

    // Values 0 to 5 have their own names and 255 is Auto; every other value shown reads Default.
    const std::vector<std::pair<uint32_t, const char*>> texts = {
        {0, "Default"},   {1, "Very Low"}, {2, "Low"},       {3, "Normal"}, {4, "High"},
        {5, "Very High"}, {6, "Default"},  {254, "Default"}, {255, "Auto"}, {256, "Default"},
    };
    for (const auto& [value, text] : texts) {
        QString out;
        EXPECT_EQ(WgHelper::GetRoamingPolicyText(value, &out), WG_SUCCESS);
        EXPECT_EQ(out, U(text)) << value;
    }
}

// Bits 8, 9 and 10 select the 13.5, 27 and 54 Mbps bands. Every non-empty combination of the
// selected bands is listed, with codes 1 to 3 for single bands, 4 to 6 for pairs and 7 for all
// three. Example: 0x0500 sets bits 8 and 10, which gives 13.5, 54 and 13.5/54 with codes 1, 3 and
// 5. In 0x0F24 the low bits and bit 11 are ignored.
TEST(HelperTables, PublicSafetyBandsFollowBitsEightToTen) {
    struct Case {
        uint32_t value;
        QStringList texts;
        std::vector<uint32_t> codes;
    };
    const std::vector<Case> cases = {
        {0x0000, {}, {}},
        {0x00FF, {}, {}},
        {0x0800, {}, {}},  // bit 11 is not a band
        {0x0100, {U("13.5 Mbps")}, {1}},
        {0x0500, {U("13.5 Mbps"), U("54 Mbps"), U("13.5/54 Mbps")}, {1, 3, 5}},
        {0x0600, {U("27 Mbps"), U("54 Mbps"), U("27/54 Mbps")}, {2, 3, 6}},
        {0x0F24,
         {U("13.5 Mbps"), U("27 Mbps"), U("54 Mbps"), U("13.5/27 Mbps"), U("13.5/54 Mbps"), U("27/54 Mbps"),
          U("13.5/27/54 Mbps")},
         {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // Both outputs start non-empty, to show they are replaced.
        QStringList texts = {U("stale")};
        std::vector<uint32_t> codes = {42};
        EXPECT_EQ(WgHelper::GetPublicSafetyBands(c.value, &texts, &codes), WG_SUCCESS);
        EXPECT_EQ(texts, c.texts) << std::hex << c.value;
        EXPECT_EQ(codes, c.codes) << std::hex << c.value;
    }
}

// Security types 0 to 10 and power save modes 0 to 2 have names. Anything else is refused.
TEST(HelperNames, SecurityTypesAndPowerSaveModes) {
    const std::vector<std::pair<int32_t, const char*>> types = {
        {0, "Disabled"}, {1, "LEAP"},           {2, "PEAP (EAP-GTC)"}, {3, "PEAP (EAP-MSCHAP V2)"},
        {4, "EAP-TLS"},  {5, "EAP-TTLS"},       {6, "EAP-MD5"},        {7, "PSK"},
        {8, "EAP-FAST"}, {9, "Host Based EAP"}, {10, "EAP-SIM"},
    };
    for (const auto& [type, name] : types) {
        QString out;
        EXPECT_EQ(WgHelper::GetAuthenticationTypeString(type, &out), WG_SUCCESS);
        EXPECT_EQ(out, U(name)) << type;
    }
    const std::vector<std::pair<int32_t, const char*>> modes = {{0, "Off"}, {1, "Maximum"}, {2, "Normal"}};
    for (const auto& [mode, name] : modes) {
        QString out;
        EXPECT_EQ(WgHelper::GetPowerSaveModeString(mode, &out), WG_SUCCESS);
        EXPECT_EQ(out, U(name)) << mode;
    }
    // Unknown values leave the caller's text as it was.
    for (const int32_t unknown : {-1, 11, 1000}) {
        QString out = U("kept");
        EXPECT_EQ(WgHelper::GetAuthenticationTypeString(unknown, &out), WG_INVALID_ARGUMENT);
        EXPECT_EQ(out, U("kept"));
    }
    for (const int32_t unknown : {-1, 3}) {
        QString out = U("kept");
        EXPECT_EQ(WgHelper::GetPowerSaveModeString(unknown, &out), WG_INVALID_ARGUMENT);
        EXPECT_EQ(out, U("kept"));
    }
}

// The hook records every request and answers with answer_, so no real box is shown. TearDown
// installs an empty hook again.
class HelperMessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            seen_.push_back(request);
            return answer_;
        });
    }
    void TearDown() override { MessageBox::SetTestHook({}); }

    std::vector<MessageBox::Request> seen_;
    MessageBox::Answer answer_ = MessageBox::Answer::Ok;
};

// Numbers are looked up as string ids: 4100 gives "LEAP", 4900 "EAP-FAST" and 4099 "Disabled".
// Given text and ids can be mixed. An unknown id still shows the box, with empty text.
TEST_F(HelperMessageBox, TextsByNumberOrGivenReachTheService) {
    using S = WgMessageBoxStyle;
    EXPECT_EQ(WgHelper::ShowMessageBox(nullptr, 4100u, 4900u, S::MB_OK), S::IDOK);
    EXPECT_EQ(WgHelper::ShowMessageBox(nullptr, U("Plain text"), 4099u, S::MB_OK), S::IDOK);
    EXPECT_EQ(WgHelper::ShowMessageBox(nullptr, U("Both given"), U("My caption"), S::MB_OK), S::IDOK);
    EXPECT_EQ(WgHelper::ShowMessageBox(nullptr, 9999999u, 4100u, S::MB_OK), S::IDOK);  // missing text: empty
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(seen_[0].text, U("LEAP"));
    EXPECT_EQ(seen_[0].caption, U("EAP-FAST"));
    EXPECT_EQ(seen_[1].text, U("Plain text"));
    EXPECT_EQ(seen_[1].caption, U("Disabled"));
    EXPECT_EQ(seen_[2].text, U("Both given"));
    EXPECT_EQ(seen_[2].caption, U("My caption"));
    EXPECT_EQ(seen_[3].text, QString());
}

// Style bits choose the buttons, the icon and a zero-based default button: DEFBUTTON2 gives 1 and
// DEFBUTTON3 gives 2. The returned id depends on the style as well as the press. Cancel under
// ABORTRETRYIGNORE returns IDABORT, and Retry under CANCELTRYCONTINUE returns IDTRYAGAIN, though
// both styles show retry and cancel buttons. Unknown bits give a plain OK box.
TEST_F(HelperMessageBox, StyleBitsAndPressedButton) {
    using S = WgMessageBoxStyle;
    using B = MessageBox::Buttons;
    using I = MessageBox::Icon;
    using A = MessageBox::Answer;
    struct Case {
        unsigned flags;
        B buttons;
        I icon;
        int defaultButton;
        A pressed;
        int id;
    };
    const std::vector<Case> cases = {
        {S::MB_OK, B::Ok, I::None, 0, A::Ok, S::IDOK},
        {S::MB_OKCANCEL | S::MB_ICONWARNING, B::OkCancel, I::Warning, 0, A::Cancel, S::IDCANCEL},
        {S::MB_YESNO | S::MB_ICONQUESTION | S::MB_DEFBUTTON2, B::YesNo, I::Question, 1, A::No, S::IDNO},
        {S::MB_YESNO | S::MB_ICONQUESTION, B::YesNo, I::Question, 0, A::Yes, S::IDYES},
        {S::MB_YESNOCANCEL | S::MB_ICONINFORMATION | S::MB_DEFBUTTON3, B::YesNoCancel, I::Information, 2, A::Cancel,
         S::IDCANCEL},
        {S::MB_RETRYCANCEL | S::MB_ICONERROR, B::RetryCancel, I::Error, 0, A::Retry, S::IDRETRY},
        {S::MB_ABORTRETRYIGNORE, B::RetryCancel, I::None, 0, A::Cancel, S::IDABORT},
        {S::MB_CANCELTRYCONTINUE, B::RetryCancel, I::None, 0, A::Retry, S::IDTRYAGAIN},
        {0x000F | 0x00F0, B::Ok, I::None, 0, A::Ok, S::IDOK},  // unknown bits: a plain box
    };
    for (const Case& c : cases) {
        // Cleared for each case, so index 0 is this call's request.
        seen_.clear();
        answer_ = c.pressed;
        EXPECT_EQ(WgHelper::ShowMessageBox(nullptr, U("t"), U("c"), c.flags), c.id) << std::hex << c.flags;
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0].buttons, c.buttons) << std::hex << c.flags;
        EXPECT_EQ(seen_[0].icon, c.icon) << std::hex << c.flags;
        EXPECT_EQ(seen_[0].defaultButton, c.defaultButton) << std::hex << c.flags;
    }
}

}  // namespace
