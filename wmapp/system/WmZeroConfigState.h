#pragma once
// The program's questions about the system's wireless service: whether it controls the program's
// adapter, and whether this user may start and stop it.
class WcAdapter;

class WmZeroConfigState {
public:
    // For the adapter the program holds; false without one or when the answer cannot be had.
    static bool IsZeroConfigEnabled();
    static bool IsZeroConfigEnabled(WcAdapter* adapter);
    // True when the service manager can be opened and the service opened for starting and stopping.
    static bool CanControlZeroConfigService();
};
