#pragma once
// The rules of the profile editor's Advanced page, apart from any window: which wireless modes,
// ad hoc modes, channels and power levels the adapter offers, how the mode check boxes, the ad hoc
// radios and the power lists enable one another, the switch between Infrastructure and Ad Hoc with
// its questions, and the checks and the store when the page is left.
//
// The model keeps the state of every control by its id (shown, enabled, checked) and the contents
// of the lists; the page shows that state and forwards each click here.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "zelcore/WcProfileData.h"
#include "zelgui/editor/WgVirtualAdapter.h"

class WcUtility;
class WgHelper;
class WgConfigAdvancedPrompt;

class WgConfigAdvancedModel {
public:
    // Controls.
    static constexpr int IDC_NETWORK_TYPE_LABEL = 5004;
    static constexpr int IDC_NETWORK_TYPE = 5009;
    static constexpr int IDC_POWER_SAVE_LABEL = 5006;
    static constexpr int IDC_POWER_SAVE = 5011;
    static constexpr int IDC_PREAMBLE_LABEL = 5051;
    static constexpr int IDC_PREAMBLE_GROUP = 5050;
    static constexpr int IDC_PREAMBLE_SHORT_LONG = 5052;
    static constexpr int IDC_PREAMBLE_LONG = 5053;
    static constexpr int IDC_POWER_GROUP = 5176;
    static constexpr int IDC_POWER_BG_LABEL = 5037;
    static constexpr int IDC_POWER_BG = 5039;
    static constexpr int IDC_POWER_A_LABEL = 5038;
    static constexpr int IDC_POWER_A = 5044;
    static constexpr int IDC_LOCK_TX_POWER = 2111;
    static constexpr int IDC_MODE_GROUP = 5034;
    static constexpr int IDC_MODE_A = 5030;
    static constexpr int IDC_MODE_PS = 5045;
    static constexpr int IDC_PS_BANDS = 5060;
    static constexpr int IDC_MODE_G = 5033;
    static constexpr int IDC_MODE_B = 5032;
    static constexpr int IDC_MODE_VELA = 5035;
    static constexpr int IDC_MODE_QX = 5445;
    static constexpr int IDC_QX_TM = 2005;
    static constexpr int IDC_QOS = 5036;
    static constexpr int IDC_SEPARATOR_UPPER = 2023;
    static constexpr int IDC_SEPARATOR_LOWER = 2024;
    static constexpr int IDC_ADHOC_GROUP = 5048;
    static constexpr int IDC_ADHOC_A = 5040;
    static constexpr int IDC_ADHOC_VELA_A = 5041;
    static constexpr int IDC_ADHOC_BG = 5042;
    static constexpr int IDC_ADHOC_G = 5043;
    static constexpr int IDC_CHANNEL_LABEL = 5059;
    static constexpr int IDC_CHANNEL = 5058;
    static constexpr int IDC_AUTH_GROUP = 5184;
    static constexpr int IDC_AUTH_AUTO = 5181;
    static constexpr int IDC_AUTH_OPEN = 5182;
    static constexpr int IDC_AUTH_SHARED = 5183;
    static constexpr int IDC_PREFERRED_APS = 5105;
    static constexpr int IDC_ROAMING_LABEL = 5005;
    static constexpr int IDC_ROAMING = 5010;

    // Texts the rules choose.
    static constexpr unsigned IDS_ADHOC = 4001;
    static constexpr unsigned IDS_INFRASTRUCTURE = 4003;
    static constexpr unsigned IDS_VELA_A = 4156;
    static constexpr unsigned IDS_VELA_G = 4157;
    static constexpr unsigned IDS_VELA_AG = 4158;
    static constexpr unsigned IDS_VELA_TEMPLATE = 5039;
    static constexpr unsigned IDS_ADHOC_B_ONLY = 5056;
    static constexpr unsigned IDS_POWER_B = 5033;
    static constexpr unsigned IDS_POWER_BG = 5032;
    static constexpr unsigned IDS_CHANNEL_AUTO = 4045;
    static constexpr unsigned IDS_CHANNEL_1 = 4034;   // to 4044 for channel 11
    static constexpr unsigned IDS_CHANNEL_12 = 5000;  // 5001 for 13, 5002 for 14
    // Messages and their captions.
    static constexpr unsigned IDS_GENERAL_CAPTION = 4020;
    static constexpr unsigned IDS_ADVANCED_CAPTION = 4022;
    static constexpr unsigned IDS_NO_WIRELESS_MODE = 4032;
    static constexpr unsigned IDS_NO_ADHOC_MODE = 4033;
    static constexpr unsigned IDS_ONE_SSID = 4049;
    static constexpr unsigned IDS_SECURITY_INVALID = 4095;
    static constexpr unsigned IDS_NEED_SSID = 4122;

