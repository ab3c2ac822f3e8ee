#pragma once
// The profile editor's Security page: how the profile secures its connection (WPA/WPA2 with an EAP
// method or a passphrase, 802.1x with an EAP method, static WEP keys, or none), the options that go
// with it, and "Configure..." for the chosen method's settings. The rules live in
// WgConfigSecurityModel; the page shows the model and forwards the user's choices to it.
#include <memory>
#include <string>

#include "zelgui/editor/WgConfigPage.h"
#include "zelgui/editor/WgConfigSecurityModel.h"
#include "zelgui/editor/WgSecurityMethodConfigurator.h"

class QComboBox;
class QSpinBox;
class WgConfigSecurityEnvironment;
class WgSecurityMethodFactory;

class WgConfigSecurity : public WgConfigPage {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4002;
    static constexpr unsigned IDS_TAB_CAPTION = 5071;
    static constexpr unsigned HELP_TOPIC = 131224;

    static constexpr int IDC_OPTIONS_GROUP = 5073;
    static constexpr int IDC_WPA = WgConfigSecurityModel::IDC_WPA;
    static constexpr int IDC_WPA_PASSPHRASE = WgConfigSecurityModel::IDC_WPA_PASSPHRASE;
    static constexpr int IDC_8021X = WgConfigSecurityModel::IDC_8021X;
    static constexpr int IDC_STATIC_WEP = WgConfigSecurityModel::IDC_STATIC_WEP;
    static constexpr int IDC_NONE = WgConfigSecurityModel::IDC_NONE;
    static constexpr int IDC_WPA_LIST_LABEL = 5175;
    static constexpr int IDC_WPA_LIST = 5067;
    static constexpr int IDC_8021X_LIST_LABEL = 5113;
    static constexpr int IDC_8021X_LIST = 5066;
    static constexpr int IDC_CONFIGURE = WgConfigSecurityModel::IDC_CONFIGURE;
    static constexpr int IDC_MIXED_CELLS = 5090;
    static constexpr int IDC_ALL_USERS = 2025;
    static constexpr int IDC_LOCKED = 2054;
    static constexpr int IDC_LIMIT_DC = 2041;
    static constexpr int IDC_DC_EDIT = WgConfigSecurityModel::IDC_DC_EDIT;  // edit and spin in one
    static constexpr int IDC_DC_UNIT = 2040;
    static constexpr int IDC_GROUP_POLICY_LABEL = 2026;
    static constexpr int IDC_GROUP_POLICY_EDIT = WgConfigSecurityModel::IDC_GROUP_POLICY_EDIT;  // edit and spin
    static constexpr int IDC_GROUP_POLICY_UNIT = 2028;
    static constexpr int IDC_NOTE = 5046;

    // Without an environment the page asks the client library; without a factory it makes the
    // library's own dialogs. Both, when given, outlive the page.
    explicit WgConfigSecurity(QWidget* parent = nullptr, const WgConfigSecurityEnvironment* environment = nullptr,
                              WgSecurityMethodFactory* factory = nullptr);
    ~WgConfigSecurity() override;

    void SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void UpdateProfile(WcProfileData* profile) override;
    unsigned PageHelpTopic() const override { return HELP_TOPIC; }

    // Sets the texts, fills the lists and decides which optional controls the page offers. Runs
    // when the page is first entered; a test may call it first.
    bool OnInitDialog() override;
    // "Configure...": the chosen method's settings dialog.
    void OnConfigure();

    const WgConfigSecurityModel& Model() const { return m_model; }
    QDialog* OpenDialog() const { return m_configurator.OpenDialog(); }

protected:
    const WgHelpEntry* HelpMap() const override { return m_dwHelpMap; }
    static const WgHelpEntry m_dwHelpMap[];
    void closeEvent(QCloseEvent* event) override;

private:
    void OnRadio(int radio);
    void OnListChanged(bool wpaList);
    void OnLimitDcClicked(bool checked);
    void ShowType();
    void ShowEnabling(const WgConfigSecurityModel::Enabling& enabling);
    void ShowDcEdit();
    bool Locked() const;
    void ApplyLock();
    std::string LogonName() const;

    std::unique_ptr<WgConfigSecurityEnvironment> m_ownEnvironment;
    std::unique_ptr<WgSecurityMethodFactory> m_ownFactory;
    const WgConfigSecurityEnvironment* m_environment;
    WgSecurityMethodFactory* m_factory;
    WgSecurityMethodConfigurator m_configurator;
    WgConfigSecurityModel m_model;

    const WgVirtualAdapter* m_adapter = nullptr;
    WcProfileData* m_profile = nullptr;

    QComboBox* m_wpaList = nullptr;
    QComboBox* m_dot1xList = nullptr;
    QSpinBox* m_groupPolicy = nullptr;
    QSpinBox* m_dcLimit = nullptr;

    bool m_initialized = false;
    bool m_groupPolicyShown = false;
    bool m_allUsersShown = false;
    bool m_lockedShown = false;
    // Set while the page itself changes a control, which is no choice of the user's.
    bool m_showing = false;
};
