#pragma once
// Context help as the editor's dialogs need it: show the topic of a help id. The host hands its
// help (the program's manual) to each dialog, so the library needs no knowledge of where help lives.
class QWidget;

// One entry of a dialog's help table: a control and its help topic. Control id 0 ends the table.
struct WgHelpEntry {
    int controlId;
    unsigned helpId;
};

class WgHelpService {
public:
    virtual ~WgHelpService() = default;
    // Shows the topic; true when it could be shown.
    virtual bool ShowHelp(QWidget* parent, unsigned helpId) = 0;
};
