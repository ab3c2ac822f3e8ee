/*
 * Builds the Security page's Qt widgets, shows WgConfigSecurityModel in them and passes the user's
 * choices back to the model, which holds the rules. The sheet calls SetRecords first. It calls
 * OnSetActive on each entry, which runs OnInitDialog once, reloads the model from the shared
 * profile record and shows it. OnKillActive on leaving hands the controls' state to the model's
 * Leave, which may refuse. UpdateProfile writes a target record. m_showing is set around every
 * change the page makes to a control itself, so the signal handlers ignore those changes.
 * Configure... goes through m_configurator, whose open dialog the destructor and closeEvent close.
 */
#include "zelgui/editor/WgConfigSecurity.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "zelgui/editor/WgConfigSecurityClientEnvironment.h"
#include "zelgui/editor/WgSecurityMethodFactory.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgResources.h"

namespace {

using Page = WgConfigSecurity;

// String ids that replace the WPA, passphrase and WPA list-label texts when the adapter's caps
// pass the environment's WPA2 tests, and the two note texts that OnInitDialog chooses between by
// the adapter's active supplicant.
constexpr unsigned IDS_WPA2 = 4165;
constexpr unsigned IDS_WPA2_PASSPHRASE = 4166;
constexpr unsigned IDS_WPA2_LIST_LABEL = 4167;
constexpr unsigned IDS_NOTE_SYSTEM_SERVICE = 5068;
constexpr unsigned IDS_NOTE_OTHER_TOOL = 5298;

// Control id to string id pairs that ApplyLabels applies in OnInitDialog; the {0, 0} entry ends
// the table. Both seconds unit labels share one string id.
const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, Page::IDS_TAB_CAPTION},
                           {Page::IDC_OPTIONS_GROUP, 5072},
                           {Page::IDC_WPA, 5073},
                           {Page::IDC_WPA_PASSPHRASE, 5074},
                           {Page::IDC_8021X, 5075},
                           {Page::IDC_STATIC_WEP, 5076},
                           {Page::IDC_NONE, 5077},
                           {Page::IDC_WPA_LIST_LABEL, 5078},
                           {Page::IDC_8021X_LIST_LABEL, 5079},
                           {Page::IDC_CONFIGURE, 5080},
                           {Page::IDC_MIXED_CELLS, 5081},
                           {Page::IDC_ALL_USERS, 5112},
                           {Page::IDC_LOCKED, 12},
                           {Page::IDC_LIMIT_DC, 5082},
                           {Page::IDC_DC_UNIT, 5114},
                           {Page::IDC_GROUP_POLICY_LABEL, 5115},
                           {Page::IDC_GROUP_POLICY_UNIT, 5114},
                           {0, 0}};

// The five security type radios; the page checks the one whose id equals the model's Radio(), or
// LastRadio() when a switch is refused, and unchecks the rest.
const int kTypeRadios[] = {Page::IDC_WPA, Page::IDC_WPA_PASSPHRASE, Page::IDC_8021X, Page::IDC_STATIC_WEP,
                           Page::IDC_NONE};

// A locked profile may still have its method's passwords changed; the group only holds the button.
const int kKeepWhenLocked[] = {Page::IDC_OPTIONS_GROUP, Page::IDC_CONFIGURE, 0};

// Style of the refusal message that OnKillActive shows when the model blocks leaving the page.
const unsigned kWarning = WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING;

}  // namespace

