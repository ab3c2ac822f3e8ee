#pragma once
// The Advanced page of the profile editor: network type, wireless modes, the mode and channel for
// starting an ad hoc network, the 802.11 authentication mode, QoS, extended range, the 4.9 GHz
// bands and the preferred access points. The rules live in WgConfigAdvancedModel; the page shows
// the model's state and forwards every click to it.
#include <memory>
#include <vector>

#include "zelgui/editor/WgConfigAdvancedModel.h"
#include "zelgui/editor/WgConfigAdvancedPrompt.h"
#include "zelgui/editor/WgConfigPage.h"

class WcUtility;
class WgPreferredApDlg;

class WgConfigAdvanced : public WgConfigPage, private WgConfigAdvancedPrompt {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4003;
    static constexpr unsigned IDS_TAB_CAPTION = 5030;
    static constexpr unsigned HELP_TOPIC = 131225;
    static constexpr unsigned IDS_ROAMING = 5760;

    using M = WgConfigAdvancedModel;

    explicit WgConfigAdvanced(QWidget* parent = nullptr);
    ~WgConfigAdvanced() override;

    void SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void UpdateProfile(WcProfileData* profile) override;
    unsigned PageHelpTopic() const override { return HELP_TOPIC; }

    // Sets the texts and fills the controls; the first activation runs it.
    bool OnInitDialog() override;
    // "Preferred APs...": edits the working copy's addresses in WgPreferredApDlg.
    void OnPreferredAps();

    // Null before SetRecords.
    const WgConfigAdvancedModel* Model() const { return m_model.get(); }
    // Every control the page files, in no particular order.
    static const std::vector<int>& ControlIds();
    // Controls our template keeps hidden whatever the rules say (power save, transmit power,
    // roaming); a template may show them.
    static bool IsHiddenByTemplate(int id);

protected:
    // Runs the dialog modally; tests drive it without a modal run.
    virtual int RunPreferredApDlg(WgPreferredApDlg& dlg);
    const WgHelpEntry* HelpMap() const override { return m_dwHelpMap; }
    static const WgHelpEntry m_dwHelpMap[];

private:
    void Tell(unsigned textId, unsigned captionId) override;
    bool Ask(unsigned textId, unsigned captionId) override;

    void BuildLayout();
    void FillLists();
    // Shows the model's state in the controls.
    void ShowModel();
    void OnModeClicked(int id, bool checked);
    void OnNetworkType(int row);

    std::unique_ptr<WgConfigAdvancedModel> m_model;
    WcUtility* m_utility = nullptr;
    bool m_initialized = false;
    // Set while the page itself changes the controls, which are no clicks of the user's.
    bool m_showing = false;
};
