/*
 * Builds the advanced page of the profile editor and keeps it in step with a
 * WgConfigAdvancedModel, which holds the page's state and rules. Each widget is registered under a
 * control id with AddControl; a user action calls the matching model method and, where it can
 * affect other controls, ShowModel, which repaints every id in ControlIds from the model.
 * SetRecords must come first because it creates the model; the first activation then runs
 * OnInitDialog to label and fill the controls, and leaving asks the model whether that is allowed.
 * Every handler returns early while m_showing is set, which happens while the page itself fills or
 * repaints controls, or when there is no model.
 */
#include "zelgui/editor/WgConfigAdvanced.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "zelcore/WcUtility.h"
#include "zelcore/Zelcore.h"
#include "zelgui/editor/WgPreferredApDlg.h"
#include "zelgui/monitor/WgClientRoot.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgResources.h"
#include "zelgui/services/WgSettings.h"

namespace {

using M = WgConfigAdvancedModel;

// Pairs of control id and text id read by ApplyLabels, ending with the {0, 0} entry. Texts that
// depend on the model, such as those of IDC_MODE_VELA and IDC_ADHOC_BG, are set in OnInitDialog.
const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, WgConfigAdvanced::IDS_TAB_CAPTION},
                           {M::IDC_NETWORK_TYPE_LABEL, 5048},
                           {M::IDC_POWER_SAVE_LABEL, 5047},
                           {M::IDC_PREAMBLE_LABEL, 5049},
                           {M::IDC_PREAMBLE_SHORT_LONG, 5050},
                           {M::IDC_PREAMBLE_LONG, 5051},
                           {M::IDC_POWER_GROUP, 5031},
                           {M::IDC_POWER_BG_LABEL, 5032},
                           {M::IDC_POWER_A_LABEL, 5034},
                           {M::IDC_LOCK_TX_POWER, 5289},
                           {M::IDC_MODE_GROUP, 5035},
                           {M::IDC_MODE_A, 5036},
                           {M::IDC_MODE_PS, 24},
                           {M::IDC_MODE_G, 5037},
                           {M::IDC_MODE_B, 5038},
                           {M::IDC_MODE_VELA, 5039},
                           {M::IDC_MODE_QX, 5040},
                           {M::IDC_QX_TM, 5041},
                           {M::IDC_QOS, 5042},
                           {M::IDC_ADHOC_GROUP, 5052},
                           {M::IDC_ADHOC_A, 5053},
                           {M::IDC_ADHOC_VELA_A, 5054},
                           {M::IDC_ADHOC_BG, 5055},
                           {M::IDC_ADHOC_G, 5057},
                           {M::IDC_CHANNEL_LABEL, 5058},
                           {M::IDC_AUTH_GROUP, 5043},
                           {M::IDC_AUTH_AUTO, 5044},
                           {M::IDC_AUTH_OPEN, 5045},
                           {M::IDC_AUTH_SHARED, 5046},
                           {M::IDC_PREFERRED_APS, 5059},
                           {M::IDC_ROAMING_LABEL, WgConfigAdvanced::IDS_ROAMING},
                           {0, 0}};

const int kModeChecks[] = {M::IDC_MODE_A,  M::IDC_MODE_B,  M::IDC_MODE_G, M::IDC_MODE_VELA,
                           M::IDC_MODE_PS, M::IDC_MODE_QX, M::IDC_QOS};
// Radio sets whose checked state the model decides; each click goes to the model with the radio's
// id.
const int kAdHocRadios[] = {M::IDC_ADHOC_A, M::IDC_ADHOC_VELA_A, M::IDC_ADHOC_BG, M::IDC_ADHOC_G};
const int kAuthRadios[] = {M::IDC_AUTH_AUTO, M::IDC_AUTH_OPEN, M::IDC_AUTH_SHARED};
// Controls that are still built, filled and repainted but are never shown, whatever the model
// says; see ShowModel.
const int kHiddenByTemplate[] = {
    M::IDC_POWER_SAVE_LABEL, M::IDC_POWER_SAVE, M::IDC_POWER_GROUP,   M::IDC_POWER_BG_LABEL, M::IDC_POWER_BG,
    M::IDC_POWER_A_LABEL,    M::IDC_POWER_A,    M::IDC_LOCK_TX_POWER, M::IDC_ROAMING_LABEL,  M::IDC_ROAMING};

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A label's text as a name: without its mnemonic marker and trailing colon.
QString AsName(const QString& label) {
    // "&Channel:" gives "Channel": every trailing colon goes, then the surrounding space.
    QString text = label;
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

}  // namespace