// Control id to help id pairs; the DC time edit shares the DC check box's help id, and {0, 0} ends
// the table.
const WgHelpEntry WgConfigSecurity::m_dwHelpMap[] = {
    {IDC_WPA, 0x10000 + IDC_WPA},
    {IDC_WPA_PASSPHRASE, 0x10000 + IDC_WPA_PASSPHRASE},
    {IDC_8021X, 0x10000 + IDC_8021X},
    {IDC_STATIC_WEP, 0x10000 + IDC_STATIC_WEP},
    {IDC_NONE, 0x10000 + IDC_NONE},
    {IDC_WPA_LIST, 0x10000 + IDC_WPA_LIST},
    {IDC_8021X_LIST, 0x10000 + IDC_8021X_LIST},
    {IDC_CONFIGURE, 0x10000 + IDC_CONFIGURE},
    {IDC_MIXED_CELLS, 0x10000 + IDC_MIXED_CELLS},
    {IDC_ALL_USERS, 0x10000 + IDC_ALL_USERS},
    {IDC_LOCKED, 0x10000 + IDC_LOCKED},
    {IDC_LIMIT_DC, 0x10000 + IDC_LIMIT_DC},
    {IDC_DC_EDIT, 0x10000 + IDC_LIMIT_DC},
    {IDC_GROUP_POLICY_EDIT, 0x10000 + IDC_GROUP_POLICY_EDIT},
    {0, 0},
};

// With a null environment or factory the page makes and owns a default one. The owning pointers
// are declared before m_environment, m_factory and m_configurator, so they exist when those
// members are initialised from them, and the configurator is built from whichever pointers were
// chosen.
WgConfigSecurity::WgConfigSecurity(QWidget* parent, const WgConfigSecurityEnvironment* environment,
                                   WgSecurityMethodFactory* factory)
    : WgConfigPage(IDD, IDS_TAB_CAPTION, parent),
      m_ownEnvironment(environment ? nullptr : std::make_unique<WgConfigSecurityClientEnvironment>()),
      m_ownFactory(factory ? nullptr : std::make_unique<WgSecurityMethodFactory>()),
      m_environment(environment ? environment : m_ownEnvironment.get()),
      m_factory(factory ? factory : m_ownFactory.get()),
      m_configurator(m_factory, m_environment) {
    // A page sits inside the sheet's tabs rather than in a window of its own.
    setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);

    auto* options = new QGroupBox(this);
    AddControl(IDC_OPTIONS_GROUP, options);
    auto* grid = new QGridLayout(options);
    // Each radio reports only its own turning on, and only when the user caused it; the
    // toggled(false) from the radio being unchecked is dropped.
    const auto addRadio = [&](int id, int row) {
        auto* radio = new QRadioButton(options);
        AddControl(id, radio);
        grid->addWidget(radio, row, 0);
        connect(radio, &QRadioButton::toggled, this, [this, id](bool checked) {
            if (checked && !m_showing) OnRadio(id);
        });
    };
    // Puts a label in column 1 and its combo box in column 2 of one row, and writes the combo box
    // into *list. The member pointers must be set this way before the currentIndexChanged
    // connections below use them. The buddy gives the label's mnemonic to the list.
    const auto addList = [&](int labelId, int listId, int row, QComboBox** list) {
        auto* label = new QLabel(options);
        *list = new QComboBox(options);
        label->setBuddy(*list);
        AddControl(labelId, label);
        AddControl(listId, *list);
        grid->addWidget(label, row, 1, Qt::AlignRight);
        grid->addWidget(*list, row, 2);
    };
    addRadio(IDC_WPA, 0);
    addList(IDC_WPA_LIST_LABEL, IDC_WPA_LIST, 0, &m_wpaList);
    addRadio(IDC_WPA_PASSPHRASE, 1);
    addRadio(IDC_8021X, 2);
    addList(IDC_8021X_LIST_LABEL, IDC_8021X_LIST, 2, &m_dot1xList);
    addRadio(IDC_STATIC_WEP, 3);
    addRadio(IDC_NONE, 4);
    auto* configure = new QPushButton(options);
    AddControl(IDC_CONFIGURE, configure);
    // Configure... sits in row 4 beside the None radio, in the list column.
    grid->addWidget(configure, 4, 2, Qt::AlignRight);
    // Only the list column stretches, so the combo boxes take the extra width.
    grid->setColumnStretch(2, 1);
    connect(configure, &QPushButton::clicked, this, &WgConfigSecurity::OnConfigure);
    // OnListChanged itself drops the index changes that happen while m_showing is set, such as
    // those from clear, addItems and ShowType.
    connect(m_wpaList, &QComboBox::currentIndexChanged, this, [this] { OnListChanged(true); });
    connect(m_dot1xList, &QComboBox::currentIndexChanged, this, [this] { OnListChanged(false); });
    layout->addWidget(options);

    // All users and locked start hidden; OnInitDialog decides whether each is offered.
    for (const int id : {IDC_MIXED_CELLS, IDC_ALL_USERS, IDC_LOCKED}) {
        auto* box = new QCheckBox(this);
        AddControl(id, box);
        layout->addWidget(box);
    }
    ShowControl(IDC_ALL_USERS, false);
    ShowControl(IDC_LOCKED, false);

    // One row made of a lead widget, a spin box limited to 0..maximum and its unit label; the spin
    // box is written to *spin.
    const auto addSeconds = [&](QWidget* lead, int editId, int unitId, int maximum, QSpinBox** spin) {
        auto* row = new QHBoxLayout;
        *spin = new QSpinBox(this);
        (*spin)->setRange(0, maximum);
        auto* unit = new QLabel(this);
        AddControl(editId, *spin);
        AddControl(unitId, unit);
        row->addWidget(lead);
        row->addWidget(*spin);
        row->addWidget(unit);
        row->addStretch(1);
        layout->addLayout(row);
    };
    auto* limitDc = new QCheckBox(this);
    AddControl(IDC_LIMIT_DC, limitDc);
    // Only the user's clicks reach OnLimitDcClicked; a change made while the page is showing
    // values is ignored.
    connect(limitDc, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_showing) OnLimitDcClicked(checked);
    });
    addSeconds(limitDc, IDC_DC_EDIT, IDC_DC_UNIT, WgConfigSecurityModel::MAX_DC_TIME_LIMIT, &m_dcLimit);
    auto* policyLabel = new QLabel(this);
    AddControl(IDC_GROUP_POLICY_LABEL, policyLabel);
    addSeconds(policyLabel, IDC_GROUP_POLICY_EDIT, IDC_GROUP_POLICY_UNIT, WgConfigSecurityModel::MAX_GROUP_POLICY_DELAY,
               &m_groupPolicy);
    policyLabel->setBuddy(m_groupPolicy);
    // The group policy row stays hidden until OnInitDialog asks the environment for the OS level.
    for (const int id : {IDC_GROUP_POLICY_LABEL, IDC_GROUP_POLICY_EDIT, IDC_GROUP_POLICY_UNIT}) ShowControl(id, false);

    auto* note = new QLabel(this);
    note->setWordWrap(true);
    AddControl(IDC_NOTE, note);
    layout->addWidget(note);
    // The note appears only for the supplicant values that OnInitDialog recognises.
    ShowControl(IDC_NOTE, false);
    layout->addStretch(1);
}

