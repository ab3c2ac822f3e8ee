/*
 * Turns locale names into Windows language numbers, finds the locale-dependent resource library
 * for a language, and checks login names, domain names and passwords. It also converts between
 * bytes and hex text, and maps adapter values (power levels, roaming policies, public safety
 * bands, security types, power save modes) to texts of the loaded string table. The methods that
 * need the client library reach it through Root(): either the source given at construction or,
 * with none, WgClientRoot::Get(). The utility object is fetched afresh on each call and released
 * by UtilityRef when the call returns. Most methods answer through an out pointer and return
 * WG_NULL_POINTER when that pointer is null.
 */
#include "zelgui/services/WgHelper.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "platform/WindowMessage.h"
#include "zelcore/WcProfileData.h"
#include "zelcore/WcProfileManager.h"
#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgResources.h"
#include "zelgui/services/WgScreenSaver.h"
#include "zelgui/services/WgSettings.h"
#include "zelgui/services/WgTrace.h"

namespace {

// One row of kLanguages; a row matches a QLocale when both language and territory are equal.
struct LanguageEntry {
    QLocale::Language language;
    QLocale::Territory territory;  // AnyTerritory: the language's default
    unsigned short id;
};

// Windows language numbers; the first entry of a language is its default.
const LanguageEntry kLanguages[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},       {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},      {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::SouthAfrica, 7177},     {QLocale::English, QLocale::India, 16393},
    {QLocale::German, QLocale::Germany, 1031},          {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},          {QLocale::German, QLocale::Luxembourg, 4103},
    {QLocale::German, QLocale::Liechtenstein, 5127},    {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Belgium, 2060},          {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},      {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::Spanish, QLocale::Spain, 3082},           {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::Argentina, 11274},      {QLocale::Spanish, QLocale::Colombia, 9226},
    {QLocale::Spanish, QLocale::Chile, 13322},          {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Italian, QLocale::Switzerland, 2064},     {QLocale::Japanese, QLocale::Japan, 1041},
    {QLocale::Korean, QLocale::SouthKorea, 1042},       {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Chinese, QLocale::Taiwan, 1028},          {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Singapore, 4100},       {QLocale::Chinese, QLocale::Macao, 5124},
    {QLocale::Portuguese, QLocale::Brazil, 1046},       {QLocale::Portuguese, QLocale::Portugal, 2070},
    {QLocale::Dutch, QLocale::Netherlands, 1043},       {QLocale::Dutch, QLocale::Belgium, 2067},
    {QLocale::Danish, QLocale::Denmark, 1030},          {QLocale::Swedish, QLocale::Sweden, 1053},
    {QLocale::Swedish, QLocale::Finland, 2077},         {QLocale::NorwegianBokmal, QLocale::Norway, 1044},
    {QLocale::NorwegianNynorsk, QLocale::Norway, 2068}, {QLocale::Finnish, QLocale::Finland, 1035},
    {QLocale::Russian, QLocale::Russia, 1049},          {QLocale::Polish, QLocale::Poland, 1045},
    {QLocale::Czech, QLocale::CzechRepublic, 1029},     {QLocale::Slovak, QLocale::Slovakia, 1051},
    {QLocale::Hungarian, QLocale::Hungary, 1038},       {QLocale::Greek, QLocale::Greece, 1032},
    {QLocale::Turkish, QLocale::Turkey, 1055},          {QLocale::Hebrew, QLocale::Israel, 1037},
    {QLocale::Arabic, QLocale::SaudiArabia, 1025},      {QLocale::Arabic, QLocale::Egypt, 3073},
    {QLocale::Thai, QLocale::Thailand, 1054},           {QLocale::Ukrainian, QLocale::Ukraine, 1058},
    {QLocale::Romanian, QLocale::Romania, 1048},        {QLocale::Bulgarian, QLocale::Bulgaria, 1026},
    {QLocale::Croatian, QLocale::Croatia, 1050},        {QLocale::Slovenian, QLocale::Slovenia, 1060},
    {QLocale::Estonian, QLocale::Estonia, 1061},        {QLocale::Latvian, QLocale::Latvia, 1062},
    {QLocale::Lithuanian, QLocale::Lithuania, 1063},    {QLocale::Vietnamese, QLocale::Vietnam, 1066},
    {QLocale::Indonesian, QLocale::Indonesia, 1057},    {QLocale::Catalan, QLocale::Spain, 1027},
};