// Control id to help id, ending with {0, 0}; several controls of one group share a help id.
const WgHelpEntry WgConfigAdvanced::m_dwHelpMap[] = {
    {M::IDC_NETWORK_TYPE, 131300},  {M::IDC_POWER_SAVE, 131301},    {M::IDC_PREAMBLE_SHORT_LONG, 131302},
    {M::IDC_PREAMBLE_LONG, 131302}, {M::IDC_POWER_BG, 131303},      {M::IDC_POWER_A, 131303},
    {M::IDC_MODE_A, 131304},        {M::IDC_MODE_B, 131304},        {M::IDC_MODE_G, 131304},
    {M::IDC_MODE_VELA, 131304},     {M::IDC_MODE_PS, 131305},       {M::IDC_PS_BANDS, 131305},
    {M::IDC_MODE_QX, 131306},       {M::IDC_QOS, 131307},           {M::IDC_ADHOC_A, 131308},
    {M::IDC_ADHOC_VELA_A, 131308},  {M::IDC_ADHOC_BG, 131308},      {M::IDC_ADHOC_G, 131308},
    {M::IDC_CHANNEL, 131309},       {M::IDC_AUTH_AUTO, 131310},     {M::IDC_AUTH_OPEN, 131310},
    {M::IDC_AUTH_SHARED, 131310},   {M::IDC_PREFERRED_APS, 131311}, {0, 0}};

// Every control that ShowModel repaints. Each id must have been registered in BuildLayout, because
// ShowModel uses Control(id) without a null check; a control left out of this list keeps whatever
// state it was last given.
const std::vector<int>& WgConfigAdvanced::ControlIds() {
    static const std::vector<int> ids = {M::IDC_NETWORK_TYPE_LABEL,
                                         M::IDC_NETWORK_TYPE,
                                         M::IDC_POWER_SAVE_LABEL,
                                         M::IDC_POWER_SAVE,
                                         M::IDC_PREAMBLE_LABEL,
                                         M::IDC_PREAMBLE_GROUP,
                                         M::IDC_PREAMBLE_SHORT_LONG,
                                         M::IDC_PREAMBLE_LONG,
                                         M::IDC_POWER_GROUP,
                                         M::IDC_POWER_BG_LABEL,
                                         M::IDC_POWER_BG,
                                         M::IDC_POWER_A_LABEL,
                                         M::IDC_POWER_A,
                                         M::IDC_LOCK_TX_POWER,
                                         M::IDC_MODE_GROUP,
                                         M::IDC_MODE_A,
                                         M::IDC_MODE_PS,
                                         M::IDC_PS_BANDS,
                                         M::IDC_MODE_G,
                                         M::IDC_MODE_B,
                                         M::IDC_MODE_VELA,
                                         M::IDC_MODE_QX,
                                         M::IDC_QX_TM,
                                         M::IDC_QOS,
                                         M::IDC_SEPARATOR_UPPER,
                                         M::IDC_SEPARATOR_LOWER,
                                         M::IDC_ADHOC_GROUP,
                                         M::IDC_ADHOC_A,
                                         M::IDC_ADHOC_VELA_A,
                                         M::IDC_ADHOC_BG,
                                         M::IDC_ADHOC_G,
                                         M::IDC_CHANNEL_LABEL,
                                         M::IDC_CHANNEL,
                                         M::IDC_AUTH_GROUP,
                                         M::IDC_AUTH_AUTO,
                                         M::IDC_AUTH_OPEN,
                                         M::IDC_AUTH_SHARED,
                                         M::IDC_PREFERRED_APS,
                                         M::IDC_ROAMING_LABEL,
                                         M::IDC_ROAMING};
    return ids;
}

bool WgConfigAdvanced::IsHiddenByTemplate(int id) {
    return std::find(std::begin(kHiddenByTemplate), std::end(kHiddenByTemplate), id) != std::end(kHiddenByTemplate);
}