// Closes any method settings dialog still open through the configurator before the page is
// destroyed.
WgConfigSecurity::~WgConfigSecurity() { m_configurator.CloseOpenDialog(); }

// Closes any open method settings dialog before the base class handles the close.
void WgConfigSecurity::closeEvent(QCloseEvent* event) {
    m_configurator.CloseOpenDialog();
    WgConfigPage::closeEvent(event);
}

// Only keeps the pointers, and nothing is read until OnSetActive. The profile is the record shared
// with the sheet's other pages; the page keeps it as a raw pointer and never deletes it.
void WgConfigSecurity::SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) {
    m_adapter = adapter;
    m_profile = profile;
    SetInvoker(invoker);
}

// The locked field binds only a non-administrator: with adminMode set, the page stays editable
// even for a locked copy. Without an adapter, the locked field alone decides.
bool WgConfigSecurity::Locked() const { return m_model.Copy().fields.locked && !(m_adapter && m_adapter->adminMode); }

// Gives an empty name when m_environment is null.
std::string WgConfigSecurity::LogonName() const {
    return m_environment ? m_environment->LogonName().toStdString() : std::string();
}

bool WgConfigSecurity::OnInitDialog() {
    // Set first, so OnSetActive does not run this again, even when a test has already called it.
    m_initialized = true;
    ApplyLabels(kLabels);
    // The time limit's check box names its edit.
    m_dcLimit->setAccessibleName(ControlText(IDC_LIMIT_DC));

    // The model must get the EAP names before the lists are filled, because WpaTypes and
    // Dot1xTypes come from it. m_showing keeps the index changes caused by clear and addItems away
    // from OnListChanged.
    m_model.SetEapTypes(m_environment->EapTypes());
    m_showing = true;
    m_wpaList->clear();
    m_wpaList->addItems(m_model.WpaTypes());
    m_dot1xList->clear();
    m_dot1xList->addItems(m_model.Dot1xTypes());
    m_showing = false;

    // Without an adapter the supplicant is 0, which hides the note; 1 and 2 each select their own
    // note text, and any other value hides it.
    const int supplicant = m_adapter ? m_adapter->activeSupplicant : 0;
    if (supplicant == 1 || supplicant == 2) {
        SetControlText(IDC_NOTE, supplicant == 1 ? IDS_NOTE_SYSTEM_SERVICE : IDS_NOTE_OTHER_TOOL);
        ShowControl(IDC_NOTE, true);
    } else {
        ShowControl(IDC_NOTE, false);
    }

    // Without an adapter the caps are 0; the tests still run with that value and decide whether
    // the WPA2 texts replace the defaults.
    const uint32_t caps = m_adapter ? m_adapter->capabilities.securityCaps : 0;
    if (m_environment->IsWpa2Supported(caps)) {
        SetControlText(IDC_WPA, IDS_WPA2);
        SetControlText(IDC_WPA_LIST_LABEL, IDS_WPA2_LIST_LABEL);
    }
    if (m_environment->IsWpa2PskSupported(caps)) SetControlText(IDC_WPA_PASSPHRASE, IDS_WPA2_PASSPHRASE);

    // Only an administrator may lock or unlock a profile.
    m_lockedShown = m_adapter && m_adapter->adminMode;
    ShowControl(IDC_LOCKED, m_lockedShown);

    // Sharing is offered for a private profile, and only where the administrator allows it.
    m_allUsersShown =
        m_profile && m_profile->ownerScope == WC_OWNER_SCOPE_PRIVATE && m_environment->AllUsersProfilesAllowed();
    ShowControl(IDC_ALL_USERS, m_allUsersShown);

    // The group policy row is offered only when the OS level exceeds 4; the model is given the
    // same flag.
    m_groupPolicyShown = m_environment->OsVersion() > 4;
    m_model.SetGroupPolicyShown(m_groupPolicyShown);
    for (const int id : {IDC_GROUP_POLICY_LABEL, IDC_GROUP_POLICY_EDIT, IDC_GROUP_POLICY_UNIT})
        ShowControl(id, m_groupPolicyShown);
    return true;
}

