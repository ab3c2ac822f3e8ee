#pragma once
// The program's login prompt for the client library's secret agent: each request the library
// makes on its own thread becomes a login dialog on the user-interface thread, shown without
// blocking anything; the dialog's answer goes back to the library. A request the library
// withdraws closes its dialog. Made and destroyed on the user-interface thread; the library must
// have let go of it (WcRegisterCredentialPrompt(nullptr)) before it is destroyed.
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

#include "zelcore/WcCredentialPrompt.h"

class WmLoginDlg;

class WmLoginPrompt final : public WcCredentialPrompt {
public:
    WmLoginPrompt();
    ~WmLoginPrompt() override;
    WmLoginPrompt(const WmLoginPrompt&) = delete;
    WmLoginPrompt& operator=(const WmLoginPrompt&) = delete;

    // Any thread.
    void Ask(const WcCredentialRequest& request, WcCredentialReply reply) override;
    void Withdraw(uint64_t requestId) override;

    // The open dialog of a request, or null. User-interface thread.
    WmLoginDlg* Dialog(uint64_t requestId) const;

private:
    void Show(const WcCredentialRequest& request, WcCredentialReply reply);
    void Close(uint64_t requestId);

    std::unique_ptr<QObject> m_ui;  // receives the work for the user-interface thread
    std::map<uint64_t, QPointer<WmLoginDlg>> m_dialogs;
};
