/*
 * Builds the login dialog's widgets once, with an edit for each of the four field kinds, and fills
 * and shows only the fields the model asks for when the dialog first shows. Each keystroke asks
 * the model again whether OK may be enabled. OK, Cancel, Esc and the close box all end in Finish,
 * which clears the edits and passes the answer to the callback at most once. Withdraw marks the
 * dialog finished before closing it, so a withdrawn dialog gives no answer.
 */
#include "wmapp/profiles/WmLoginDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ResourceChain.h"

namespace {

// The four edits in one fixed order; each edit's label is registered under the id just below the
// edit's, which every loop here reaches as id - 1.
constexpr int kEditIds[] = {WmLoginDlg::IDC_USER_NAME, WmLoginDlg::IDC_PASSWORD, WmLoginDlg::IDC_PIN,
                            WmLoginDlg::IDC_KEY};

}  // namespace

WmLoginDlg::WmLoginDlg(const WcCredentialRequest& request, Done done, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_model(request), m_done(std::move(done)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* intro = new QLabel(this);
    intro->setWordWrap(true);
    AddControl(IDC_INTRO, intro);
    outer->addWidget(intro);
    auto* refused = new QLabel(this);
    refused->setWordWrap(true);
    AddControl(IDC_REFUSED, refused);
    outer->addWidget(refused);

    auto* form = new QFormLayout;
    for (int id : kEditIds) {
        auto* label = new QLabel(this);
        auto* edit = new QLineEdit(this);
        label->setBuddy(edit);
        AddControl(id - 1, label);
        AddControl(id, edit);
        form->addRow(label, edit);
        // Any change of text re-runs UpdateOk, so the OK button follows the model's rule as the
        // user types.
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    }
    outer->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    outer->addWidget(buttons);
}

WmLoginDlg::~WmLoginDlg() = default;

// The passphrase, the WEP key and any other kind share the IDC_KEY edit; for example,
// WC_CREDENTIAL_WEP_KEY maps to 1317.
int WmLoginDlg::EditId(uint32_t kind) {
    switch (kind) {
    case WC_CREDENTIAL_USER_NAME: return IDC_USER_NAME;
    case WC_CREDENTIAL_PASSWORD: return IDC_PASSWORD;
    case WC_CREDENTIAL_PIN: return IDC_PIN;
    default: return IDC_KEY;
    }
}

void WmLoginDlg::showEvent(QShowEvent* event) {
    // Only the first non-spontaneous show runs the setup, so showing the dialog again after a hide
    // keeps what was typed.
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmLoginDlg::OnInitDialog() {
    m_initialized = true;
    const ResourceChain& chain = ResourceChain::Instance();
    const QString profile = m_model.ProfileName();
    SetCaption(chain.FormatString(WmLoginModel::IDS_CAPTION, {profile}));
    SetControlText(IDC_INTRO, chain.FormatString(WmLoginModel::IDS_INTRO, {profile}));
    SetControlText(IDC_REFUSED, chain.LoadString(WmLoginModel::IDS_REFUSED));
    ShowControl(IDC_REFUSED, m_model.ShowsRefusal());
    SetControlText(IDOK, chain.LoadString(1));
    SetControlText(IDCANCEL, chain.LoadString(2));
    // Every row starts hidden, so only the model's fields appear; a request for a user name and a
    // password leaves the PIN and key rows hidden.
    for (int id : kEditIds) {
        ShowControl(id - 1, false);
        ShowControl(id, false);
    }
    QWidget* first = nullptr;
    for (const WmLoginModel::Field& field : m_model.Fields()) {
        const int id = EditId(field.kind);
        auto* edit = ControlAs<QLineEdit>(id);
        const QString label = chain.LoadString(field.labelId);
        SetControlText(id - 1, label);
        edit->setAccessibleName(AccessibleNameOf(label));
        edit->setEchoMode(field.masked ? QLineEdit::Password : QLineEdit::Normal);
        edit->setText(field.initial);
        ShowControl(id - 1, true);
        ShowControl(id, true);
        // The cursor starts in the first field still empty.
        if (!first && field.initial.isEmpty()) first = edit;
    }
    // When every field starts with text, no edit is given focus here.
    if (first) first->setFocus();
    UpdateOk();
    return true;
}

std::vector<QString> WmLoginDlg::Values() const {
    std::vector<QString> values;
    // Values are read in the model's field order, which is the order CanAccept and Accept pair
    // them with fields.
    for (const WmLoginModel::Field& field : m_model.Fields()) values.push_back(ControlText(EditId(field.kind)));
    return values;
}

void WmLoginDlg::UpdateOk() { EnableControl(IDOK, m_model.CanAccept(Values())); }

void WmLoginDlg::OnOK() {
    const std::vector<QString> values = Values();
    // OK does nothing while a field is empty, which is the same rule that disables the button.
    if (!m_model.CanAccept(values)) return;
    Finish(m_model.Accept(values), QDialog::Accepted);
}

void WmLoginDlg::OnCancel() { Finish(WmLoginModel::Cancel(), QDialog::Rejected); }

// Esc and the close box come here, so they answer the same way Cancel does.
void WmLoginDlg::reject() { OnCancel(); }

void WmLoginDlg::Withdraw() {
    // Set before closing, so a later OK or Cancel on this dialog passes no answer to the callback.
    m_finished = true;
    done(QDialog::Rejected);
}

void WmLoginDlg::Finish(const WcCredentialAnswer& answer, int result) {
    // The flag limits the callback to a single call, while done still runs every time.
    if (!m_finished) {
        m_finished = true;
        // What was typed leaves the dialog with the answer only.
        for (int id : kEditIds) ControlAs<QLineEdit>(id)->clear();
        if (m_done) m_done(answer);
    }
    done(result);
}
