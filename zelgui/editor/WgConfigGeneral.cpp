/*
 * The General page of the profile editor: it builds the profile name, client name and three
 * network name fields, moves their text to and from a WgConfigGeneralModel, and shows, hides or
 * disables the second and third network names by the model's rule. SetRecords loads the model from
 * the record. The first activation runs OnInitDialog; later activations only refresh the fields
 * and the rule. Leaving writes the fields into the record and, unless the profile is locked for
 * the user, validates them and holds the user on the page with a message and the focus on the
 * field at fault. UpdateProfile stores the model into the sheet's final profile.
 */
#include "zelgui/editor/WgConfigGeneral.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "zelgui/editor/WgProfileNameEdit.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgResources.h"

namespace {

using Page = WgConfigGeneral;
using Model = WgConfigGeneralModel;

const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, Page::IDS_TAB},
                           {Page::IDC_PROFILE_GROUP, 5061},
                           {Page::IDC_NAME_LABEL, 5062},
                           {Page::IDC_CLIENT_LABEL, 5063},
                           {Page::IDC_SSID_GROUP, 5064},
                           {Page::IDC_SSID1_LABEL, 5065},
                           {Page::IDC_SSID2_LABEL, 5066},
                           {Page::IDC_SSID3_LABEL, 5067},
                           {0, 0}};

// Help topics: the page's template in the high word, the control in the low word; an Ad Hoc
// profile has topics of its own for the network names, which mean one cell there.
constexpr unsigned Topic(int control) { return (Page::IDD << 16) | unsigned(control); }
// Differs from Topic only in the high word: for a control c it gives ((IDD + 0x100) << 16) | c,
// while Topic gives (IDD << 16) | c.
constexpr unsigned AdHocTopic(int control) { return ((Page::IDD + 0x100) << 16) | unsigned(control); }

}  // namespace

const WgHelpEntry WgConfigGeneral::m_dwHelpMap[] = {
    {IDC_NAME_LABEL, Topic(IDC_NAME)},   {IDC_NAME, Topic(IDC_NAME)},         {IDC_CLIENT_LABEL, Topic(IDC_CLIENT)},
    {IDC_CLIENT, Topic(IDC_CLIENT)},     {IDC_SSID1_LABEL, Topic(IDC_SSID1)}, {IDC_SSID1, Topic(IDC_SSID1)},
    {IDC_SSID2_LABEL, Topic(IDC_SSID2)}, {IDC_SSID2, Topic(IDC_SSID2)},       {IDC_SSID3_LABEL, Topic(IDC_SSID3)},
    {IDC_SSID3, Topic(IDC_SSID3)},       {IDC_NOTE, Topic(IDC_NOTE)},         {0, 0}};

// Only the first network name has entries here, pointing at the Ad Hoc topic; the second and third
// names have no help entries in this map.
const WgHelpEntry WgConfigGeneral::m_dwHelpMapAdHoc[] = {{IDC_NAME_LABEL, Topic(IDC_NAME)},
                                                         {IDC_NAME, Topic(IDC_NAME)},
                                                         {IDC_CLIENT_LABEL, Topic(IDC_CLIENT)},
                                                         {IDC_CLIENT, Topic(IDC_CLIENT)},
                                                         {IDC_SSID1_LABEL, AdHocTopic(IDC_SSID1)},
                                                         {IDC_SSID1, AdHocTopic(IDC_SSID1)},
                                                         {IDC_NOTE, Topic(IDC_NOTE)},
                                                         {0, 0}};

// An index outside the table gives 0 rather than reading past the array, e.g. SsidEditId(-1) or
// SsidEditId(SSID_COUNT).
int WgConfigGeneral::SsidEditId(int n) {
    static constexpr int ids[Model::SSID_COUNT] = {IDC_SSID1, IDC_SSID2, IDC_SSID3};
    return n >= 0 && n < Model::SSID_COUNT ? ids[n] : 0;
}

int WgConfigGeneral::SsidLabelId(int n) {
    static constexpr int ids[Model::SSID_COUNT] = {IDC_SSID1_LABEL, IDC_SSID2_LABEL, IDC_SSID3_LABEL};
    return n >= 0 && n < Model::SSID_COUNT ? ids[n] : 0;
}