WgConfigAdvanced::WgConfigAdvanced(QWidget* parent) : WgConfigPage(IDD, IDS_TAB_CAPTION, parent) { BuildLayout(); }

// m_utility is the reference taken in SetRecords and is released once here.
WgConfigAdvanced::~WgConfigAdvanced() {
    if (m_utility) m_utility->Release();
}

// Creates every control in two equal-width columns without any text, which OnInitDialog applies
// later. The widgets are parented to the page or to one of its group boxes, so Qt deletes them
// with the page.
void WgConfigAdvanced::BuildLayout() {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Each helper registers its widget under its id so that Control and ControlAs can find it
    // later.
    auto label = [this](int id, QWidget* parent) {
        auto* l = new QLabel(parent);
        AddControl(id, l);
        return l;
    };
    // A buddy label lets its mnemonic move the focus to the combo box.
    auto combo = [this](int id, QLabel* buddy, QWidget* parent) {
        auto* c = new QComboBox(parent);
        AddControl(id, c);
        if (buddy) buddy->setBuddy(c);
        return c;
    };
    auto radio = [this](int id, QWidget* parent) {
        auto* r = new QRadioButton(parent);
        // The rules decide which radio of a set is checked, none included.
        r->setAutoExclusive(false);
        AddControl(id, r);
        return r;
    };
    // Every check box made here reports to OnModeClicked with its id.
    auto check = [this](int id, QWidget* parent) {
        auto* c = new QCheckBox(parent);
        AddControl(id, c);
        connect(c, &QCheckBox::clicked, this, [this, id](bool on) { OnModeClicked(id, on); });
        return c;
    };

    // Network type, power save, roaming and preamble.
    auto* top = new QGridLayout;
    top->setColumnStretch(1, 1);
    QLabel* typeLabel = label(M::IDC_NETWORK_TYPE_LABEL, this);
    QComboBox* type = combo(M::IDC_NETWORK_TYPE, typeLabel, this);
    // activated fires only for a choice made by the user, not for setCurrentIndex, so these
    // handlers see only the user's picks.
    connect(type, &QComboBox::activated, this, [this](int row) { OnNetworkType(row); });
    top->addWidget(typeLabel, 0, 0);
    top->addWidget(type, 0, 1);
    QLabel* saveLabel = label(M::IDC_POWER_SAVE_LABEL, this);
    QComboBox* save = combo(M::IDC_POWER_SAVE, saveLabel, this);
    // Choices that change no other control skip ShowModel.
    connect(save, &QComboBox::activated, this, [this](int row) {
        if (!m_showing && m_model) m_model->SelectPowerSave(row);
    });
    top->addWidget(saveLabel, 1, 0);
    top->addWidget(save, 1, 1);
    QLabel* roamingLabel = label(M::IDC_ROAMING_LABEL, this);
    QComboBox* roaming = combo(M::IDC_ROAMING, roamingLabel, this);
    connect(roaming, &QComboBox::activated, this, [this](int row) {
        if (!m_showing && m_model) m_model->SelectRoaming(row);
    });
    top->addWidget(roamingLabel, 2, 0);
    top->addWidget(roaming, 2, 1);
    QLabel* preambleLabel = label(M::IDC_PREAMBLE_LABEL, this);
    auto* preamble = new QWidget(this);
    AddControl(M::IDC_PREAMBLE_GROUP, preamble);
    auto* preambleRow = new QHBoxLayout(preamble);
    preambleRow->setContentsMargins(0, 0, 0, 0);
    // The short-and-long radio passes true and the long radio false.
    for (const auto& [id, shortAndLong] :
         {std::pair{M::IDC_PREAMBLE_SHORT_LONG, true}, std::pair{M::IDC_PREAMBLE_LONG, false}}) {
        QRadioButton* r = radio(id, preamble);
        preambleRow->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, shortAndLong = shortAndLong] {
            if (m_showing || !m_model) return;
            m_model->SelectPreamble(shortAndLong);
            ShowModel();
        });
    }
    preambleRow->addStretch(1);
    // The preamble label has no single widget of its own, so its mnemonic focuses the first radio.
    preambleLabel->setBuddy(Control(M::IDC_PREAMBLE_SHORT_LONG));
    top->addWidget(preambleLabel, 3, 0);
    top->addWidget(preamble, 3, 1);
    left->addLayout(top);

    // Transmit power.
    auto* power = new QGroupBox(this);
    AddControl(M::IDC_POWER_GROUP, power);
    auto* powerGrid = new QGridLayout(power);
    powerGrid->setColumnStretch(1, 1);
    int row = 0;
    // Both power lists share one handler, which tells the model by id which list changed.
    for (const auto& [labelId, listId] :
         {std::pair{M::IDC_POWER_BG_LABEL, M::IDC_POWER_BG}, std::pair{M::IDC_POWER_A_LABEL, M::IDC_POWER_A}}) {
        QLabel* l = label(labelId, power);
        QComboBox* c = combo(listId, l, power);
        connect(c, &QComboBox::activated, this, [this, listId = listId](int r) {
            if (!m_showing && m_model) m_model->SelectPower(listId, r);
        });
        powerGrid->addWidget(l, row, 0);
        powerGrid->addWidget(c, row, 1);
        ++row;
    }
    auto* lock = new QCheckBox(power);
    AddControl(M::IDC_LOCK_TX_POWER, lock);
    connect(lock, &QCheckBox::clicked, this, [this](bool on) {
        if (m_showing || !m_model) return;
        m_model->SetLockTxPower(on);
        ShowModel();
    });
    powerGrid->addWidget(lock, row, 0, 1, 2);
    left->addWidget(power);

    // Starting an ad hoc network.
    auto* adHoc = new QGroupBox(this);
    AddControl(M::IDC_ADHOC_GROUP, adHoc);
    auto* adHocColumn = new QVBoxLayout(adHoc);
    for (int id : kAdHocRadios) {
        QRadioButton* r = radio(id, adHoc);
        adHocColumn->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, id] {
            if (m_showing || !m_model) return;
            m_model->SelectAdHocRadio(id);
            ShowModel();
        });
    }
    auto* channelRow = new QHBoxLayout;
    QLabel* channelLabel = label(M::IDC_CHANNEL_LABEL, adHoc);
    QComboBox* channel = combo(M::IDC_CHANNEL, channelLabel, adHoc);
    connect(channel, &QComboBox::activated, this, [this](int r) {
        if (!m_showing && m_model) m_model->SelectChannel(r);
    });
    channelRow->addWidget(channelLabel);
    channelRow->addWidget(channel, 1);
    adHocColumn->addLayout(channelRow);
    left->addWidget(adHoc);

    // 802.11 authentication.
    auto* auth = new QGroupBox(this);
    AddControl(M::IDC_AUTH_GROUP, auth);
    auto* authRow = new QHBoxLayout(auth);
    for (int id : kAuthRadios) {
        QRadioButton* r = radio(id, auth);
        authRow->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, id] {
            if (m_showing || !m_model) return;
            m_model->SelectAuthentication(id);
            ShowModel();
        });
    }
    authRow->addStretch(1);
    left->addWidget(auth);
    left->addStretch(1);

    // Wireless modes; hidden rows take no room.
    auto* modes = new QGroupBox(this);
    AddControl(M::IDC_MODE_GROUP, modes);
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->addWidget(check(M::IDC_MODE_A, modes));
    auto* psRow = new QHBoxLayout;
    psRow->addWidget(check(M::IDC_MODE_PS, modes));
    // This list has no buddy; OnInitDialog names it after the PS check box instead.
    QComboBox* bands = combo(M::IDC_PS_BANDS, nullptr, modes);
    connect(bands, &QComboBox::activated, this, [this](int r) {
        if (!m_showing && m_model) m_model->SelectBand(r);
    });
    psRow->addWidget(bands, 1);
    modeColumn->addLayout(psRow);
    modeColumn->addWidget(check(M::IDC_MODE_G, modes));
    modeColumn->addWidget(check(M::IDC_MODE_B, modes));
    QFrame* upper = Separator(modes);
    AddControl(M::IDC_SEPARATOR_UPPER, upper);
    modeColumn->addWidget(upper);
    modeColumn->addWidget(check(M::IDC_MODE_VELA, modes));
    auto* qxRow = new QHBoxLayout;
    qxRow->addWidget(check(M::IDC_MODE_QX, modes));
    QLabel* tm = label(M::IDC_QX_TM, modes);
    tm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    qxRow->addWidget(tm);
    qxRow->addStretch(1);
    modeColumn->addLayout(qxRow);
    QFrame* lower = Separator(modes);
    AddControl(M::IDC_SEPARATOR_LOWER, lower);
    modeColumn->addWidget(lower);
    modeColumn->addWidget(check(M::IDC_QOS, modes));
    right->addWidget(modes);
    right->addStretch(1);

    // Opens the preferred access point dialog, right-aligned under the mode group.
    auto* preferred = new QPushButton(this);
    AddControl(M::IDC_PREFERRED_APS, preferred);
    connect(preferred, &QPushButton::clicked, this, [this] { OnPreferredAps(); });
    right->addWidget(preferred, 0, Qt::AlignRight);
}