// The answer for C and POSIX locales, for names QLocale cannot read and for languages without a
// row.
constexpr unsigned short ENGLISH_US = 1033;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Only the part before the first '.' or '@' counts, so "C.UTF-8" and "POSIX@euro" are plain too;
// an empty name also counts as plain.
bool IsPlainCLocale(const std::string& name) {
    std::string base = name.substr(0, name.find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

}  // namespace

// Worked example: "de_AT.UTF-8" is cut to "de_AT" and matches German/Austria exactly, giving 3079.
// "de_BE" finds no Belgian German row and falls back to the first German row, 1031. "xx_YY" reads
// as QLocale::C and gives 1033.
unsigned short WgHelper::LanguageFromLocaleName(const std::string& name) {
    if (IsPlainCLocale(name)) return ENGLISH_US;
    // QLocale reads "ll_TT" (and script forms like zh_Hant); encoding and modifier are not part of it.
    std::string base = name.substr(0, name.find_first_of(".@"));
    QLocale locale(QString::fromStdString(base));
    if (locale.language() == QLocale::C) return ENGLISH_US;
    const LanguageEntry* fallback = nullptr;
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.language != locale.language()) continue;
        if (entry.territory == locale.territory()) return entry.id;
        // Keeps the first row of the language, which the table's order makes its default.
        if (!fallback) fallback = &entry;
    }
    return fallback ? fallback->id : ENGLISH_US;
}

// Takes the first non-empty of LC_ALL, LC_MESSAGES and LANG, in the usual POSIX precedence. When
// that is empty, C or POSIX, LANGUAGE is not consulted at all. Otherwise the first entry of
// LANGUAGE wins: "fr_CA:en" gives "fr_CA", hence 3084.
unsigned short WgHelper::DetectLanguage() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Environment(name);
        if (!locale.empty()) break;
    }
    if (IsPlainCLocale(locale)) return ENGLISH_US;
    // LANGUAGE lists preferred translations, first one first (the GNU convention).
    std::string preferred = Environment("LANGUAGE");
    preferred = preferred.substr(0, preferred.find(':'));
    return LanguageFromLocaleName(preferred.empty() ? locale : preferred);
}

// Paths are tried in this order, from the exact number to the library with no language in its
// name. The masked number keeps only the low ten bits: 2057 & 0x3FF = 9. So language 2057 with
// base "x" tries dir/2057/xloc.so, dir/9/xloc.so, dir/xloc2057.so, dir/xloc9.so and then
// dir/xloc.so.
std::vector<std::string> WgHelper::LocaleCandidates(unsigned short language, const std::string& base,
                                                    const std::string& dir) {
    const std::string l = std::to_string(language);
    const std::string p = std::to_string(language & 0x3FF);
    return {
        dir + "/" + l + "/" + base + "loc.so", dir + "/" + p + "/" + base + "loc.so",
        dir + "/" + base + "loc" + l + ".so",  dir + "/" + base + "loc" + p + ".so",
        dir + "/" + base + "loc.so",
    };
}

