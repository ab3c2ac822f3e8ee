/*
 * Lays out four label and edit rows in one group, the edits reached through kEditIds and the
 * labels by consecutive IDs from IDC_LABEL1. OnInitDialog switches each edit to clear text,
 * hexadecimal upper-case input and a 12-character limit before loading m_aps, then leaves only
 * Cancel enabled when locked. OnOK checks every entry's length first, then its digits, and puts
 * focus on the first entry that fails. Saving stores the addresses upper-cased.
 */
#include "zelgui/editor/WgPreferredApDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

namespace {

// The edit IDs are not consecutive, so they come from this table rather than arithmetic as LabelId
// does.
constexpr int kEditIds[WgPreferredApDlg::AP_COUNT] = {WgPreferredApDlg::IDC_AP1, WgPreferredApDlg::IDC_AP2,
                                                      WgPreferredApDlg::IDC_AP3, WgPreferredApDlg::IDC_AP4};

const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, WgPreferredApDlg::IDS_CAPTION},
                           {WgPreferredApDlg::IDC_GROUP, 5171},
                           {WgPreferredApDlg::IDC_LABEL1, 5172},
                           {WgPreferredApDlg::IDC_LABEL1 + 1, 5173},
                           {WgPreferredApDlg::IDC_LABEL1 + 2, 5174},
                           {WgPreferredApDlg::IDC_LABEL1 + 3, 5175},
                           {WgPreferredApDlg::IDOK, 1},
                           {WgPreferredApDlg::IDCANCEL, 2},
                           {0, 0}};

const int kKeepWhenLocked[] = {WgPreferredApDlg::IDCANCEL, 0};

}  // namespace

// An index outside 0 to 3 gives 0, for example EditId(4).
int WgPreferredApDlg::EditId(int index) { return index >= 0 && index < AP_COUNT ? kEditIds[index] : 0; }

// An empty entry counts as no access point; {"", "00112233445", …} gives 1, since 11 characters
// are too few. Length is counted in UTF-16 units.
int WgPreferredApDlg::FirstWrongLength(const std::array<QString, AP_COUNT>& aps) {
    for (int i = 0; i < AP_COUNT; ++i)
        if (!aps[i].isEmpty() && aps[i].size() != ADDRESS_LENGTH) return i;
    return -1;
}

WgPreferredApDlg::WgPreferredApDlg(QWidget* parent) : WgDialog(IDD, parent) {
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    AddControl(IDC_GROUP, group);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < AP_COUNT; ++i) {
        auto* label = new QLabel(group);
        AddControl(LabelId(i), label);
        auto* edit = new WgMaskEdit(group);
        edit->SetCaptionId(IDS_ADVANCED_CAPTION);
        // Room for the whole address without scrolling.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(ADDRESS_LENGTH + 2, QLatin1Char('D'))));
        AddControl(EditId(i), edit);
        label->setBuddy(edit);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        m_edits[i] = edit;
    }
    outer->addWidget(group);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &WgPreferredApDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WgPreferredApDlg::reject);
    outer->addWidget(buttons);
    outer->setSizeConstraint(QLayout::SetMinimumSize);
}

WgPreferredApDlg::~WgPreferredApDlg() = default;

// The edits are reset to clear hexadecimal input before UpdateData, so the loaded addresses appear
// in that form on every opening.
bool WgPreferredApDlg::OnInitDialog() {
    m_initialized = true;
    // Enabled again first, since an earlier opening may have been locked.
    EnableAllExcept(nullptr, true);
    ApplyLabels(kLabels);
    for (WgMaskEdit* edit : m_edits) {
        // Addresses are no secrets: shown in clear, hexadecimal digits only, in upper case.
        edit->SetPasswordChar(QChar());
        edit->EnableHexFormat(true, true);
        edit->SetLimitText(ADDRESS_LENGTH);
    }
    UpdateData(false);
    if (m_locked) EnableAllExcept(kKeepWhenLocked, false);
    return true;
}

void WgPreferredApDlg::DoDataExchange(bool save) {
    for (int i = 0; i < AP_COUNT; ++i) {
        if (save) {
            QString text;
            m_edits[i]->Exchange(true, text);
            // Typed "00a0c9112233" is stored as "00A0C9112233".
            m_aps[i] = text.toUpper();
        } else {
            m_edits[i]->Exchange(false, m_aps[i]);
        }
    }
}

// A locked dialog ignores OK, leaving m_aps unchanged.
void WgPreferredApDlg::OnOK() {
    if (m_locked) return;
    std::array<QString, AP_COUNT> aps;
    for (int i = 0; i < AP_COUNT; ++i) aps[i] = m_edits[i]->GetRealText();
    auto refuse = [this](int index) {
        m_edits[index]->setFocus(Qt::OtherFocusReason);
        m_edits[index]->selectAll();
    };
    // Lengths are checked over all four entries before any digits, so a short entry is named even
    // when an earlier one holds a non-hex character.
    const int wrong = FirstWrongLength(aps);
    if (wrong >= 0) {
        WgHelper::ShowMessageBox(this, IDS_WRONG_LENGTH, IDS_ADVANCED_CAPTION,
                                 WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING);
        refuse(wrong);
        return;
    }
    // Typing and pasting admit only digits, but a stored address may carry anything.
    for (int i = 0; i < AP_COUNT; ++i) {
        if (!aps[i].isEmpty() && !m_edits[i]->IsHexString(true, aps[i])) {
            refuse(i);
            return;
        }
    }
    WgDialog::OnOK();
}

void WgPreferredApDlg::showEvent(QShowEvent* event) {
    // Only the first non-spontaneous show of an opening reloads the members.
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    WgDialog::showEvent(event);
}

void WgPreferredApDlg::done(int result) {
    // Cleared on OK and Cancel alike, so the next opening reloads m_aps.
    m_initialized = false;
    WgDialog::done(result);
}
