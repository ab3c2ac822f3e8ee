#pragma once
// The base of every dialog of the profile editor: controls by id and label tables, the invoker,
// texts from the string table by number, context help through the host's help service, and the
// data exchange on OK with the shared field validators.
//
// A dialog moves its fields in DoDataExchange, calling the validators for what it saves. OK runs
// the exchange in the save direction; the first validator that refuses shows its message, puts the
// focus on its control and abandons the save, so the dialog stays open. Validators do nothing
// while the dialog loads its fields, and nothing more once the save has been abandoned.
#include <QDialog>
#include <QString>

#include "zelgui/editor/WgDialogBase.h"
#include "zelgui/editor/WgHelpService.h"
#include "zelgui/editor/WgInvoker.h"
#include "zelgui/monitor/WgStatus.h"

class WgDialog : public QDialog, public WgDialogBase {
    Q_OBJECT
public:
    // Caption of the validators' messages unless one is given.
    static constexpr unsigned IDS_SECURITY_CAPTION = 4021;
    static constexpr unsigned IDS_PASSWORDS_DIFFER = 4050;
    static constexpr unsigned IDS_PASSWORD_EMPTY = 4051;
    static constexpr unsigned IDS_USER_NAME_EMPTY = 4054;
    static constexpr unsigned IDS_BAD_LOGIN_NAME = 4159;
    static constexpr unsigned IDS_BAD_DOMAIN = 4160;
    static constexpr unsigned IDS_BAD_USER_NAME = 5273;
    // Fallbacks for key lengths the caller's format cannot say, and the empty-field message.
    static constexpr unsigned IDS_KEY_N_TOO_SHORT = 5700;
    static constexpr unsigned IDS_KEY_TOO_SHORT = 5701;
    static constexpr unsigned IDS_KEY_N_TOO_LONG = 5702;
    static constexpr unsigned IDS_KEY_TOO_LONG = 5703;
    static constexpr unsigned IDS_FIELD_EMPTY = 5704;
    // The fields whose emptiness has a message of its own.
    static constexpr int IDC_USER_NAME = 5044;
    static constexpr int IDC_PASSWORD = 5060;

    WgDialog();
    explicit WgDialog(unsigned templateId);
    WgDialog(unsigned templateId, QWidget* parent);
    ~WgDialog() override;

    unsigned TemplateId() const { return m_templateId; }

    void SetInvoker(WgInvoker invoker) { m_invoker = invoker; }
    WgInvoker GetInvoker() const { return m_invoker; }

    // Texts by string number. WG_ITEM_NOT_FOUND for a missing control (or a null label),
    // WG_RESOURCE_NOT_FOUND for a missing string; the text is then left as it is.
    using WgDialogBase::SetControlText;
    WgStatus SetControlText(int controlId, unsigned stringId);
    WgStatus SetLabelText(QWidget* label, unsigned stringId);
    WgStatus SetDialogCaption(unsigned stringId);

    // Context help on a control: its topic from the dialog's help table, shown by the service.
    // False when there is no service or the control has no topic.
    void SetHelpService(WgHelpService* service) { m_help = service; }
    bool OnHelpInfo(int controlId);
    // The topic of a control in a table ending in control id 0; 0 when it has none.
    static unsigned FindHelpId(const WgHelpEntry* table, int controlId);

    // Runs the data exchange; false when a validator abandoned the save.
    bool UpdateData(bool save);
    bool IsSaving() const { return m_exchanging && m_saving; }
    // OK saves and closes only when every field was accepted; Cancel closes and saves nothing.
    virtual void OnOK();
    virtual void OnCancel();
    void accept() override;
    void reject() override;

    // Validators: true when the field is accepted (or the dialog is not saving).
    bool DDV_ValidateKeyLength(int controlId, const QString& text, int keyNumber, unsigned captionId,
                               unsigned formatId);
    bool DDV_ComparePassword(int controlId, const QString& password, const QString& confirmation);
    bool DDV_TextCantBeEmpty(int controlId, const QString& text);
    bool DDV_ValidWinUserName(int controlId, const QString& text);
    bool DDV_ValidUserName(int controlId, const QString& text);
    bool DDV_IsValidDomain(int controlId, const QString& text);
    bool DDV_IsValidLogin(int controlId, const QString& text);

protected:
    // Moves the dialog's fields between the controls and the dialog's values.
    virtual void DoDataExchange(bool save);
    // The dialog's help table; each dialog class answers with its own m_dwHelpMap.
    virtual const WgHelpEntry* HelpMap() const { return m_dwHelpMap; }
    static const WgHelpEntry m_dwHelpMap[];

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Whether a validator has anything to check: saving, and the save not yet abandoned.
    bool Checking() const { return IsSaving() && !m_failed; }
    // Shows the message, moves the focus to the control and abandons the save. Always false.
    bool Fail(int controlId, const QString& text, unsigned captionId);
    // The id of the filed control that is w or holds w; 0 for none.
    int ControlIdOf(QWidget* w) const;
    int CharacterLimit(int controlId) const;

    unsigned m_templateId = 0;
    WgInvoker m_invoker = WG_INVOKER_PROGRAM;
    WgHelpService* m_help = nullptr;
    bool m_exchanging = false;
    bool m_saving = false;
    bool m_failed = false;
};
