/*
 * Moves each request and withdrawal from the library onto m_ui's thread by queued calls, and keeps
 * the open dialogs by request id. A dialog removes its own entry when it finishes and deletes
 * itself when it closes. The QPointer entries turn null if a dialog is destroyed elsewhere.
 */
#include "wmapp/profiles/WmLoginPrompt.h"

#include <QMetaObject>

#include "wmapp/profiles/WmLoginDlg.h"

// The QObject belongs to the thread it is made on, so the queued work runs on that thread.
WmLoginPrompt::WmLoginPrompt() : m_ui(std::make_unique<QObject>()) {}

WmLoginPrompt::~WmLoginPrompt() {
    // Dialogs still open go without an answer: the library ends those requests itself.
    const auto dialogs = std::move(m_dialogs);
    m_dialogs.clear();
    for (const auto& [id, dialog] : dialogs)
        if (dialog) delete dialog.data();
}

void WmLoginPrompt::Ask(const WcCredentialRequest& request, WcCredentialReply reply) {
    // Queued even on the user-interface thread: the library's call returns before any dialog.
    QMetaObject::invokeMethod(
        m_ui.get(), [this, request, reply = std::move(reply)]() mutable { Show(request, std::move(reply)); },
        Qt::QueuedConnection);
}

void WmLoginPrompt::Withdraw(uint64_t requestId) {
    QMetaObject::invokeMethod(
        m_ui.get(), [this, requestId] { Close(requestId); }, Qt::QueuedConnection);
}

WmLoginDlg* WmLoginPrompt::Dialog(uint64_t requestId) const {
    auto it = m_dialogs.find(requestId);
    return it == m_dialogs.end() ? nullptr : it->second.data();
}

void WmLoginPrompt::Show(const WcCredentialRequest& request, WcCredentialReply reply) {
    const uint64_t id = request.id;
    auto* dialog = new WmLoginDlg(request, [reply = std::move(reply)](const WcCredentialAnswer& answer) {
        if (reply) reply(answer);
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The entry goes when the dialog finishes, whether by an answer or a withdrawal, before it is
    // deleted on close.
    QObject::connect(dialog, &QDialog::finished, m_ui.get(), [this, id] { m_dialogs.erase(id); });
    m_dialogs[id] = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void WmLoginPrompt::Close(uint64_t requestId) {
    // An unknown or already closed request id does nothing.
    if (WmLoginDlg* dialog = Dialog(requestId)) dialog->Withdraw();
}