// Checks the model's radio and selects the model's list entries. findText gives -1 for a name that
// is not in a list, which leaves that combo box with no selection.
void WgConfigSecurity::ShowType() {
    m_showing = true;
    for (const int id : kTypeRadios) SetChecked(id, id == m_model.Radio());
    m_wpaList->setCurrentIndex(m_wpaList->findText(m_model.WpaSelection()));
    m_dot1xList->setCurrentIndex(m_dot1xList->findText(m_model.Dot1xSelection()));
    m_showing = false;
}

// The DC time edit is enabled only while its check box is both enabled and checked. Otherwise the
// value is reset to 0, so a disabled limit carries no old seconds.
void WgConfigSecurity::ShowDcEdit() {
    const bool on = IsControlEnabled(IDC_LIMIT_DC) && IsChecked(IDC_LIMIT_DC);
    if (!on) m_dcLimit->setValue(0);
    EnableControl(IDC_DC_EDIT, on);
}

void WgConfigSecurity::ShowEnabling(const WgConfigSecurityModel::Enabling& e) {
    m_showing = true;
    for (const int id : {IDC_WPA, IDC_WPA_PASSPHRASE, IDC_8021X, IDC_WPA_LIST_LABEL, IDC_8021X_LIST_LABEL})
        EnableControl(id, e.typeRadios);
    // In Ad Hoc the model may have changed the type to "None".
    for (const int id : kTypeRadios) SetChecked(id, id == m_model.Radio());
    EnableControl(IDC_WPA_LIST, e.wpaList);
    EnableControl(IDC_8021X_LIST, e.dot1xList);
    EnableControl(IDC_CONFIGURE, e.configure);
    EnableControl(IDC_MIXED_CELLS, e.mixedCells);
    SetChecked(IDC_MIXED_CELLS, e.mixedChecked);
    // When the model forbids changes, the group policy edit becomes read-only rather than
    // disabled.
    m_groupPolicy->setReadOnly(!e.groupPolicy);
    for (const int id : {IDC_LIMIT_DC, IDC_DC_UNIT}) EnableControl(id, e.dcControls);
    // Disabling the DC controls also clears their check, so ShowDcEdit then disables the edit and
    // resets it to 0.
    if (!e.dcControls) SetChecked(IDC_LIMIT_DC, false);
    ShowDcEdit();
    m_showing = false;
}

