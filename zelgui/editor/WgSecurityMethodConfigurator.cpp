/*
 * Turns the Security page's "Configure..." into one modal run of a method dialog. Configure reads
 * the copy's security type, builds a transfer context from the request and the environment, asks
 * the factory for the matching dialog and hands it to Run with two callbacks. The in callback
 * fills the dialog from the copy before the run; the out callback writes the dialog back into the
 * copy, and for WEP keys into the record too, only after OK. While the run lasts, m_open points at
 * the dialog's window so CloseOpenDialog can reject it from outside.
 */
#include "zelgui/editor/WgSecurityMethodConfigurator.h"

#include <QDialog>

#include <memory>

#include "zelgui/editor/WgConfigSecurityCopy.h"
#include "zelgui/editor/WgConfigSecurityEnvironment.h"
#include "zelgui/editor/WgPassphraseDlg.h"
#include "zelgui/editor/WgSecurityMethodFactory.h"
#include "zelgui/editor/WgSecurityMethodFast.h"
#include "zelgui/editor/WgSecurityMethodGtc.h"
#include "zelgui/editor/WgSecurityMethodLeap.h"
#include "zelgui/editor/WgSecurityMethodSim.h"
#include "zelgui/editor/WgSecurityMethodTls.h"
#include "zelgui/editor/WgSecurityMethodTransfer.h"
#include "zelgui/editor/WgSecurityMethodTtls.h"
#include "zelgui/editor/WgVirtualAdapter.h"
#include "zelgui/editor/WgWepKeysDlg.h"

WgSecurityMethodConfigurator::WgSecurityMethodConfigurator(WgSecurityMethodFactory* factory,
                                                           const WgConfigSecurityEnvironment* environment)
    : m_factory(factory), m_environment(environment) {}

void WgSecurityMethodConfigurator::CloseOpenDialog() {
    // m_open is a QPointer and is null once the window is destroyed, so with no window there is
    // nothing to reject.
    if (m_open) m_open->reject();
}

template <class Dialog>
bool WgSecurityMethodConfigurator::Run(std::unique_ptr<Dialog> dialog, QDialog* window, WgInvoker invoker,
                                       const std::function<void()>& in, const std::function<void(Dialog&)>& out) {
    // A maker that answers none yields no window; then nothing is filled or run and Configure
    // reports false.
    if (!dialog || !window) return false;
    dialog->SetInvoker(invoker);
    // Filling comes before m_open is set and before the run, so the dialog opens already holding
    // the copy's values.
    in();
    m_open = window;
    const int result = m_factory->RunModal(window);
    // The QPointer turns null if the window was destroyed while RunModal blocked, which tells
    // whether the dialog still exists.
    const bool alive = !m_open.isNull();
    m_open = nullptr;
    // The page closing during the run takes its child dialog along.
    if (!alive) {
        (void)dialog.release();
        return true;
    }
    // Any result other than Accepted, such as a reject from CloseOpenDialog, leaves the copy as
    // the in callback left it.
    if (result == QDialog::Accepted) out(*dialog);
    // True means a dialog was run, whether or not it was accepted.
    return true;
}