// Each widget is registered with AddControl under its id, so labels, showing, enabling and help
// can find it by that id.
WgConfigGeneral::WgConfigGeneral(bool inAutoList, QWidget* parent)
    : WgConfigPage(IDD, IDS_TAB, parent), m_inAutoList(inAutoList) {
    auto* outer = new QVBoxLayout(this);

    auto* profile = new QGroupBox(this);
    AddControl(IDC_PROFILE_GROUP, profile);
    auto* profileGrid = new QGridLayout(profile);
    auto* nameLabel = new QLabel(profile);
    AddControl(IDC_NAME_LABEL, nameLabel);
    m_name = new WgProfileNameEdit(profile);
    m_name->setMaxLength(Model::MAX_NAME);
    AddControl(IDC_NAME, m_name);
    nameLabel->setBuddy(m_name);
    // Watched so that focusing the name can move the user on to an empty, required first network
    // name (OnNameSetFocus).
    m_name->installEventFilter(this);
    auto* clientLabel = new QLabel(profile);
    AddControl(IDC_CLIENT_LABEL, clientLabel);
    m_client = new QLineEdit(profile);
    m_client->setMaxLength(Model::MAX_CLIENT_NAME);
    AddControl(IDC_CLIENT, m_client);
    clientLabel->setBuddy(m_client);
    profileGrid->addWidget(nameLabel, 0, 0);
    profileGrid->addWidget(m_name, 0, 1);
    profileGrid->addWidget(clientLabel, 1, 0);
    profileGrid->addWidget(m_client, 1, 1);
    profileGrid->setColumnStretch(1, 1);
    outer->addWidget(profile);

    auto* names = new QGroupBox(this);
    AddControl(IDC_SSID_GROUP, names);
    auto* namesGrid = new QGridLayout(names);
    for (int i = 0; i < Model::SSID_COUNT; ++i) {
        auto* label = new QLabel(names);
        AddControl(SsidLabelId(i), label);
        m_ssid[i] = new QLineEdit(names);
        m_ssid[i]->setMaxLength(Model::MAX_SSID);
        AddControl(SsidEditId(i), m_ssid[i]);
        label->setBuddy(m_ssid[i]);
        namesGrid->addWidget(label, i, 0);
        namesGrid->addWidget(m_ssid[i], i, 1);
    }
    namesGrid->setColumnStretch(1, 1);
    outer->addWidget(names);

    // Room for 32 wide characters without scrolling, in both groups alike.
    const int editWidth = m_name->fontMetrics().horizontalAdvance(QString(Model::MAX_SSID, QLatin1Char('W')));
    m_name->setMinimumWidth(editWidth / 2);
    for (QLineEdit* edit : m_ssid) edit->setMinimumWidth(editWidth / 2);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    // Stays hidden until ShowNote sets its visibility from the model.
    m_note->hide();
    AddControl(IDC_NOTE, m_note);
    outer->addWidget(m_note);
    outer->addStretch(1);
}

WgConfigGeneral::~WgConfigGeneral() = default;

// With a null profile the model is not loaded, and the methods below that need the record return
// early.
void WgConfigGeneral::SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) {
    m_adapter = adapter;
    m_profile = profile;
    SetInvoker(invoker);
    if (m_profile) m_model.Load(*m_profile, m_inAutoList);
}

// The order matters: the fields are filled before ApplySsidRule, because a Disabled rule clears
// the edits, and that clearing would be overwritten if UpdateData(false) ran afterwards.
bool WgConfigGeneral::OnInitDialog() {
    m_initialized = true;
    ApplyLabels(kLabels);
    UpdateData(false);
    ShowNote();
    ApplySsidRule();
    return true;
}

void WgConfigGeneral::ShowNote() {
    // Without an adapter the note is chosen for supplicant 0.
    const Model::Note note = Model::NoteFor(m_adapter ? m_adapter->activeSupplicant : 0);
    m_note->setText(note.textId != 0 ? WgResources::LoadString(note.textId) : QString());
    m_note->setVisible(note.shown);
}