// Replaces the utility reference and the model for a new adapter and profile. The old utility is
// released first, and when GetUtility fails the model gets a null utility. m_initialized is
// cleared so the next activation relabels and refills the page; with no adapter or profile the
// model is dropped and every handler does nothing.
void WgConfigAdvanced::SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) {
    SetInvoker(invoker);
    if (m_utility) {
        m_utility->Release();
        m_utility = nullptr;
    }
    if (Zelcore* root = WgClientRoot::Get(); root && root->GetUtility(&m_utility, 0) != WC_STATUS_SUCCESS)
        m_utility = nullptr;
    m_model = std::make_unique<WgConfigAdvancedModel>(m_utility, &WgHelper::Shared());
    m_initialized = false;
    if (!adapter || !profile) {
        m_model.reset();
        return;
    }
    // The machine setting WModeSelect is passed to the model as it is read.
    m_model->SetRecords(*adapter, profile, WgSettings::MachineDword(WgSettings::Machine::WModeSelect));
}

// Does nothing and returns false without a model. Labels are applied before Enter, and the lists
// are filled before ShowModel so SetSelection has rows to choose from.
bool WgConfigAdvanced::OnInitDialog() {
    if (!m_model) return false;
    m_initialized = true;
    ApplyLabels(kLabels);
    m_model->Enter();
    // A zero text id blanks the IDC_MODE_VELA check box.
    if (unsigned id = m_model->VelaTextId()) SetControlText(M::IDC_MODE_VELA, id);
    else SetControlText(M::IDC_MODE_VELA, QString());
    SetControlText(M::IDC_ADHOC_BG, m_model->AdHocBgTextId());
    SetControlText(M::IDC_POWER_BG_LABEL, m_model->PowerBgLabelId());
    // The band list has no label of its own: it is named after its check box.
    Control(M::IDC_PS_BANDS)->setAccessibleName(AsName(ControlText(M::IDC_MODE_PS)));
    Control(M::IDC_QX_TM)
        ->setAccessibleName(AsName(ControlText(M::IDC_MODE_QX)) + QLatin1Char(' ') + ControlText(M::IDC_QX_TM));
    FillLists();
    ShowModel();
    return true;
}