bool WgSecurityMethodConfigurator::Configure(const Request& request, WgConfigSecurityCopy& copy,
                                             WcProfileData& record) {
    using T = WgSecurityMethodTransfer;
    const int32_t type = copy.fields.securityType;
    WgSecurityMethodTransfer::Context context;
    context.locked = request.locked;
    switch (type) {
    case WC_SECURITY_LEAP:
    case WC_SECURITY_PEAP_GTC:
    case WC_SECURITY_PEAP_MSCHAPV2:
    case WC_SECURITY_EAP_TTLS:
    case WC_SECURITY_EAP_FAST:
        // Single sign-on is offered for these login-based types when the SSO host invoked the
        // editor or the environment supports it; every other type keeps the context default.
        context.singleSignOn =
            request.invoker == WG_INVOKER_SSO_HOST || (m_environment && m_environment->SingleSignOnSupported());
        break;
    default: break;
    }
    // The logon name and MAC address are gathered for every type, though only some transfers read
    // them.
    if (m_environment) context.logonName = m_environment->LogonName();
    if (request.adapter)
        context.macAddress = QString::fromStdString(request.adapter->capabilities.macAddress.ToString());
    QWidget* parent = request.parent;

    switch (type) {
    case WC_SECURITY_LEAP: {
        auto dlg = m_factory->CreateLeap(parent);
        // The raw pointer is taken before the move so the callbacks can reach the dialog; it is
        // null when the maker made none, and Run then returns before calling them.
        WgSecurityMethodLeap* d = dlg.get();
        return Run<WgSecurityMethodLeap>(
            std::move(dlg), d ? d->Window() : nullptr, request.invoker, [&] { T::LeapIn(copy, context, *d); },
            [&](WgSecurityMethodLeap& x) { T::LeapOut(x, copy); });
    }
    case WC_SECURITY_PEAP_GTC: {
        auto dlg = m_factory->CreateGtc(parent);
        WgSecurityMethodGtc* d = dlg.get();
        return Run<WgSecurityMethodGtc>(
            std::move(dlg), d ? d->Window() : nullptr, request.invoker, [&] { T::GtcIn(copy, context, *d); },
            [&](WgSecurityMethodGtc& x) { T::GtcOut(x, copy); });
    }
    case WC_SECURITY_PEAP_MSCHAPV2:
    // PEAP-MSCHAPv2 and EAP-TTLS share one dialog, which the transfer tells apart by the security
    // type it passes in.
    case WC_SECURITY_EAP_TTLS: {
        auto dlg = m_factory->CreateTtls(parent);
        WgSecurityMethodTtls* d = dlg.get();
        return Run<WgSecurityMethodTtls>(
            std::move(dlg), d ? d->Window() : nullptr, request.invoker, [&] { T::TtlsIn(copy, context, *d); },
            [&](WgSecurityMethodTtls& x) { T::TtlsOut(x, copy); });
    }
    case WC_SECURITY_EAP_TLS: {
        auto dlg = m_factory->CreateTls(parent);
        WgSecurityMethodTls* d = dlg.get();
        return Run<WgSecurityMethodTls>(
            std::move(dlg), d ? d->Window() : nullptr, request.invoker, [&] { T::TlsIn(copy, context, *d); },
            [&](WgSecurityMethodTls& x) { T::TlsOut(x, copy); });
    }
    case WC_SECURITY_EAP_SIM: {
        auto dlg = m_factory->CreateSim(parent);
        WgSecurityMethodSim* d = dlg.get();
        return Run<WgSecurityMethodSim>(
            std::move(dlg), d ? d->Window() : nullptr, request.invoker, [&] { T::SimIn(copy, context, *d); },
            [&](WgSecurityMethodSim& x) { T::SimOut(x, copy); });
    }
    case WC_SECURITY_EAP_FAST: {
        auto dlg = m_factory->CreateFast(parent);
        WgSecurityMethodFast* d = dlg.get();
        return Run<WgSecurityMethodFast>(
            std::move(dlg), d ? d->Window() : nullptr, request.invoker,
            [&] {
                // The adapter and invoker reach the dialog before FastIn fills its values.
                d->SetAdapter(request.adapter, request.invoker);
                T::FastIn(copy, context, *d);
            },
            [&](WgSecurityMethodFast& x) { T::FastOut(x, copy); });
    }
    case WC_SECURITY_PSK:
        // A PSK with WPA mode set takes a passphrase; without it, the PSK is a set of WEP keys.
        if (copy.fields.wpaMode) {
            auto dlg = m_factory->CreatePassphrase(parent);
            WgPassphraseDlg* d = dlg.get();
            return Run<WgPassphraseDlg>(
                std::move(dlg), d, request.invoker, [&] { T::PassphraseIn(copy, context, *d); },
                [&](WgPassphraseDlg& x) { T::PassphraseOut(x, copy); });
        } else {
            auto dlg = m_factory->CreateWepKeys(parent);
            WgWepKeysDlg* d = dlg.get();
            return Run<WgWepKeysDlg>(
                std::move(dlg), d, request.invoker, [&] { T::WepKeysIn(copy, context, *d); },
                [&](WgWepKeysDlg& x) { T::WepKeysOut(x, copy, record); });
        }
    default:
        // Disabled, EAP-MD5 and Host Based EAP have nothing to configure here.
        return false;
    }
}
