#pragma once
// The question to take the adapter from the system's wireless service, asked when the installation
// chose this program but the service still controls the adapter.
class QWidget;

class WmZeroConfigPrompt {
public:
    // Asks the user: the dialog with Yes and No when this user can control the service, else a
    // plain message. True when the user said Yes and the adapter was taken from the service.
    static bool Ask(QWidget* owner);
};
