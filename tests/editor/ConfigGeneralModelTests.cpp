// The General page's rules without a window: which network names a profile may carry, the checks
// of leaving the page, and the store that closes gaps among the network names.
#include <gtest/gtest.h>

#include "zelgui/editor/WgConfigGeneralModel.h"

namespace {

using Model = WgConfigGeneralModel;

// Builds a profile named Office with three non-empty network names, so each case can see which
// names a rule keeps or clears.
WcProfileData Record(int32_t networkType, int32_t securityType, uint8_t wpaMode) {
    WcProfileData record;
    record.profileName = "Office";
    record.networkType = networkType;
    record.securityType = securityType;
    record.wpaMode = wpaMode;
    record.ssid = {"first", "second", "third"};
    return record;
}

// Turns a mode into a word so a failing EXPECT_STREQ prints a readable name. Any value outside the
// three cases gives "?".
const char* ModeName(Model::SsidMode mode) {
    switch (mode) {
    case Model::SsidMode::Shown: return "shown";
    case Model::SsidMode::Hidden: return "hidden";
    case Model::SsidMode::Disabled: return "disabled";
    }
    return "?";
}

TEST(ConfigGeneralModel, SsidRuleFollowsNetworkTypeAutoListAndPassphrase) {
    // The cases pin this order: Ad Hoc (type 0) or a place in the auto list hides the second and
    // third names and keeps them. Otherwise PSK with wpaMode 1 disables and clears them. Every
    // other combination shows them. Any non-zero type counts as Infrastructure.
    const struct {
        int32_t networkType;
        int32_t securityType;
        uint8_t wpaMode;
        bool inAutoList;
        Model::SsidMode mode;
        bool keepsExtraSsids;
    } cases[] = {
        {1, WC_SECURITY_DISABLED, 0, false, Model::SsidMode::Shown, true},
        {5, WC_SECURITY_DISABLED, 0, false, Model::SsidMode::Shown, true},  // any non-zero type is Infrastructure
        {1, WC_SECURITY_DISABLED, 0, true, Model::SsidMode::Hidden, true},
        {0, WC_SECURITY_DISABLED, 0, false, Model::SsidMode::Hidden, true},
        {0, WC_SECURITY_PSK, 1, false, Model::SsidMode::Hidden, true},  // Ad Hoc hides before the passphrase rule
        {1, WC_SECURITY_PSK, 1, true, Model::SsidMode::Hidden, true},
        {1, WC_SECURITY_PSK, 1, false, Model::SsidMode::Disabled, false},
        {1, WC_SECURITY_PSK, 0, false, Model::SsidMode::Shown, true},   // static WEP
        {1, WC_SECURITY_LEAP, 1, false, Model::SsidMode::Shown, true},  // WPA with EAP
    };
    for (const auto& c : cases) {
        const WcProfileData record = Record(c.networkType, c.securityType, c.wpaMode);
        Model model;
        // Load fills the model from the record. ApplySsidRule is then given the same record and
        // returns the mode while it may change the model's names.
        model.Load(record, c.inAutoList);
        EXPECT_STREQ(ModeName(model.ApplySsidRule(record)), ModeName(c.mode))
            << c.networkType << " " << c.securityType << " " << int(c.wpaMode) << " " << c.inAutoList;
        // No case touches the first network name.
        EXPECT_EQ(model.ssid[0], QStringLiteral("first"));
        // True only while both the second and third names survive. The Disabled case is expected
        // to clear them.
        EXPECT_EQ(!model.ssid[1].isEmpty() && !model.ssid[2].isEmpty(), c.keepsExtraSsids) << c.networkType;
    }
}

TEST(ConfigGeneralModel, LeavingChecksNameThenFirstNetworkName) {
    // The non-ASCII entry checks that the name comparison ignores case beyond ASCII, so CAFÉ
    // clashes with Café.
    const QStringList stored = {QStringLiteral("Home"), QStringLiteral("Office"), QStringLiteral("Café")};
    // Rules pinned below: only spaces are trimmed, a tab is not. The name is compared
    // case-insensitively with the stored names, but its own initial name never clashes. An empty
    // name is refused before the network name is looked at. The first network name is required
    // only for Ad Hoc or for PSK with wpaMode 1.
    const struct {
        const char* initial;
        const char* name;
        int32_t networkType;
        int32_t securityType;
        uint8_t wpaMode;
        const char* ssid1;
        unsigned message;
        Model::Field field;
    } cases[] = {
        {"Office", "Office", 1, 0, 0, "net", 0, Model::Field::None},
        {"Office", "   ", 1, 0, 0, "net", Model::IDS_NAME_EMPTY, Model::Field::ProfileName},
        {"Office", "", 1, 0, 0, "", Model::IDS_NAME_EMPTY, Model::Field::ProfileName},  // name first
        {"Office", "OFFICE", 1, 0, 0, "net", 0, Model::Field::None},                    // own name, other case
        {"Office", "  office ", 1, 0, 0, "net", 0, Model::Field::None},
        {"", "home", 1, 0, 0, "net", Model::IDS_NAME_IN_USE, Model::Field::ProfileName},
        {"Office", " HOME ", 1, 0, 0, "net", Model::IDS_NAME_IN_USE, Model::Field::ProfileName},
        {"", "CAFÉ", 1, 0, 0, "net", Model::IDS_NAME_IN_USE, Model::Field::ProfileName},
        {"", "Homes", 1, 0, 0, "net", 0, Model::Field::None},
        {"", "\tHome", 1, 0, 0, "net", 0, Model::Field::None},  // only spaces are trimmed
        {"New", "New", 1, WC_SECURITY_DISABLED, 0, "", 0, Model::Field::None},
        {"New", "New", 5, WC_SECURITY_DISABLED, 0, "", 0, Model::Field::None},
        {"New", "New", 0, WC_SECURITY_DISABLED, 0, "", Model::IDS_SSID_REQUIRED, Model::Field::Ssid1},
        {"New", "New", 1, WC_SECURITY_PSK, 1, "", Model::IDS_SSID_REQUIRED, Model::Field::Ssid1},
        {"New", "New", 1, WC_SECURITY_PSK, 0, "", 0, Model::Field::None},
        {"New", "New", 0, WC_SECURITY_DISABLED, 0, "cell", 0, Model::Field::None},
    };
    for (const auto& c : cases) {
        WcProfileData record = Record(c.networkType, c.securityType, c.wpaMode);
        record.profileName = c.initial;
        Model model;
        model.Load(record, false);
        // The fields are overwritten after Load, as a user's edits would be, before Validate
        // compares them with the record and the stored names.
        model.name = QString::fromUtf8(c.name);
        model.ssid[0] = QString::fromUtf8(c.ssid1);
        // A messageId of 0 with Field::None means leaving is allowed. Otherwise the field names
        // where the focus should go.
        const Model::Refusal refusal = model.Validate(record, stored);
        EXPECT_EQ(refusal.messageId, c.message) << c.initial << " -> '" << c.name << "' " << c.networkType;
        EXPECT_EQ(refusal.field, c.field) << c.name;
    }
}

TEST(ConfigGeneralModel, StoreTrimsTheNameAndClosesGapsAmongNetworkNames) {
    // Non-empty names move up in their order and the empty ones pad the end. For example, {"a",
    // "", "c"} becomes {"a", "c", ""}, and {"", "", "c"} becomes {"c", "", ""}.
    const struct {
        std::array<const char*, 3> in;
        std::array<const char*, 3> out;
    } cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}}, {{"", "", "c"}, {"c", "", ""}}, {{"", "b", "c"}, {"b", "c", ""}},
        {{"a", "", "c"}, {"a", "c", ""}},   {{"", "b", ""}, {"b", "", ""}}, {{"", "", ""}, {"", "", ""}},
        {{"a", "b", ""}, {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        WcProfileData record = Record(1, 0, 0);
        Model model;
        model.Load(record, false);
        model.name = QStringLiteral("  Lab 2  ");
        model.clientName = QStringLiteral("laptop");
        for (int i = 0; i < 3; ++i) model.ssid[i] = QString::fromUtf8(c.in[i]);
        model.Store(record);
        // Spaces around the name are dropped and the inner space is kept: "  Lab 2  " becomes "Lab
        // 2".
        EXPECT_EQ(record.profileName, "Lab 2");
        EXPECT_EQ(record.clientName, "laptop");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(record.ssid[i], c.out[i]) << c.in[0] << "|" << c.in[1] << "|" << c.in[2];
    }
}

// Value 0 gives no note, 1 and 2 each name their own text, and any other value, negative included,
// shows a note with text id 0.
TEST(ConfigGeneralModel, NoteNamesTheClientSoftwareInControl) {
    EXPECT_FALSE(Model::NoteFor(0).shown);
    EXPECT_EQ(Model::NoteFor(1).textId, Model::IDS_NOTE_SYSTEM_SERVICE);
    EXPECT_EQ(Model::NoteFor(2).textId, Model::IDS_NOTE_OTHER_TOOL);
    for (int other : {3, -1}) {
        EXPECT_TRUE(Model::NoteFor(other).shown) << other;
        EXPECT_EQ(Model::NoteFor(other).textId, 0u) << other;
    }
}

}  // namespace
