#pragma once
// "Configure..." of the Security page: opens the settings dialog of the working copy's security
// type with the page as parent, hands it the method's fields, runs it modally and, after OK, takes
// the fields back. While it runs it is the page's open dialog, which the page closes when it closes.
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "zelgui/editor/WgInvoker.h"

class QDialog;
class QWidget;
class WgConfigSecurityEnvironment;
class WgSecurityMethodFactory;
struct WcProfileData;
struct WgConfigSecurityCopy;
struct WgVirtualAdapter;

class WgSecurityMethodConfigurator {
public:
    struct Request {
        QWidget* parent = nullptr;
        const WgVirtualAdapter* adapter = nullptr;
        WgInvoker invoker = WG_INVOKER_PROGRAM;
        // The profile is locked and the editor is not in administrator mode.
        bool locked = false;
    };

    WgSecurityMethodConfigurator(WgSecurityMethodFactory* factory, const WgConfigSecurityEnvironment* environment);

    // Opens the dialog of the copy's type. False when none opens (no dialog for the type, or none
    // made); the copy may still have taken the login name proposed for an empty user name.
    bool Configure(const Request& request, WgConfigSecurityCopy& copy, WcProfileData& record);

    QDialog* OpenDialog() const { return m_open; }
    // Closes the open dialog as cancelled.
    void CloseOpenDialog();

private:
    // Runs a made dialog: in, the modal run, out after OK. Owner is the made object.
    template <class Dialog>
    bool Run(std::unique_ptr<Dialog> dialog, QDialog* window, WgInvoker invoker, const std::function<void()>& in,
             const std::function<void(Dialog&)>& out);

    WgSecurityMethodFactory* m_factory;
    const WgConfigSecurityEnvironment* m_environment;
    QPointer<QDialog> m_open;
};