    // Bits of the "WModeSelect" setting that make it a filter.
    static constexpr uint32_t FILTER_MODE_BITS = 0x1F;
    static constexpr uint32_t FILTER_BAND_BITS = 0x3700;

    // Rows of the network type and power save lists.
    enum NetworkRow { ROW_INFRASTRUCTURE = 0, ROW_ADHOC = 1 };

    struct ControlState {
        bool shown = true;
        bool enabled = true;
        bool checked = false;
    };

    // What leaving the page found: a message to show and the control to put the focus on.
    struct Refusal {
        unsigned messageId = 0;
        int focusId = 0;
        bool Refused() const { return messageId != 0; }
    };

    // The outcome of choosing a network type.
    enum class Switch { Unchanged, Switched, SwitchedShowGeneral, Refused };

    // utility answers the capability queries (null: the adapter offers nothing beyond its mode
    // words); helper gives the power level labels (null: no labels).
    WgConfigAdvancedModel(WcUtility* utility, const WgHelper* helper);

    // The capability word after the "WModeSelect" filter: narrowed to the modes the setting allows
    // when the adapter has any of them, never widened; double-rate modes bring their base mode
    // along where the adapter has it.
    static uint32_t FilterModes(uint32_t caps, uint32_t wModeSelect);
    // The band bits of a 4.9 GHz band code (1..7) and back (0 for none).
    static uint32_t BandBits(uint32_t code);
    static uint32_t BandCode(uint32_t bits);
    // The ad hoc mode that goes with an infrastructure mask when none was chosen.
    static uint32_t DefaultAdHocMode(uint32_t mask, uint32_t adHocCaps);

    // Takes the working copy from the record (the sheet's Initialize). The record outlives the
    // model; the model changes its security type when the user switches to Ad Hoc.
    void SetRecords(const WgVirtualAdapter& adapter, WcProfileData* record, uint32_t wModeSelect);
    // The page is entered: reads the WEP keys, the WPA choice, the security type and the lock from
    // the record; the first time, also fills the lists and sets every control.
    void Enter();
    bool IsOpen() const { return m_open; }

    // User actions.
    void SetModeChecked(int id, bool checked);  // A, B, G, Vela, 4.9 GHz, QX, QoS
    void SelectAdHocRadio(int id);
    void SelectAuthentication(int id);
    void SelectPreamble(bool shortAndLong);
    void SelectBand(int row);
    void SelectChannel(int row);
    void SelectPowerSave(int row);
    void SelectPower(int listId, int row);
    void SelectRoaming(int row);
    void SetLockTxPower(bool locked);
    Switch ChooseNetworkType(int row, WgConfigAdvancedPrompt& prompt);
    void SetPreferredAps(const std::array<QString, 4>& aps);

    // Leaving the page: builds the working copy from the controls and checks it; when accepted the
    // working copy is written into the record.
    Refusal Leave();
    // The sheet's final store (also for a page never shown): empties SSID2 and SSID3 for Ad Hoc,
    // then writes the working copy.
    void UpdateProfile(WcProfileData* profile) const;

    // What the page shows. A locked profile shows every control but "Preferred APs..." disabled.
    ControlState Control(int id) const;
    bool IsEnabled(int id) const;
    bool IsLockedView() const { return m_lockedView; }
    // Text of the Vela check box (0: none), of ad hoc radio 5042 and of the 802.11b/g power label.
    unsigned VelaTextId() const { return m_velaTextId; }
    unsigned AdHocBgTextId() const { return m_adHocBgTextId; }
    unsigned PowerBgLabelId() const { return m_powerBgLabelId; }
    const QStringList& BandTexts() const { return m_bandTexts; }
    int BandRow() const { return m_bandRow; }
    const QStringList& ChannelTexts() const { return m_channelTexts; }
    int ChannelRow() const { return m_channelRow; }
    QStringList NetworkTypeTexts() const;
    int NetworkTypeRow() const { return IsAdHoc() ? ROW_ADHOC : ROW_INFRASTRUCTURE; }
    QStringList PowerSaveTexts() const;
    int PowerSaveRow() const;
    QStringList PowerTexts(int listId) const;
    int PowerRow(int listId) const;
    QStringList RoamingTexts() const;
    int RoamingRow() const;
    const std::array<QString, 4>& PreferredAps() const { return m_aps; }
    bool IsLocked() const;