// m_showing stays set while the lists are cleared and refilled, so the handlers ignore any signal
// this raises.
void WgConfigAdvanced::FillLists() {
    m_showing = true;
    auto fill = [this](int id, const QStringList& texts) {
        auto* c = ControlAs<QComboBox>(id);
        c->clear();
        c->addItems(texts);
    };
    fill(M::IDC_NETWORK_TYPE, m_model->NetworkTypeTexts());
    fill(M::IDC_POWER_SAVE, m_model->PowerSaveTexts());
    fill(M::IDC_ROAMING, m_model->RoamingTexts());
    fill(M::IDC_POWER_A, m_model->PowerTexts(M::IDC_POWER_A));
    fill(M::IDC_POWER_BG, m_model->PowerTexts(M::IDC_POWER_BG));
    fill(M::IDC_PS_BANDS, m_model->BandTexts());
    fill(M::IDC_CHANNEL, m_model->ChannelTexts());
    m_showing = false;
}

// Does nothing before OnInitDialog has run. Checked state is set only on checkable buttons; the
// radios are not auto-exclusive, so each one's state comes straight from the model and a set may
// end with none checked.
void WgConfigAdvanced::ShowModel() {
    if (!m_model || !m_initialized) return;
    m_showing = true;
    for (int id : ControlIds()) {
        QWidget* w = Control(id);
        const M::ControlState state = m_model->Control(id);
        // A control is visible only when the model shows it and the template does not hide it.
        w->setVisible(state.shown && !IsHiddenByTemplate(id));
        w->setEnabled(m_model->IsEnabled(id));
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            button->setChecked(state.checked);
    }
    SetSelection(M::IDC_NETWORK_TYPE, m_model->NetworkTypeRow());
    SetSelection(M::IDC_POWER_SAVE, m_model->PowerSaveRow());
    SetSelection(M::IDC_ROAMING, m_model->RoamingRow());
    SetSelection(M::IDC_POWER_A, m_model->PowerRow(M::IDC_POWER_A));
    SetSelection(M::IDC_POWER_BG, m_model->PowerRow(M::IDC_POWER_BG));
    SetSelection(M::IDC_PS_BANDS, m_model->BandRow());
    SetSelection(M::IDC_CHANNEL, m_model->ChannelRow());
    m_showing = false;
}

