#pragma once
// Work the main window asks of parts of the program that are not here yet: the start-up profile checks. Each
// answers "nothing to do" (and says so in the trace where a user asked for something), so the window's own flow
// stays complete; the parts replace these one by one.
class QString;

class WmStandIns {
public:
    // One step of the start-up check; true when the check is finished.
    static bool RunStartupCheck() { return true; }
    // Creates and activates the default profile when the store is empty: not done here.
    static void CreateDefaultProfile();
};