    // Working copy and capabilities, as the tests and the page read them.
    bool IsAdHoc() const { return m_networkType == WC_NETWORK_TYPE_ADHOC; }
    uint32_t ModeCaps() const { return m_modeCaps; }
    uint32_t AdHocCaps() const { return m_adHocCaps; }
    uint32_t WirelessModes() const { return m_wirelessModes; }
    uint32_t AdHocMode() const { return m_adHocMode; }
    int32_t PowerSaveMode() const { return m_powerSave; }

private:
    void Open();
    void FillChannels();
    void FillPowerLists();
    void ApplyChecksFromWorkingCopy();
    void ApplyModeRules();
    void ApplyAdHocRadios();
    void CompleteAdHocChoice();
    void ApplyPowerEnabling();
    void ApplyAuthentication();
    void ApplyNetworkType();
    void SwitchToAdHoc();
    void SwitchToInfrastructure();
    void Store(WcProfileData* profile) const;
    bool VelaRuleApplies() const;
    bool Checked(int id) const;
    void Check(int id, bool checked);
    void Enable(int id, bool enable);
    void ShowControl(int id, bool show);
    bool HasWepKey() const;
    // Capability queries; false without a client library.
    bool HasVelaMode() const;
    bool HasVelaA(uint32_t modes) const;
    bool HasVelaG(uint32_t modes) const;
    bool HasExtendedRange() const;
    bool IsQosCapable() const;
    bool IsBOnlyAdHoc(uint32_t modes) const;
    bool HasPublicSafety(uint32_t modes) const;

    WcUtility* m_utility;
    const WgHelper* m_helper;
    WcProfileData* m_record = nullptr;
    const WgVirtualAdapter* m_adapter = nullptr;
    uint32_t m_securityCaps = 0;
    int32_t m_adminMode = 0;
    bool m_open = false;
    bool m_lockedView = false;

    // Capabilities after the filter.
    uint32_t m_modeCaps = 0;
    uint32_t m_adHocCaps = 0;
    bool m_velaMode = false;
    bool m_velaOffered = false;
    bool m_psOffered = false;

    // Working copy.
    int32_t m_networkType = WC_NETWORK_TYPE_INFRASTRUCTURE;
    int32_t m_powerSave = WC_PWR_MGMT_OFF;
    int32_t m_reserved028 = 0;
    uint32_t m_txPowerBG = 0;
    uint32_t m_txPowerA = 0;
    uint32_t m_wirelessModes = 0;
    uint32_t m_adHocMode = 0;
    uint32_t m_channelPosition = 0;
    // The stored channel and its position, kept when the client library cannot convert.
    uint32_t m_originalChannel = 0;
    uint32_t m_originalPosition = 0;
    bool m_preamble = false;
    bool m_extendedRange = false;
    bool m_qos = true;
    std::array<QString, 4> m_aps;
    int32_t m_authMode = WC_AUTH_MODE_OPEN;
    bool m_lockTxPower = false;
    int32_t m_roaming = 0;

    // Seen at the last entry, restored when the user goes back to Infrastructure.
    int32_t m_lastSecurityType = 0;
    uint8_t m_lastWpaMode = 0;
    // Set while the record's security is off because this page turned it off for Ad Hoc.
    bool m_securityForced = false;
    // Kept while the network type is Ad Hoc, for the way back.
    int32_t m_savedPowerSave = WC_PWR_MGMT_OFF;
    bool m_savedPreamble = true;

    // Control state and list contents.
    std::map<int, ControlState> m_controls;
    unsigned m_velaTextId = 0;
    unsigned m_adHocBgTextId = 5055;
    unsigned m_powerBgLabelId = IDS_POWER_BG;
    QStringList m_bandTexts;
    std::vector<uint32_t> m_bandCodes;
    int m_bandRow = -1;
    QStringList m_channelTexts;
    int m_channelRow = 0;
    std::vector<uint32_t> m_powerValuesA;
    std::vector<uint32_t> m_powerValuesBG;
    QStringList m_powerTextsA;
    QStringList m_powerTextsBG;
    std::vector<uint32_t> m_roamingValues;
};