// The first candidate that ResourceChain loads is returned, so a more specific library shadows the
// generic one. Candidates whose path reaches MAX_PATH_LENGTH are skipped, not cut short.
ResourceLibrary* WgHelper::LoadLocaleDependentDll(unsigned short language, const char* base, const char* dir) {
    if (!base || !dir) return nullptr;
    for (const std::string& candidate : LocaleCandidates(language, base, dir)) {
        if (candidate.size() >= MAX_PATH_LENGTH) continue;
        if (ResourceLibrary* library = ResourceChain::Instance().Load(candidate)) return library;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Services

namespace {

// Texts of the string table.
enum : unsigned {
    IDS_BAND_13 = 45,
    IDS_BAND_27 = 46,
    IDS_BAND_54 = 47,
    IDS_BAND_13_27 = 48,
    IDS_BAND_13_54 = 49,
    IDS_BAND_27_54 = 50,
    IDS_BAND_ALL = 56,
    IDS_SECURITY_DISABLED = 4099,
    IDS_LEAP = 4100,
    IDS_PEAP_GTC = 4101,
    IDS_PEAP_MSCHAPV2 = 4102,
    IDS_EAP_TLS = 4103,
    IDS_EAP_TTLS = 4104,
    IDS_EAP_MD5 = 4105,
    IDS_PSK = 4106,
    IDS_PSM_OFF = 4107,
    IDS_PSM_MAXIMUM = 4108,
    IDS_PSM_NORMAL = 4109,
    IDS_100_MW = 4112,
    IDS_63_MW = 4113,
    IDS_50_MW = 4114,
    IDS_40_MW = 4115,
    IDS_32_MW = 4116,
    IDS_25_MW = 4117,
    IDS_20_MW = 4118,
    IDS_13_MW = 4119,
    IDS_10_MW = 4120,
    IDS_EAP_SIM = 4125,
    IDS_100_PERCENT = 4177,
    IDS_63_PERCENT = 4178,
    IDS_50_PERCENT = 4179,
    IDS_32_PERCENT = 4180,
    IDS_25_PERCENT = 4181,
    IDS_20_PERCENT = 4182,
    IDS_10_PERCENT = 4183,
    IDS_EAP_FAST = 4900,
    IDS_HOST_BASED_EAP = 5187,
    // Offsets from this number are computed by PowerLevelTextId, so these nine texts must stay
    // consecutive.
    IDS_9_MW = 5280,  // 5280..5288: 9 mW down to 1 mW
    IDS_ROAMING_DEFAULT = 5291,
    // GetRoamingPolicyText adds value - 1 to this number, so the five texts must stay consecutive
    // and in order.
    IDS_ROAMING_VERY_LOW = 5292,  // 5292..5296: very low to very high
    IDS_ROAMING_AUTO = 5297,
};

// The characters no login name may hold; the Windows form also refuses the backslash, the plain
// form keeps it so that a domain-qualified name passes.
const char16_t kNameForbidden[] = u"\"/[]|<>+=;,:?*";

// Compares UTF-16 units against the list. Every forbidden character lies in the basic plane, so
// surrogate halves never match.
bool HasForbidden(const QString& name, bool backslashToo) {
    for (const QChar c : name) {
        if (c == QLatin1Char('\\') && backslashToo) return true;
        for (const char16_t* f = kNameForbidden; *f; ++f)
            if (c.unicode() == *f) return true;
    }
    return false;
}

// Characters as a reader counts them: a character outside the basic plane is one, not two.
int Characters(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

// A maxLength of 0 means no upper bound. The length check comes first, so front() is only reached
// on a non-empty name. A name that begins with a space is refused.
bool ValidLoginName(const QString& name, int maxLength, bool backslashToo) {
    const int length = Characters(name);
    if (length < 1 || (maxLength > 0 && length > maxLength)) return false;
    if (name.front() == QLatin1Char(' ')) return false;
    return !HasForbidden(name, backslashToo);
}

// Takes either case of letter; any other character gives -1, which Hex2Bin uses to reject the
// text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Power values offered for 802.11a, highest first; GetPowerLevelValues copies them as they stand.
constexpr uint32_t kPowerValuesA[] = {34, 32, 28, 26, 22, 20, 19, 18, 17, 16, 14, 12, 10, 6, 0};
// The same list for 802.11b/g, used for both WG_MODE_BG and WG_MODE_BG2.
constexpr uint32_t kPowerValuesBG[] = {40, 36, 34, 30, 26, 20, 19, 18, 17, 16, 14, 12, 10, 6, 0};

struct LevelText {
    uint32_t level;
    unsigned textA;   // 802.11a; 0: no label
    unsigned textBG;  // 802.11b/g; 0: no label
};
// Levels missing here, and any column holding 0, have no text, and PowerLevelTextId answers 0 for
// them.
constexpr LevelText kLevelTexts[] = {
    {1, IDS_10_MW, IDS_10_MW},
    {2, IDS_13_MW, 0},
    {3, IDS_20_MW, IDS_20_MW},
    {4, IDS_25_MW, 0},
    {5, 0, IDS_32_MW},
    {6, IDS_40_MW, 0},
    {7, IDS_50_MW, IDS_50_MW},
    {8, 0, IDS_63_MW},
    {9, 0, IDS_100_MW},
    {101, 0, IDS_10_PERCENT},
    {102, 0, IDS_20_PERCENT},
    {103, IDS_25_PERCENT, 0},
    {104, IDS_32_PERCENT, IDS_32_PERCENT},
    {105, IDS_50_PERCENT, IDS_50_PERCENT},
    {106, IDS_63_PERCENT, IDS_63_PERCENT},
    {107, IDS_100_PERCENT, IDS_100_PERCENT},
};
constexpr uint32_t kFirstMilliwattLevel = 10;  // levels 10..18 share 9 mW .. 1 mW
constexpr uint32_t kLastMilliwattLevel = 18;

}  // namespace

// Example: level 12 in any supported mode gives IDS_9_MW + 2 = 5282, the 7 mW text. Level 4 gives
// IDS_25_MW for 802.11a but 0 for b/g. An unsupported mode always gives 0.
unsigned WgHelper::PowerLevelTextId(uint32_t mode, uint32_t level) {
    if (mode != WG_MODE_A && mode != WG_MODE_BG && mode != WG_MODE_BG2) return 0;
    if (level >= kFirstMilliwattLevel && level <= kLastMilliwattLevel) return IDS_9_MW + (level - kFirstMilliwattLevel);
    for (const LevelText& row : kLevelTexts)
        if (row.level == level) return mode == WG_MODE_A ? row.textA : row.textBG;
    return 0;
}

namespace {

unsigned SecurityTypeTextId(int32_t type) {
    switch (type) {
    case WC_SECURITY_DISABLED: return IDS_SECURITY_DISABLED;
    case WC_SECURITY_LEAP: return IDS_LEAP;
    case WC_SECURITY_PEAP_GTC: return IDS_PEAP_GTC;
    case WC_SECURITY_PEAP_MSCHAPV2: return IDS_PEAP_MSCHAPV2;
    case WC_SECURITY_EAP_TLS: return IDS_EAP_TLS;
    case WC_SECURITY_EAP_TTLS: return IDS_EAP_TTLS;
    case WC_SECURITY_EAP_MD5: return IDS_EAP_MD5;
    case WC_SECURITY_PSK: return IDS_PSK;
    case WC_SECURITY_EAP_FAST: return IDS_EAP_FAST;
    case WC_SECURITY_HOST_BASED_EAP: return IDS_HOST_BASED_EAP;
    case WC_SECURITY_EAP_SIM: return IDS_EAP_SIM;
    default: return 0;
    }
}

// The client library's utility, released when done.
class UtilityRef {
public:
    // Leaves m_utility null when root is null or GetUtility fails, so the destructor never
    // releases an object it did not get.
    explicit UtilityRef(Zelcore* root) {
        if (root && root->GetUtility(&m_utility, 0) != WC_STATUS_SUCCESS) m_utility = nullptr;
    }
    ~UtilityRef() {
        if (m_utility) m_utility->Release();
    }
    // Copying is deleted so the utility is released exactly once.
    UtilityRef(const UtilityRef&) = delete;
    UtilityRef& operator=(const UtilityRef&) = delete;
    WcUtility* operator->() const { return m_utility; }
    explicit operator bool() const { return m_utility != nullptr; }

private:
    WcUtility* m_utility = nullptr;
};

const char kSingleSignOnKey[] = "SOFTWARE\\Kovanta\\Kovgina";
const char kSingleSignOnValue[] = "OldGinaDll";
const char kMachineAccountPrefix[] = "host/";

}  // namespace

WgHelper::WgHelper(RootSource root) : m_root(root) {}

// A function-local static, built on first call with the default root source, so Root() falls back
// to WgClientRoot::Get().
WgHelper& WgHelper::Shared() {
    static WgHelper helper;
    return helper;
}

Zelcore* WgHelper::Root() const { return m_root ? m_root() : WgClientRoot::Get(); }

// All three overloads end in the last one; the caption and text ids are read from the current
// resource chain first.
int WgHelper::ShowMessageBox(QWidget* owner, unsigned textId, unsigned captionId, unsigned flags) {
    return ShowMessageBox(owner, WgResources::LoadString(textId), WgResources::LoadString(captionId), flags);
}

int WgHelper::ShowMessageBox(QWidget* owner, const QString& text, unsigned captionId, unsigned flags) {
    return ShowMessageBox(owner, text, WgResources::LoadString(captionId), flags);
}

// The answer from MessageBox is turned back into the caller's result code using the same flags
// that built the request.
int WgHelper::ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    const MessageBox::Answer answer = MessageBox::Show(WgMessageBoxStyle::Request(caption, text, flags), owner);
    return WgMessageBoxStyle::Result(answer, flags);
}

// The status reports only a null pointer; a name that fails the check still returns WG_SUCCESS
// with *valid false.
WgStatus WgHelper::IsValidWindowsUserName(const QString& name, bool* valid) {
    if (!valid) return WG_NULL_POINTER;
    *valid = ValidLoginName(name, MAX_WINDOWS_USER_NAME, true);
    return WG_SUCCESS;
}

WgStatus WgHelper::IsValidUserName(const QString& name, bool* valid) {
    if (!valid) return WG_NULL_POINTER;
    *valid = ValidLoginName(name, 0, false);
    return WG_SUCCESS;
}

// Only the length is checked, in code points, from 1 to MAX_DOMAIN_NAME.
WgStatus WgHelper::IsValidWindowsDomainName(const QString& name, bool* valid) {
    if (!valid) return WG_NULL_POINTER;
    const int length = Characters(name);
    *valid = length >= 1 && length <= MAX_DOMAIN_NAME;
    return WG_SUCCESS;
}

// Each code point must lie in 32..254; any control character or any character above that range
// makes the password invalid. *valid is cleared first, so every early return leaves it false.
WgStatus WgHelper::IsValidWindowsPassword(const QString& password, bool* valid) {
    if (!valid) return WG_NULL_POINTER;
    *valid = false;
    const QList<uint> characters = password.toUcs4();
    if (characters.isEmpty() || characters.size() > MAX_PASSWORD) return WG_SUCCESS;
    for (const uint c : characters)
        if (c < 32 || c > 254) return WG_SUCCESS;
    *valid = true;
    return WG_SUCCESS;
}

// Writes exactly 2 * count upper-case digits and no terminator, so hex needs room for 2 * count
// chars. Example: byte 0x3A becomes '3','A'. A zero count returns success before the pointers are
// looked at.
WgStatus WgHelper::Bin2Hex(const uint8_t* bytes, char* hex, size_t count) {
    if (count == 0) return WG_SUCCESS;
    if (!bytes || !hex) return WG_NULL_POINTER;
    static const char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return WG_SUCCESS;
}

// count is the number of hex characters, and (count + 1) / 2 bytes are written. An odd count makes
// the first digit a byte of its own: "ABC" gives 0x0A, 0xBC.
WgStatus WgHelper::Hex2Bin(const char* hex, uint8_t* bytes, size_t count) {
    if (count == 0) return WG_SUCCESS;
    if (!hex || !bytes) return WG_NULL_POINTER;
    // Checked in full before anything is written, so a bad text leaves the output as it was.
    for (size_t i = 0; i < count; ++i)
        if (HexDigit(hex[i]) < 0) return WG_INVALID_ARGUMENT;
    size_t in = 0;
    size_t out = 0;
    if (count % 2) bytes[out++] = static_cast<uint8_t>(HexDigit(hex[in++]));
    for (; in < count; in += 2) bytes[out++] = static_cast<uint8_t>(HexDigit(hex[in]) << 4 | HexDigit(hex[in + 1]));
    return WG_SUCCESS;
}

// The vector is cleared first; an unknown mode leaves it empty and still returns success.
WgStatus WgHelper::GetPowerLevelValues(uint32_t mode, std::vector<uint32_t>* values) {
    if (!values) return WG_NULL_POINTER;
    values->clear();
    if (mode == WG_MODE_A) values->assign(std::begin(kPowerValuesA), std::end(kPowerValuesA));
    else if (mode == WG_MODE_BG || mode == WG_MODE_BG2)
        values->assign(std::begin(kPowerValuesBG), std::end(kPowerValuesBG));
    return WG_SUCCESS;
}

// The utility is asked for the level with 1 for 802.11a and 0 otherwise. A level without a text
// gives an empty string with WG_SUCCESS; only a failure to reach or query the utility gives
// WG_FAILURE.
WgStatus WgHelper::GetPowerLevelText(uint32_t mode, uint32_t value, QString* text) const {
    if (!text) return WG_NULL_POINTER;
    if (mode != WG_MODE_A && mode != WG_MODE_BG && mode != WG_MODE_BG2) return WG_INVALID_ARGUMENT;
    UtilityRef utility(Root());
    uint32_t level = 0;
    if (!utility || utility->GetPowerLevel(value, mode == WG_MODE_A ? 1 : 0, &level) != WC_STATUS_SUCCESS) {
        WgTracePrint("Failed GetPowerLevel\n");
        return WG_FAILURE;
    }
    const unsigned id = PowerLevelTextId(mode, level);
    *text = id ? WgResources::LoadString(id) : QString();
    return WG_SUCCESS;
}

// Appends the policies 0 to 5 after whatever the vector already holds.
WgStatus WgHelper::GetRoamingPolicyValues(std::vector<uint32_t>* values) {
    if (!values) return WG_NULL_POINTER;
    for (uint32_t policy = 0; policy <= 5; ++policy) values->push_back(policy);
    return WG_SUCCESS;
}

// Values 1..5 map to very low through very high: 3 gives 5294. 255 gives the automatic text, and 0
// or any other value gives the default text.
WgStatus WgHelper::GetRoamingPolicyText(uint32_t value, QString* text) {
    if (!text) return WG_NULL_POINTER;
    unsigned id = IDS_ROAMING_DEFAULT;
    if (value >= 1 && value <= 5) id = IDS_ROAMING_VERY_LOW + (value - 1);
    else if (value == 255) id = IDS_ROAMING_AUTO;
    *text = WgResources::LoadString(id);
    return WG_SUCCESS;
}

// Bits 8 to 10 of value give the available widths. Every row whose bits are all present is listed,
// in table order. Example: value 0x300 gives bands 3, so the 13.5, 27 and combined 13.5/27 texts
// are listed with codes 1, 2 and 4.
WgStatus WgHelper::GetPublicSafetyBands(uint32_t value, QStringList* texts, std::vector<uint32_t>* codes) {
    if (!texts || !codes) return WG_NULL_POINTER;
    texts->clear();
    codes->clear();
    const uint32_t bands = (value >> 8) & 7;
    struct Width {
        uint32_t bits;
        unsigned text;
        uint32_t code;
    };
    static constexpr Width kWidths[] = {
        {1, IDS_BAND_13, 1},    {2, IDS_BAND_27, 2},    {4, IDS_BAND_54, 3},  {3, IDS_BAND_13_27, 4},
        {5, IDS_BAND_13_54, 5}, {6, IDS_BAND_27_54, 6}, {7, IDS_BAND_ALL, 7},
    };
    for (const Width& width : kWidths) {
        if ((bands & width.bits) != width.bits) continue;
        texts->append(WgResources::LoadString(width.text));
        codes->push_back(width.code);
    }
    return WG_SUCCESS;
}

// Security types that SecurityTypeTextId does not know give WG_INVALID_ARGUMENT and leave *text
// untouched.
WgStatus WgHelper::GetAuthenticationTypeString(int32_t type, QString* text) {
    if (!text) return WG_NULL_POINTER;
    const unsigned id = SecurityTypeTextId(type);
    if (!id) return WG_INVALID_ARGUMENT;
    *text = WgResources::LoadString(id);
    return WG_SUCCESS;
}

// The mode is added to the off text's number, so the text numbers must follow the order of the
// mode values from WC_PWR_MGMT_OFF to WC_PWR_MGMT_NORMAL.
WgStatus WgHelper::GetPowerSaveModeString(int32_t mode, QString* text) {
    if (!text) return WG_NULL_POINTER;
    if (mode < WC_PWR_MGMT_OFF || mode > WC_PWR_MGMT_NORMAL) return WG_INVALID_ARGUMENT;
    *text = WgResources::LoadString(IDS_PSM_OFF + static_cast<unsigned>(mode));
    return WG_SUCCESS;
}

// Names come out in the order the utility reports the types. EAP-SIM is listed only when the
// machine setting EnableSIM is exactly 1, and types without a text are skipped silently.
WgStatus WgHelper::GetEAPTypes(QStringList* names) const {
    if (!names) return WG_NULL_POINTER;
    names->clear();
    UtilityRef utility(Root());
    std::vector<uint32_t> types;
    if (!utility || utility->GetSupportedEapTypes(&types, 0, 0) != WC_STATUS_SUCCESS) {
        WgTracePrint("Failed GetSupportedEapTypes\n");
        return WG_FAILURE;
    }
    const bool simEnabled = WgSettings::MachineDword(WgSettings::Machine::EnableSIM) == 1;
    for (const uint32_t type : types) {
        if (type == WC_SECURITY_DISABLED) continue;  // not a method
        if (type == WC_SECURITY_EAP_SIM && !simEnabled) continue;
        const unsigned id = SecurityTypeTextId(static_cast<int32_t>(type));
        if (id) names->append(WgResources::LoadString(id));
    }
    return WG_SUCCESS;
}

// A null data pointer gives WG_FAILURE here, not WG_NULL_POINTER.
WgStatus WgHelper::GetProfileDefaults(WcProfileData* data) const {
    if (!data) return WG_FAILURE;
    Zelcore* root = Root();
    WcProfileManager* manager = nullptr;
    if (!root || root->GetProfileManager(&manager, 0) != WC_STATUS_SUCCESS || !manager) return WG_FAILURE;
    if (manager->GetDefaultProfileData(data) != WC_STATUS_SUCCESS) {
        WgTracePrint("Failed GetDefaultProfileData\n");
        return WG_FAILURE;
    }
    return WG_SUCCESS;
}

// OS versions up to 4 answer false with WG_SUCCESS. Later versions answer true only when the
// registry key opens and the named value can be read.
WgStatus WgHelper::IfSingleSignOnSupported(bool* supported) const {
    if (!supported) return WG_NULL_POINTER;
    *supported = false;
    Zelcore* root = Root();
    if (!root) return WG_FAILURE;
    if (root->GetOSVersion() <= 4) return WG_SUCCESS;
    WgRegKey key;
    std::string hook;
    *supported = key.OpenKey(HKEY_LOCAL_MACHINE, kSingleSignOnKey) && key.GetValue(kSingleSignOnValue, hook);
    return WG_SUCCESS;
}

WgStatus WgHelper::IsScreenSaver(bool* running) {
    if (!running) return WG_NULL_POINTER;
    *running = WgScreenSaver().IsActive();
    return WG_SUCCESS;
}

// Example: host "ws12" that the resolver knows as "ws12.lab.local" gives "host/ws12.lab.local". On
// any error return the prefix is already in *name.
WgStatus WgHelper::GetUserNameForMachineAuth(QString* name) {
    if (!name) return WG_NULL_POINTER;
    *name = QString::fromLatin1(kMachineAccountPrefix);
    char host[HOST_NAME_BUFFER] = {};
    // The buffer is zeroed and one byte is held back, so the host name stays terminated even when
    // it is cut short.
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return WG_SYSTEM_ERROR;
    std::string full = host;
    // The resolver knows the domain part; without one the host name is all there is.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) == 0 && found) {
        if (found->ai_canonname && *found->ai_canonname) full = found->ai_canonname;
        freeaddrinfo(found);
    }
    // The canonical name may be longer than the host buffer, so it is held to the same limit.
    if (full.size() >= HOST_NAME_BUFFER) return WG_SYSTEM_ERROR;
    *name += QString::fromUtf8(full);
    return WG_SUCCESS;
}

QString WgHelper::GetSysErrorString(int code) {
    // Unknown error numbers give an empty string rather than a generic "Unknown error" text.
    if (!strerrorname_np(code)) return QString();
    char buffer[512];
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text ? QString::fromLocal8Bit(text) : QString();
}

// Works on the top-level window that holds the widget, but the fallback event goes to the widget
// given.
void WgHelper::MoveToForeground(QWidget* window) {
    if (!window) return;
    QWidget* top = window->window();
    const QWindow* handle = top->windowHandle();
    // Wayland lets no client take the focus by itself; a hidden window cannot be activated either.
    const bool canActivate =
        handle && top->isVisible() && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (canActivate) {
        if (top->isMinimized()) top->showNormal();
        top->raise();
        top->activateWindow();
        top->update();
        // Focus stealing prevention refuses the focus while another program is in front.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive) return;
    }
    // Reached when activation is not possible or did not make the application active. Qt's event
    // queue takes ownership of the event.
    QCoreApplication::postEvent(window, new WindowMessageEvent(WM_KEEP_ON_TOP, 0, 0));
}
