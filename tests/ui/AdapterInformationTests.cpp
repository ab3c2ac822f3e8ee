// The Adapter Information and About dialogs on the simulated adapter: every value from its source,
// the client name in each situation, the serial number row, the driver date under fixed locales
// and time zones, and the version lines of the client library.
#include <QFont>
#include <QLabel>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "UiFixture.h"
#include "wmapp/status/WmAbout.h"
#include "wmapp/status/WmAdapterInformation.h"
#include "wmapp/status/WmAdapterInformationSourceClient.h"

namespace {

using Info = WmAdapterInformation;

// Sets TZ for the life of the object.
class TimeZone {
public:
    // The earlier TZ value is kept only when it was set. tzset makes the C time functions use the
    // new zone right away.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the earlier value, or removes TZ when it was unset before, and then reloads the
    // zone.
    ~TimeZone() {
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

constexpr int64_t kDriverDate = 1741944600;  // the built-in world's driver: 2025-03-14 09:30:00 UTC

// The driver date is the locale's short date, two spaces, then its long time, in the local zone.
// For example, in CET in March the value is UTC+1, so 09:30 UTC shows as 10:30. In July, summer
// time makes it +2, so 11:30. Epoch 0 in EST is 19:00 on the evening before. A value too large for
// any calendar gives empty text.
TEST(AdapterInformationDate, ShortDateTwoSpacesAndTimeInTheLocaleAndLocalTime) {
    const struct {
        const char* zone;
        const char* locale;
        int64_t seconds;
        const char* text;
    } cases[] = {
        {"UTC", "en_US", kDriverDate, "3/14/25  9:30:00 AM"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "de_DE", kDriverDate, "14.03.25  10:30:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "de_DE", 1751362200, "01.07.25  11:30:00"},  // summer time
        {"JST-9", "ja_JP", kDriverDate, "2025/03/14  18時30分00秒"},                // the day turns
        {"EST5EDT,M3.2.0,M11.1.0", "en_US", 0, "12/31/69  7:00:00 PM"},
        {"UTC", "en_GB", 4102444799, "31/12/2099  23:59:59"},
        {"UTC", "en_US", 4'000'000'000'000'000'000, ""},  // beyond any calendar
    };
    for (const auto& c : cases) {
        // The zone is set inside the loop, so each case gets its own TZ and the earlier value is
        // back when the iteration ends.
        TimeZone zone(c.zone);
        EXPECT_EQ(WmAdapterInformationModel::DriverDateText(c.seconds, QLocale(QString::fromUtf8(c.locale))),
                  QString::fromUtf8(c.text))
            << c.zone << " " << c.locale;
    }
}

}  // namespace

// Builds the adapter information source from the base fixture's source and client. It is released
// in TearDown before the base fixture tears down the objects it was built from. If the base SetUp
// failed fatally, nothing is built.
class AdapterInformationTest : public SimUiTest {
protected:
    void SetUp() override {
        SimUiTest::SetUp();
        if (HasFatalFailure()) return;
        m_info = std::make_unique<WmAdapterInformationSourceClient>(*m_source, m_client);
    }
    void TearDown() override {
        m_info.reset();
        SimUiTest::TearDown();
    }

    // Stores and activates a WPA2 profile for "HomeNet" with that client name.
    bool ActivateWithClientName(const std::string& name, const std::string& clientName) {
        // The profile data is read, only the client name is changed, it is written back, and then
        // the profile is activated normally. A null profile or a failed step returns false.
        WcProfile* profile = HomeProfile(name);
        WcProfileData d;
        if (!profile || profile->GetData(&d) != WC_STATUS_SUCCESS) return false;
        d.clientName = clientName;
        return profile->SetData(&d) == WC_STATUS_SUCCESS &&
               m_source->AdapterConfig()->SetActiveProfile(profile, WC_ACTIVATE_NORMAL) == WC_STATUS_SUCCESS;
    }

    // The dialog as it opens, with dates for en_US.
    std::unique_ptr<Info> Open() {
        // The locale is set before OnInitDialog, so the date is formatted in en_US when the values
        // are filled in.
        auto dialog = std::make_unique<Info>(m_info.get());
        dialog->setLocale(QLocale(QStringLiteral("en_US")));
        dialog->OnInitDialog();
        return dialog;
    }

    std::unique_ptr<WmAdapterInformationSourceClient> m_info;
};

TEST_F(AdapterInformationTest, EveryValueFromTheAdapterAndItsDriver) {
    ASSERT_TRUE(ActivateWithClientName("Home", "LAPTOP-7"));
    // UTC has to be in effect while the dialog opens, so kDriverDate shows as 9:30 AM.
    TimeZone zone("UTC");
    auto dialog = Open();
    EXPECT_EQ(dialog->Caption(), "Adapter Information");
    const struct {
        int label;
        const char* labelText;
        int value;
        const char* valueText;
    } rows[] = {
        {1117, "Card Name:", Info::IDC_CARD_NAME, "Kovanta 802.11a/b/g Wireless Adapter"},
        {1120, "MAC Address:", Info::IDC_MAC_ADDRESS, "00-40-96-A1-B2-C3"},
        {1121, "Driver:", Info::IDC_DRIVER, "/lib/modules/zelvo/kovwlan.ko"},
        {1123, "Driver Version:", Info::IDC_DRIVER_VERSION, "4.2.1.0"},
        {1125, "Driver Date:", Info::IDC_DRIVER_DATE, "3/14/25  9:30:00 AM"},
        {1127, "Client Name:", Info::IDC_CLIENT_NAME, "LAPTOP-7"},
        {Info::IDC_SERIAL_LABEL, "Serial Number:", Info::IDC_SERIAL_NUMBER, "KV4A0012345"},
    };
    // For each row: the label text, the value text, the value being visible, and the value's
    // accessible name being the label text, so a screen reader announces the value by its label.
    for (const auto& r : rows) {
        EXPECT_EQ(dialog->ControlText(r.label), QString::fromUtf8(r.labelText));
        EXPECT_EQ(dialog->ControlText(r.value), QString::fromUtf8(r.valueText)) << r.labelText;
        EXPECT_TRUE(dialog->IsControlVisible(r.value)) << r.labelText;
        EXPECT_EQ(dialog->Control(r.value)->accessibleName(), QString::fromUtf8(r.labelText));
    }
    EXPECT_EQ(dialog->ControlText(Info::IDOK), "OK");
    // The help topic lookup is checked for three control ids, and one of them, id 1, is not a row
    // in the table above.
    EXPECT_EQ(Info::HelpTopic(1126), 394468u);
    EXPECT_EQ(Info::HelpTopic(1129), 394582u);
    EXPECT_EQ(Info::HelpTopic(1), 394461u);
}

TEST_F(AdapterInformationTest, ClientName) {
    // In this order: the store starts empty, and each later case activates a profile of its own.
    const struct {
        const char* name;
        bool zeroConfig;
        std::optional<std::string> activeClientName;  // none: the active profile stays as it is
        const char* failing;                          // an operation that fails while the dialog opens
        const char* shown;
    } cases[] = {
        {"no active profile", false, std::nullopt, nullptr, "Unavailable"},
        {"active profile names a client", false, "LAPTOP-7", nullptr, "LAPTOP-7"},
        {"the system's wireless service controls the adapter", true, std::nullopt, nullptr, "Unavailable"},
        {"active profile names none", false, "", nullptr, ""},
        {"active profile unreadable", false, "DESK-2", "WcProfile::GetData", ""},
        {"active profile name unreadable", false, std::nullopt, "WcAdapterConfig::GetActiveProfileName", "Unavailable"},
    };
    // index gives each activated profile its own name, so later activations do not overwrite the
    // earlier profiles.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures are cleared at the start of each case, so a failure set up by the previous case
        // cannot carry over. kForever keeps the chosen operation failing for every call while the
        // dialog opens.
        SimControl::ClearFailures();
        if (c.activeClientName) {
            ASSERT_TRUE(ActivateWithClientName("Profile " + std::to_string(++index), *c.activeClientName));
        }
        // Set in every case, so the one case that turns it on is turned off again by the next.
        // That case leaves the earlier active profile in place and still shows "Unavailable".
        m_source->SetZeroConfigEnabled(c.zeroConfig);
        if (c.failing) SimControl::FailNext(c.failing, WC_STATUS_FAILURE, SimControl::kForever);
        auto dialog = Open();
        // The cases draw a line between two results. An empty client name, or profile data that
        // cannot be read, shows an empty field. No active profile, or an active profile name that
        // cannot be read, shows "Unavailable".
        EXPECT_EQ(dialog->ControlText(Info::IDC_CLIENT_NAME), QString::fromUtf8(c.shown));
    }
}

TEST_F(AdapterInformationTest, SerialNumberRowOnlyWithOemFeaturesAndASerialNumber) {
    const struct {
        uint32_t oemFeatures;
        const char* serial;
        const char* failing;
        bool shown;
    } cases[] = {
        {1, "KV4A0012345", nullptr, true},
        {0, "KV4A0012345", nullptr, false},
        {1, "", nullptr, false},
        {0, "", nullptr, false},
        {1, "KV4A0012345", "WcAdapterDriver::GetSerialNumber", false},
        {1, "KV4A0012345", "WcAdapterDriver::GetOemFeatures", false},
    };
    // Each case rewrites the world with the first adapter changed and reloads it before opening
    // the dialog. The row is shown only when the OEM features value is 1, the serial number is not
    // empty, and both reads succeed.
    for (const auto& c : cases) {
        SimControl::ClearFailures();
        SimWorld world = World();
        world.adapters[0].oemFeatures = c.oemFeatures;
        world.adapters[0].serial = c.serial;
        WriteWorld(world);
        ASSERT_TRUE(SimControl::ReloadWorld());
        if (c.failing) SimControl::FailNext(c.failing, WC_STATUS_FAILURE, SimControl::kForever);
        auto dialog = Open();
        const std::string what =
            std::to_string(c.oemFeatures) + " \"" + c.serial + "\" " + (c.failing ? c.failing : "");
        // The label and the value are shown or hidden together.
        EXPECT_EQ(dialog->IsControlVisible(Info::IDC_SERIAL_LABEL), c.shown) << what;
        EXPECT_EQ(dialog->IsControlVisible(Info::IDC_SERIAL_NUMBER), c.shown) << what;
        // The other rows stay.
        EXPECT_TRUE(dialog->IsControlVisible(Info::IDC_DRIVER_DATE)) << what;
    }
}

TEST_F(AdapterInformationTest, ValuesThatCannotBeReadStayEmpty) {
    const struct {
        const char* failing;
        int control;
    } cases[] = {
        {"WcAdapter::GetName", Info::IDC_CARD_NAME},
        {"WcAdapter::GetMacAddress", Info::IDC_MAC_ADDRESS},
        {"WcAdapterDriver::GetDriverFilePath", Info::IDC_DRIVER},
        {"WcAdapterDriver::GetDriverFileVersionStr", Info::IDC_DRIVER_VERSION},
        {"WcAdapterDriver::GetDriverFileTimes", Info::IDC_DRIVER_DATE},
    };
    // Exactly one read fails in each case. Its field must be empty, while the card name and the
    // driver path, whichever of them did not fail, still have text.
    for (const auto& c : cases) {
        SimControl::ClearFailures();
        SimControl::FailNext(c.failing, WC_STATUS_FAILURE, SimControl::kForever);
        auto dialog = Open();
        EXPECT_EQ(dialog->ControlText(c.control), "") << c.failing;
        // Only that value: the card name and the driver path stand for the rest.
        for (int other : {Info::IDC_CARD_NAME, Info::IDC_DRIVER}) {
            if (other != c.control) {
                EXPECT_FALSE(dialog->ControlText(other).isEmpty()) << c.failing;
            }
        }
    }
}

using AdapterInformationNoAdapter = NoAdapterUiTest;

// With no adapter, every value is empty, the client name shows "Unavailable", and the serial row
// is hidden. No locale is set here, because every date is empty anyway.
TEST_F(AdapterInformationNoAdapter, EveryValueEmptyAndNoSerialRow) {
    WmAdapterInformationSourceClient source(*m_source, m_client);
    Info dialog(&source);
    dialog.OnInitDialog();
    for (int control : {Info::IDC_CARD_NAME, Info::IDC_MAC_ADDRESS, Info::IDC_DRIVER, Info::IDC_DRIVER_VERSION,
                        Info::IDC_DRIVER_DATE, Info::IDC_SERIAL_NUMBER})
        EXPECT_EQ(dialog.ControlText(control), "") << control;
    EXPECT_EQ(dialog.ControlText(Info::IDC_CLIENT_NAME), "Unavailable");
    EXPECT_FALSE(dialog.IsControlVisible(Info::IDC_SERIAL_NUMBER));
}

TEST(AboutVersions, LinesOfTheComponentVersions) {
    ProgramEnvironment environment;
    // Open reports success with an empty message.
    ASSERT_EQ(environment.Open("about", ZELVO_TEST_BINDIR), "");
    const WcVersionEntry zero{0, 0, 0, 0};
    const WcVersionEntry a{1, 2, 3, 4};
    const WcVersionEntry b{1, 2, 3, 5};
    const WcVersionEntry max{65535, 65535, 65535, 65535};
    const struct {
        WcVersionInfo info;
        const char* utility;
        const char* appInterface;
        const char* authInterface;
        const char* authDriver;
    } cases[] = {
        {{{a, a, a, zero, a, a}}, "1.2.3.4", "1.2.3.4", "1.2.3.4", "1.2.3.4"},
        {{{a, a, b, zero, b, a}}, "1.2.3.4", "1.2.3.4 / 1.2.3.5", "1.2.3.5", "1.2.3.4"},
        {{{zero, zero, zero, a, zero, zero}}, "<empty>", "<empty>", "<empty>", "<empty>"},  // entry 3 never shows
        {{{a, zero, b, zero, zero, max}}, "1.2.3.4", "<empty> / 1.2.3.5", "<empty>", "65535.65535.65535.65535"},
        {{{max, b, zero, zero, a, zero}}, "65535.65535.65535.65535", "1.2.3.5 / <empty>", "1.2.3.4", "<empty>"},
    };
    for (const auto& c : cases) {
        const WmAbout::VersionLines lines = WmAbout::Lines(c.info);
        EXPECT_EQ(lines.utility, QString::fromUtf8(c.utility));
        EXPECT_EQ(lines.appInterface, QString::fromUtf8(c.appInterface));
        EXPECT_EQ(lines.authInterface, QString::fromUtf8(c.authInterface));
        EXPECT_EQ(lines.authDriver, QString::fromUtf8(c.authDriver));
    }
}

using AboutDialog = AdapterInformationTest;

TEST_F(AboutDialog, NameVersionsDriverAndBottomLine) {
    // The About dialog is opened without setting a locale, because it shows no dates.
    WmAbout dialog(m_info.get());
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Caption(), "About");
    // The title and the bottom line come from string resources 8100 and 8001. The bottom line must
    // not be empty, so the check above cannot pass just because two empty texts are equal.
    EXPECT_EQ(dialog.ControlText(WmAbout::IDC_TITLE), S(8100));
    EXPECT_EQ(dialog.ControlText(WmAbout::IDC_BOTTOM_LINE), S(8001));
    EXPECT_FALSE(S(8001).isEmpty());
    auto* title = dialog.ControlAs<QLabel>(WmAbout::IDC_TITLE);
    EXPECT_TRUE(title->font().bold());
    // The title is bold, has a fixed point size, and is centred horizontally, as is the bottom
    // line.
    EXPECT_EQ(title->font().pointSize(), WmAbout::TITLE_POINT_SIZE);
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(dialog.ControlAs<QLabel>(WmAbout::IDC_BOTTOM_LINE)->alignment() & Qt::AlignHCenter);
    const struct {
        int label;
        const char* labelText;
        int value;
        const char* valueText;
    } rows[] = {
        {1006, "Configuration Utility:", WmAbout::IDC_UTILITY_VERSION, "4.2.1.0"},
        {1007, "Application Interface:", WmAbout::IDC_APP_INTERFACE_VERSION, "2.0.0.12"},
        {1008, "Authentication Interface:", WmAbout::IDC_AUTH_INTERFACE_VERSION, "3.1.0.7"},
        {1010, "Authentication Protocol Driver:", WmAbout::IDC_AUTH_DRIVER_VERSION, "1.4.2.0"},
        {1123, "Wireless Device Driver:", WmAbout::IDC_DRIVER_VERSION, "4.2.1.0"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(dialog.ControlText(r.label), QString::fromUtf8(r.labelText));
        EXPECT_EQ(dialog.ControlText(r.value), QString::fromUtf8(r.valueText)) << r.labelText;
        EXPECT_EQ(dialog.Control(r.value)->accessibleName(), QString::fromUtf8(r.labelText));
    }
}

TEST_F(AboutDialog, OlderOrSilentLibraryShowsEmptyVersions) {
    const struct {
        const char* failing;
        WcStatus status;  // for the version number: the number it answers
        const char* driver;
    } cases[] = {
        {"Zelcore::GetVersion", 1, "4.2.1.0"},  // interface version 1 has no version record
        {"Zelcore::GetVersion", 0, "4.2.1.0"},
        {"Zelcore::GetVersionInfo", WC_STATUS_FAILURE, "4.2.1.0"},
        {"WcAdapterDriver::GetDriverFileVersionStr", WC_STATUS_FAILURE, ""},
    };
    for (const auto& c : cases) {
        SimControl::ClearFailures();
        // For the GetVersion cases, the status is the version number the library answers. The
        // answers 1 and 0 both leave the four library versions at "<empty>", and so does a failed
        // GetVersionInfo. The driver version comes from a separate read and stays as it was.
        SimControl::FailNext(c.failing, c.status, SimControl::kForever);
        WmAbout dialog(m_info.get());
        dialog.OnInitDialog();
        // True only in the case where the driver read fails. There the four library versions must
        // show real numbers, while the driver version is empty.
        const bool versions = std::string(c.failing) == "WcAdapterDriver::GetDriverFileVersionStr";
        for (int control : {WmAbout::IDC_UTILITY_VERSION, WmAbout::IDC_APP_INTERFACE_VERSION,
                            WmAbout::IDC_AUTH_INTERFACE_VERSION, WmAbout::IDC_AUTH_DRIVER_VERSION})
            EXPECT_EQ(dialog.ControlText(control) == "<empty>", !versions) << c.failing << " " << control;
        EXPECT_EQ(dialog.ControlText(WmAbout::IDC_DRIVER_VERSION), QString::fromUtf8(c.driver)) << c.failing;
    }
    // Without a client library at all.
    WmAbout bare(nullptr);
    bare.OnInitDialog();
    EXPECT_EQ(bare.ControlText(WmAbout::IDC_APP_INTERFACE_VERSION), "<empty>");
    EXPECT_EQ(bare.ControlText(WmAbout::IDC_DRIVER_VERSION), "");
}
