/*
 * Implements the editor's common dialog: texts set by string number through ResourceChain, context
 * help from the dialog's help table on F1 or a What's This click, and the save exchange behind OK.
 * UpdateData sets the exchanging, saving and failed flags around DoDataExchange, and the DDV_
 * validators read them. The first validator to refuse calls Fail, which marks the exchange failed,
 * shows a warning and focuses its control. Later validators in the same exchange then return false
 * without checking, so only one message shows and OnOK keeps the dialog open.
 */
#include "zelgui/editor/WgDialog.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ResourceChain.h"
#include "zelgui/editor/WgPasswordEdit.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgResources.h"

namespace {

// Lengths as a reader counts them: a character outside the basic plane is one.
int Characters(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

}  // namespace

// Holds only the 0 terminator, so a dialog without its own table finds no topic for any control.
const WgHelpEntry WgDialog::m_dwHelpMap[] = {{0, 0}};

WgDialog::WgDialog() : WgDialog(0, nullptr) {}

WgDialog::WgDialog(unsigned templateId) : WgDialog(templateId, nullptr) {}

WgDialog::WgDialog(unsigned templateId, QWidget* parent)
    : QDialog(parent), WgDialogBase(this), m_templateId(templateId) {}

WgDialog::~WgDialog() = default;

// A missing control is reported before the string is looked up, so WG_RESOURCE_NOT_FOUND implies
// the control exists.
WgStatus WgDialog::SetControlText(int controlId, unsigned stringId) {
    if (!Control(controlId)) return WG_ITEM_NOT_FOUND;
    QString text;
    if (!ResourceChain::Instance().FindString(stringId, text)) return WG_RESOURCE_NOT_FOUND;
    return SetControlText(controlId, text) ? WG_SUCCESS : WG_ITEM_NOT_FOUND;
}

WgStatus WgDialog::SetLabelText(QWidget* label, unsigned stringId) {
    if (!label) return WG_ITEM_NOT_FOUND;
    QString text;
    if (!ResourceChain::Instance().FindString(stringId, text)) return WG_RESOURCE_NOT_FOUND;
    if (!SetTextOf(label, text)) return WG_ITEM_NOT_FOUND;
    return WG_SUCCESS;
}

WgStatus WgDialog::SetDialogCaption(unsigned stringId) {
    QString text;
    if (!ResourceChain::Instance().FindString(stringId, text)) return WG_RESOURCE_NOT_FOUND;
    SetCaption(text);
    return WG_SUCCESS;
}

unsigned WgDialog::FindHelpId(const WgHelpEntry* table, int controlId) {
    // Control id 0 is the table's terminator, so it can never have a topic.
    if (controlId == 0) return 0;
    for (const WgHelpEntry* entry = table; entry && entry->controlId != 0; ++entry)
        if (entry->controlId == controlId) return entry->helpId;
    return 0;
}

bool WgDialog::OnHelpInfo(int controlId) {
    const unsigned helpId = FindHelpId(HelpMap(), controlId);
    if (!m_help || helpId == 0) return false;
    return m_help->ShowHelp(this, helpId);
}

int WgDialog::ControlIdOf(QWidget* w) const {
    for (; w && w != this; w = w->parentWidget()) {
        const QVariant id = w->property(CONTROL_ID_PROPERTY);
        // A widget counts only if its id property names a control the dialog has registered as
        // that same widget; otherwise the walk goes up to the parent, stopping at the dialog.
        if (id.isValid() && Control(id.toInt()) == w) return id.toInt();
    }
    return 0;
}

bool WgDialog::event(QEvent* e) {
    // A click in "What's This?" mode lands here when the control itself has no text of its own.
    if (e->type() == QEvent::WhatsThis) {
        auto* help = static_cast<QHelpEvent*>(e);
        // When no help is shown, the event goes on to QDialog.
        if (OnHelpInfo(ControlIdOf(childAt(help->pos())))) return true;
    }
    return QDialog::event(e);
}

void WgDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        // F1 is consumed even when no topic is found, so it does not go on to QDialog.
        OnHelpInfo(ControlIdOf(focusWidget()));
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void WgDialog::DoDataExchange(bool) {}

bool WgDialog::UpdateData(bool save) {
    if (m_exchanging) return false;  // a validator's message box must not start a second exchange
    m_exchanging = true;
    m_saving = save;
    m_failed = false;
    // m_failed is reset first so the result reflects this exchange only.
    DoDataExchange(save);
    m_exchanging = false;
    return !m_failed;
}

void WgDialog::OnOK() {
    if (UpdateData(true)) QDialog::accept();
}

void WgDialog::OnCancel() { QDialog::reject(); }

void WgDialog::accept() { OnOK(); }

void WgDialog::reject() { OnCancel(); }

bool WgDialog::Fail(int controlId, const QString& text, unsigned captionId) {
    m_failed = true;
    WgHelper::ShowMessageBox(this, text, captionId, WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING);
    // The message shows first; focus and the selection of an edit's text follow, so the user lands
    // on the field to correct.
    if (QWidget* control = Control(controlId)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    }
    return false;
}

int WgDialog::CharacterLimit(int controlId) const {
    QWidget* control = Control(controlId);
    // The password edit is tested first; for any other widget without a limit the answer is -1.
    if (auto* secret = qobject_cast<WgPasswordEdit*>(control)) return secret->GetLimitText();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->maxLength();
    return -1;
}

bool WgDialog::DDV_ValidateKeyLength(int controlId, const QString& text, int keyNumber, unsigned captionId,
                                     unsigned formatId) {
    // While loading this returns true; once the save is abandoned it returns false without a
    // second message.
    if (!Checking()) return !IsSaving();
    const int limit = CharacterLimit(controlId);
    const int length = Characters(text);
    // An empty key, a length equal to the limit, or a control with no limit passes.
    if (limit < 0 || length == 0 || length == limit) return true;
    QString message;
    if (length < limit) {
        // Example: limit 26 and 10 characters give missing 16, formatted as key number, 26, 16, or
        // as 26, 16 when keyNumber is 0.
        const int missing = limit - length;
        message = keyNumber != 0 ? WgResources::FormatString(formatId, {keyNumber, limit, missing})
                                 : WgResources::FormatString(formatId, {limit, missing});
        // A format that cannot take these numbers must not leave the user with an empty box.
        if (message.isEmpty())
            message = keyNumber != 0 ? WgResources::FormatString(IDS_KEY_N_TOO_SHORT, {keyNumber, limit, missing})
                                     : WgResources::FormatString(IDS_KEY_TOO_SHORT, {limit, missing});
    } else {
        // Text put in from outside can exceed the limit; "enter -3 more characters" would make no sense.
        const int extra = length - limit;
        // Example: limit 10 and 13 characters give extra 3.
        message = keyNumber != 0 ? WgResources::FormatString(IDS_KEY_N_TOO_LONG, {keyNumber, limit, extra})
                                 : WgResources::FormatString(IDS_KEY_TOO_LONG, {limit, extra});
    }
    return Fail(controlId, message, captionId);
}

bool WgDialog::DDV_ComparePassword(int controlId, const QString& password, const QString& confirmation) {
    if (!Checking()) return !IsSaving();
    // Both sides are trimmed alike, so the same entry typed twice always matches.
    if (password.trimmed() == confirmation.trimmed()) return true;
    return Fail(controlId, WgResources::LoadString(IDS_PASSWORDS_DIFFER), IDS_SECURITY_CAPTION);
}

bool WgDialog::DDV_TextCantBeEmpty(int controlId, const QString& text) {
    if (!Checking()) return !IsSaving();
    if (!text.trimmed().isEmpty()) return true;
    // Only the user name and password fields have their own messages; every other control gets the
    // general empty-field text.
    const unsigned messageId = controlId == IDC_USER_NAME  ? IDS_USER_NAME_EMPTY
                               : controlId == IDC_PASSWORD ? IDS_PASSWORD_EMPTY
                                                           : IDS_FIELD_EMPTY;
    return Fail(controlId, WgResources::LoadString(messageId), IDS_SECURITY_CAPTION);
}

bool WgDialog::DDV_ValidWinUserName(int controlId, const QString& text) {
    if (!Checking()) return !IsSaving();
    bool valid = false;
    // Only the out value decides; it starts false, so a call that never sets it refuses the name.
    WgHelper::IsValidWindowsUserName(text, &valid);
    return valid || Fail(controlId, WgResources::LoadString(IDS_BAD_LOGIN_NAME), IDS_SECURITY_CAPTION);
}

bool WgDialog::DDV_ValidUserName(int controlId, const QString& text) {
    if (!Checking()) return !IsSaving();
    bool valid = false;
    WgHelper::IsValidUserName(text, &valid);
    return valid || Fail(controlId, WgResources::LoadString(IDS_BAD_USER_NAME), IDS_SECURITY_CAPTION);
}

bool WgDialog::DDV_IsValidDomain(int controlId, const QString& text) {
    if (!Checking()) return !IsSaving();
    bool valid = false;
    WgHelper::IsValidWindowsDomainName(text, &valid);
    return valid || Fail(controlId, WgResources::LoadString(IDS_BAD_DOMAIN), IDS_SECURITY_CAPTION);
}

bool WgDialog::DDV_IsValidLogin(int controlId, const QString& text) {
    if (!Checking()) return !IsSaving();
    // Unlike the other name checks, only emptiness is tested here, and untrimmed, so a name of
    // spaces passes.
    return !text.isEmpty() || Fail(controlId, WgResources::LoadString(IDS_BAD_LOGIN_NAME), IDS_SECURITY_CAPTION);
}