// Disables everything except the options group and Configure... when Locked(). It must run after
// ShowEnabling, which would otherwise enable controls again.
void WgConfigSecurity::ApplyLock() {
    if (Locked()) EnableAllExcept(kKeepWhenLocked, false);
}

// Each entry reloads the model from the shared record, so changes made on other pages since the
// last visit show here. First all controls are enabled again, which undoes the previous visit's
// enabling and lock. Then the model is loaded and its values are shown under m_showing. The
// model's enabling comes next, and the lock last.
void WgConfigSecurity::OnSetActive() {
    if (!m_profile) return;
    if (!m_initialized) OnInitDialog();
    EnableAllExcept(nullptr, true);
    m_model.Load(*m_profile);
    ShowType();
    const WcProfileData& f = m_model.Copy().fields;
    m_showing = true;
    SetChecked(IDC_ALL_USERS, m_model.Copy().allUsers);
    SetChecked(IDC_LOCKED, f.locked != 0);
    // The record's 32-bit seconds are capped at 65535 before the int conversion, and setValue then
    // clamps to the spin box's range; for example, 70000 becomes 65535, then the range maximum.
    m_groupPolicy->setValue(static_cast<int>(std::min<uint32_t>(f.groupPolicyDelay, 65535)));
    SetChecked(IDC_LIMIT_DC, f.limitDcTime != 0);
    m_dcLimit->setValue(static_cast<int>(std::min<uint32_t>(f.dcTimeLimit, 65535)));
    m_showing = false;
    ShowEnabling(m_model.ApplyEnabling());
    ApplyLock();
}

void WgConfigSecurity::OnRadio(int radio) {
    if (!m_profile) return;
    // If the model wants confirmation and the answer is anything but Yes, the radios go back to
    // LastRadio without a new handler call, focus returns to that radio, and OnRadioClicked is not
    // called.
    if (m_model.AsksBeforeRadio(radio, *m_profile) &&
        WgHelper::ShowMessageBox(
            this, WgConfigSecurityModel::IDS_PASSPHRASE_ONE_SSID, WgConfigSecurityModel::IDS_SECURITY_CAPTION,
            WgMessageBoxStyle::MB_YESNO | WgMessageBoxStyle::MB_ICONWARNING) != WgMessageBoxStyle::IDYES) {
        m_showing = true;
        for (const int id : kTypeRadios) SetChecked(id, id == m_model.LastRadio());
        m_showing = false;
        if (QWidget* last = Control(m_model.LastRadio())) last->setFocus(Qt::OtherFocusReason);
        return;
    }
    const WgConfigSecurityModel::Click click = m_model.OnRadioClicked(radio, *m_profile);
    ShowEnabling(click.enabling);
    // A negative groupPolicyDelay leaves the group policy value as it is; otherwise the spin box
    // takes the model's value.
    if (click.groupPolicyDelay >= 0) {
        m_showing = true;
        m_groupPolicy->setValue(click.groupPolicyDelay);
        m_showing = false;
    }
}

