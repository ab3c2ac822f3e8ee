#pragma once
// Work the main window asks of parts of the program that are not here yet: the start-up profile checks and the
// client software choice. Each answers "nothing to do" (and says so in the trace where a user asked for something),
// so the window's own flow stays complete; the parts replace these one by one.
class QString;

class WmStandIns {
public:
    // Client software choice: never due; the menu commands have nothing to switch.
    static void ShowClientSoftwarePrompt(bool showNow);
    static void SelectClientSoftware(unsigned commandId);
};
