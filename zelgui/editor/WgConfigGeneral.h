#pragma once
// The General page of the profile editor: profile name, client name and up to three network names
// (SSIDs). Its rules live in WgConfigGeneralModel; the page shows the model, runs the SSID rule each
// time it is entered, and refuses to be left while the name or the first network name is wrong.
#include "zelgui/editor/WgConfigGeneralModel.h"
#include "zelgui/editor/WgConfigPage.h"

class QLabel;
class QLineEdit;
class WgProfileNameEdit;

class WgConfigGeneral : public WgConfigPage {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4001;
    static constexpr unsigned IDS_TAB = 5060;
    static constexpr unsigned IDS_CAPTION = 4020;  // caption of the page's messages
    static constexpr unsigned IDH_PAGE = 131223;

    static constexpr int IDC_PROFILE_GROUP = 1004;
    static constexpr int IDC_NAME_LABEL = 5003;
    static constexpr int IDC_NAME = 5007;
    static constexpr int IDC_CLIENT_LABEL = 5005;
    static constexpr int IDC_CLIENT = 5010;
    static constexpr int IDC_SSID_GROUP = 1005;
    static constexpr int IDC_SSID1_LABEL = 5055;
    static constexpr int IDC_SSID2_LABEL = 5056;
    static constexpr int IDC_SSID3_LABEL = 5057;
    static constexpr int IDC_SSID1 = 5008;
    static constexpr int IDC_SSID2 = 5012;
    static constexpr int IDC_SSID3 = 5013;
    static constexpr int IDC_NOTE = 5046;

    explicit WgConfigGeneral(bool inAutoList = false, QWidget* parent = nullptr);
    ~WgConfigGeneral() override;

    // The edit and label of SSID n (0..2).
    static int SsidEditId(int n);
    static int SsidLabelId(int n);

    void SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void UpdateProfile(WcProfileData* profile) override;
    unsigned PageHelpTopic() const override { return IDH_PAGE; }

    // Labels, limits and the working copy shown; runs the first time the page is entered.
    bool OnInitDialog() override;
    const WgConfigGeneralModel& Model() const { return m_model; }
    // The help tables for an Infrastructure and an Ad Hoc profile.
    static const WgHelpEntry m_dwHelpMap[];
    static const WgHelpEntry m_dwHelpMapAdHoc[];

protected:
    void DoDataExchange(bool save) override;
    const WgHelpEntry* HelpMap() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySsidRule();
    void ShowNote();
    // An Ad Hoc or passphrase profile starts at its first network name.
    void OnNameSetFocus();
    bool IsLockedForUser() const;
    void FocusField(WgConfigGeneralModel::Field field);

    WgConfigGeneralModel m_model;
    const WgVirtualAdapter* m_adapter = nullptr;
    WcProfileData* m_profile = nullptr;
    bool m_inAutoList;
    bool m_initialized = false;
    WgProfileNameEdit* m_name = nullptr;
    QLineEdit* m_client = nullptr;
    QLineEdit* m_ssid[WgConfigGeneralModel::SSID_COUNT] = {};
    QLabel* m_note = nullptr;
};