// The chosen name goes to the model, and ReadType is called with the shared record. The enabling
// is then shown again, because the new method may change which controls apply.
void WgConfigSecurity::OnListChanged(bool wpaList) {
    if (m_showing || !m_profile) return;
    if (wpaList) {
        m_model.SelectWpa(m_wpaList->currentText());
    } else {
        m_model.SelectDot1x(m_dot1xList->currentText());
    }
    m_model.ReadType(*m_profile);
    // Both lists may reach a method without settings (Host Based EAP, EAP-MD5).
    ShowEnabling(m_model.ApplyEnabling());
}

void WgConfigSecurity::OnLimitDcClicked(bool) { ShowDcEdit(); }

// Without a profile there is nothing to configure. ReadType is called with the shared record
// before the request is made. The request carries the page as parent, the adapter, the invoker and
// Locked() for this user, and the configurator receives the model's working copy with the shared
// record.
void WgConfigSecurity::OnConfigure() {
    if (!m_profile) return;
    m_model.ReadType(*m_profile);
    WgSecurityMethodConfigurator::Request request;
    request.parent = this;
    request.adapter = m_adapter;
    request.invoker = GetInvoker();
    request.locked = Locked();
    m_configurator.Configure(request, m_model.Copy(), *m_profile);
}

// Returns true when the page may be left, which is always the case without a profile. Otherwise
// the control states go to the model's Leave, together with the visibility decided in OnInitDialog
// and the spin boxes' text without prefix or suffix. Leave works on the shared record and may
// refuse.
bool WgConfigSecurity::OnKillActive() {
    if (!m_profile) return true;
    WgConfigSecurityModel::LeaveInput in;
    in.mixedEnabled = IsControlEnabled(IDC_MIXED_CELLS);
    in.mixedChecked = IsChecked(IDC_MIXED_CELLS);
    in.allUsersVisible = m_allUsersShown;
    in.allUsersChecked = IsChecked(IDC_ALL_USERS);
    in.lockedVisible = m_lockedShown;
    in.lockedChecked = IsChecked(IDC_LOCKED);
    in.groupPolicyVisible = m_groupPolicyShown;
    in.groupPolicyText = m_groupPolicy->cleanText();
    in.dcText = m_dcLimit->cleanText();
    in.dcChecked = IsChecked(IDC_LIMIT_DC);
    const WgConfigSecurityModel::Refusal refusal = m_model.Leave(in, *m_profile, LogonName());
    if (!refusal.Refused()) return true;
    WgHelper::ShowMessageBox(this, refusal.text, refusal.captionId, kWarning);
    // A refusal concerning another page switches the sheet to General and keeps the page from
    // being left. Any other refusal focuses the named control if it exists and is enabled, and a
    // spin box also has its text selected for retyping.
    if (refusal.toGeneralPage) {
        if (WgConfigSheetHost* host = Host()) host->SetActivePage(WgConfigSheetHost::GENERAL);
        return false;
    }
    if (QWidget* control = Control(refusal.controlId); control && control->isEnabled()) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->selectAll();
    }
    return false;
}

// The target record may differ from m_profile. With no m_profile, the model stores whatever it
// last loaded.
void WgConfigSecurity::UpdateProfile(WcProfileData* profile) {
    if (!profile) return;
    // The shared record holds what this page wrote when it was last left, and what a page visited
    // later changed at once (the Advanced page turns security off for Ad Hoc): store from it, not
    // from a working copy taken before that change.
    if (m_profile) m_model.Load(*m_profile);
    m_model.UpdateProfile(*profile, LogonName());
}
