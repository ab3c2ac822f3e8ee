/*
 * Builds a prompt, a masked passphrase edit and OK/Cancel, registering each under its ID so that
 * ApplyLabels and EnableAllExcept can reach it. On the first non-spontaneous show OnInitDialog
 * enables everything, sets the texts, loads m_passphrase through DoDataExchange and, when
 * m_locked, disables all but Cancel. OnOK checks the edit's real text with
 * WgPassphraseModel::Check before handing over to WgDialog::OnOK. done clears m_initialized so
 * that each opening starts from the members again.
 */
#include "zelgui/editor/WgPassphraseDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/editor/WgPassphraseModel.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"

namespace {

// Control ID paired with string ID for ApplyLabels; the list ends in a zero pair.
const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, WgPassphraseDlg::IDS_CAPTION},
                           {WgPassphraseDlg::IDC_PROMPT, 5184},
                           {WgPassphraseDlg::IDOK, 1},
                           {WgPassphraseDlg::IDCANCEL, 2},
                           {0, 0}};

// The controls left enabled when the dialog is locked, ended by zero.
const int kKeepWhenLocked[] = {WgPassphraseDlg::IDCANCEL, 0};

}  // namespace

WgPassphraseDlg::WgPassphraseDlg(QWidget* parent) : WgDialog(IDD, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(this);
    AddControl(IDC_PROMPT, prompt);
    layout->addWidget(prompt);

    m_edit = new WgMaskEdit(this);
    m_edit->SetCaptionId(IDS_SECURITY_CAPTION);
    // 64 is also WgPassphraseModel::HEX_LENGTH, the longest text Check accepts, so a full
    // hexadecimal key still fits.
    m_edit->SetLimitText(MAX_LENGTH);
    // Wide enough for a typical phrase; a 64-digit key scrolls.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('D'))));
    AddControl(IDC_PASSPHRASE, m_edit);
    prompt->setBuddy(m_edit);
    layout->addWidget(m_edit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &WgPassphraseDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WgPassphraseDlg::reject);
    layout->addSpacing(6);
    layout->addWidget(buttons);
}

WgPassphraseDlg::~WgPassphraseDlg() = default;

// Everything is enabled again first, since an earlier opening may have been locked and m_locked
// may have changed since.
bool WgPassphraseDlg::OnInitDialog() {
    m_initialized = true;
    EnableAllExcept(nullptr, true);
    ApplyLabels(kLabels);
    UpdateData(false);
    if (m_locked) EnableAllExcept(kKeepWhenLocked, false);
    return true;
}

void WgPassphraseDlg::DoDataExchange(bool save) {
    // A stored passphrase shows as the placeholder, however the field was left last time.
    if (!save) m_edit->SetPasswordChar(QChar(u'*'));
    // Saving copies the real text into m_passphrase, not the mask the window shows.
    m_edit->Exchange(save, m_passphrase);
}

void WgPassphraseDlg::OnOK() {
    // A locked dialog ignores OK however it is triggered, so m_passphrase stays as the caller gave
    // it.
    if (m_locked) return;
    // Check returns 0 to accept, else the message ID: "short" (5 characters) gives IDS_LENGTH, 64
    // characters holding a 'g' give IDS_HEX_64.
    if (const unsigned refusal = WgPassphraseModel::Check(m_edit->GetRealText())) {
        WgHelper::ShowMessageBox(this, refusal, IDS_SECURITY_CAPTION,
                                 WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING);
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
        return;
    }
    WgDialog::OnOK();
}

void WgPassphraseDlg::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, for example after minimizing, and must not
    // reload the members; m_initialized skips a test's earlier call.
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    WgDialog::showEvent(event);
}

void WgPassphraseDlg::done(int result) {
    // The next opening shows the member again.
    m_initialized = false;
    WgDialog::done(result);
}