bool WgConfigGeneral::IsLockedForUser() const {
    // A locked profile is locked for the user unless the adapter is in admin mode; a missing
    // adapter counts as not admin.
    return m_profile && m_profile->locked && !(m_adapter && m_adapter->adminMode != 0);
}

void WgConfigGeneral::OnSetActive() {
    if (!m_initialized) {
        OnInitDialog();
    } else {
        UpdateData(false);
        ApplySsidRule();
    }
    // Done after the refresh, so the enabling done by ApplySsidRule cannot leave controls active
    // on a locked profile.
    if (IsLockedForUser()) EnableAllExcept(nullptr, false);
}

void WgConfigGeneral::ApplySsidRule() {
    if (!m_profile) return;
    const Model::SsidMode mode = m_model.ApplySsidRule(*m_profile);
    // Index 0 is skipped, so the first network name is never hidden or disabled by the rule.
    // Hidden hides and disables; Disabled shows, disables and clears; Shown shows and enables.
    for (int i = 1; i < Model::SSID_COUNT; ++i) {
        const bool shown = mode != Model::SsidMode::Hidden;
        const bool enabled = mode == Model::SsidMode::Shown;
        for (int id : {SsidLabelId(i), SsidEditId(i)}) {
            ShowControl(id, shown);
            EnableControl(id, enabled);
        }
        // Only the edit is cleared; the empty text reaches the model at the next UpdateData(true)
        // when the page is left.
        if (mode == Model::SsidMode::Disabled) m_ssid[i]->clear();
    }
}

// When saving, the edits are read into the model, and the return keeps the model's text from being
// written back.
void WgConfigGeneral::DoDataExchange(bool save) {
    if (save) {
        m_model.name = m_name->text();
        m_model.clientName = m_client->text();
        for (int i = 0; i < Model::SSID_COUNT; ++i) m_model.ssid[i] = m_ssid[i]->text();
        return;
    }
    m_name->setText(m_model.name);
    m_client->setText(m_model.clientName);
    for (int i = 0; i < Model::SSID_COUNT; ++i) m_ssid[i]->setText(m_model.ssid[i]);
}

bool WgConfigGeneral::OnKillActive() {
    if (!m_profile) return true;
    // Before the first activation the widgets were never filled, so the model keeps the values
    // loaded from the record.
    if (m_initialized) UpdateData(true);
    // Written before the lock check, so the record gets the fields even when validation is
    // skipped.
    m_model.WriteFields(*m_profile);
    // A locked profile could not be changed here, so there is nothing to put right: refusing
    // would hold the user on a page whose every control is disabled.
    if (IsLockedForUser()) return true;
    const Model::Refusal refusal =
        m_model.Validate(*m_profile, m_adapter ? m_adapter->existingProfiles : QStringList());
    if (!refusal.Refused()) return true;
    WgHelper::ShowMessageBox(this, refusal.messageId, IDS_CAPTION,
                             WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING);
    FocusField(refusal.field);
    return false;
}

void WgConfigGeneral::FocusField(Model::Field field) {
    // Refusals for any other field have no edit to focus, so the focus stays where it is.
    QLineEdit* edit = field == Model::Field::ProfileName ? m_name : field == Model::Field::Ssid1 ? m_ssid[0] : nullptr;
    if (!edit) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void WgConfigGeneral::UpdateProfile(WcProfileData* profile) {
    if (profile) m_model.Store(*profile);
}

const WgHelpEntry* WgConfigGeneral::HelpMap() const {
    // Chosen from the record each time help is asked for, so a switch to Ad Hoc on another page
    // changes the topics.
    return m_profile && Model::IsAdHoc(*m_profile) ? m_dwHelpMapAdHoc : m_dwHelpMap;
}

bool WgConfigGeneral::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name && event->type() == QEvent::FocusIn) OnNameSetFocus();
    return WgConfigPage::eventFilter(watched, event);
}

void WgConfigGeneral::OnNameSetFocus() {
    // The jump only happens when there is a record, the first network name is empty and the model
    // requires one for this record.
    if (!m_profile || !m_ssid[0]->text().isEmpty() || !Model::SsidRequired(*m_profile)) return;
    m_ssid[0]->setFocus(Qt::OtherFocusReason);
}
