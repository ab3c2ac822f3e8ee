#pragma once
// What the Security page needs of every method settings dialog it opens from "Configure...": the
// window to run modally and to close with the page, and the invoker. Each method adds the values
// it exchanges with the page in an interface of its own, so the page's transfer of the profile's
// fields can be built and tested before, and independently of, the dialogs themselves.
#include "zelgui/editor/WgInvoker.h"

class QDialog;

class WgSecurityMethodDialog {
public:
    virtual ~WgSecurityMethodDialog() = default;
    virtual QDialog* Window() = 0;
    virtual void SetInvoker(WgInvoker invoker) = 0;
};
