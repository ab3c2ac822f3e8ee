#pragma once
// What the radio toggle asks of the program: the adapter's name and radio, the disable-on-LAN
// option, a message box and a way to let time pass. The program implements it over its adapter
// context (WmRadioToggleConfig); tests hand in their own.
#include "platform/RegistryTypes.h"

#include <QString>

#include <cstdint>

class WmRadioToggleContext {
public:
    virtual ~WmRadioToggleContext();

    // The adapter's name as messages show it; false when it cannot be read.
    virtual bool GetAdapterName(QString& name) = 0;
    // WcDriverRadioState of the adapter; false when it cannot be read.
    virtual bool GetRadioState(uint32_t& state) = 0;
    virtual bool SetRadioState(uint32_t state) = 0;
    // The disable-on-LAN option (install option 13): while set, the toggle stays quiet.
    virtual DWORD GetDisableOnLAN() = 0;
    // Tells the user the outcome; failed chooses the box's icon.
    virtual void ShowMessage(const QString& text, bool failed) = 0;
    // Lets ms milliseconds pass; the windows stay painted meanwhile.
    virtual void Wait(int ms) = 0;
};
