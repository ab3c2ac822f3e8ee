#pragma once
// The LEAP settings dialog as the Security page fills and reads it: saved credentials, where
// temporary credentials come from, the domain options and the authentication timeout.
#include <QString>

#include <cstdint>

#include "zelgui/editor/WgSecurityMethodDialog.h"

class WgSecurityMethodLeap : public WgSecurityMethodDialog {
public:
    struct Values {
        QString userName;
        QString password;
        QString confirmation;
        QString domain;
        bool includeDomain = false;
        bool noNetwork = false;
        uint32_t timeout = 0;
        bool useWindows = false;
        bool autoPrompt = false;
        bool manualPrompt = false;
        bool resume = false;
        // In only: the login-name choice is offered; the profile may only be looked at.
        bool singleSignOn = false;
        bool locked = false;
    };
    virtual Values& LeapValues() = 0;
};