// The first activation after SetRecords runs OnInitDialog, which itself calls Enter and ShowModel;
// later activations only re-enter the model and repaint.
void WgConfigAdvanced::OnSetActive() {
    if (!m_model) return;
    if (!m_initialized) {
        OnInitDialog();
        return;
    }
    m_model->Enter();
    ShowModel();
}

// Returns true to allow leaving. On a refusal the model's message is shown as a warning, the focus
// goes to the control it names if that id is registered, and the page stays active.
bool WgConfigAdvanced::OnKillActive() {
    if (!m_model) return true;
    const M::Refusal refusal = m_model->Leave();
    if (!refusal.Refused()) return true;
    WgHelper::ShowMessageBox(this, refusal.messageId, M::IDS_ADVANCED_CAPTION,
                             WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING);
    if (QWidget* control = Control(refusal.focusId)) control->setFocus(Qt::OtherFocusReason);
    return false;
}

// Writes the model's settings into profile; without a model profile is left untouched.
void WgConfigAdvanced::UpdateProfile(WcProfileData* profile) {
    if (m_model) m_model->UpdateProfile(profile);
}

void WgConfigAdvanced::OnModeClicked(int id, bool checked) {
    if (m_showing || !m_model) return;
    m_model->SetModeChecked(id, checked);
    ShowModel();
}

// ShowModel runs before any page switch, so this page already reflects the chosen type when the
// General page is brought forward.
void WgConfigAdvanced::OnNetworkType(int row) {
    if (m_showing || !m_model) return;
    const M::Switch result = m_model->ChooseNetworkType(row, *this);
    ShowModel();
    if (result == M::Switch::SwitchedShowGeneral && Host()) Host()->SetActivePage(WgConfigSheetHost::GENERAL);
}

// The dialog edits copies of the list and of the lock state. The list goes back to the model only
// when the dialog is accepted and its locked flag is false afterwards.
void WgConfigAdvanced::OnPreferredAps() {
    if (!m_model) return;
    WgPreferredApDlg dlg(this);
    dlg.SetInvoker(GetInvoker());
    dlg.SetHelpService(nullptr);
    dlg.m_aps = m_model->PreferredAps();
    dlg.m_locked = m_model->IsLocked();
    if (RunPreferredApDlg(dlg) == QDialog::Accepted && !dlg.m_locked) m_model->SetPreferredAps(dlg.m_aps);
}

// Runs the dialog modally and returns its result code.
int WgConfigAdvanced::RunPreferredApDlg(WgPreferredApDlg& dlg) { return dlg.exec(); }

// An information box with only an OK button.
void WgConfigAdvanced::Tell(unsigned textId, unsigned captionId) {
    WgHelper::ShowMessageBox(this, textId, captionId, WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONINFORMATION);
}

// A warning box with Yes and No buttons; returns true only for Yes.
bool WgConfigAdvanced::Ask(unsigned textId, unsigned captionId) {
    return WgHelper::ShowMessageBox(this, textId, captionId,
                                    WgMessageBoxStyle::MB_YESNO | WgMessageBoxStyle::MB_ICONWARNING) ==
           WgMessageBoxStyle::IDYES;
}
