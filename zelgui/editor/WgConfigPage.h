#pragma once
// One page of the profile editor sheet (General, Security, Advanced). The pages share the sheet's
// one profile record: a page reads what it needs from the record when it is entered and writes its
// working copy back when it is left, so a choice made on one page is seen by the next. The rules
// of a page live in a window-less model that loads from the record, stores into it and validates;
// the page widget only shows and forwards.
#include "zelcore/WcProfileData.h"
#include "zelgui/editor/WgDialog.h"
#include "zelgui/editor/WgInvoker.h"
#include "zelgui/editor/WgVirtualAdapter.h"

// What a page may ask of the sheet it sits in.
class WgConfigSheetHost {
public:
    enum Page { GENERAL = 0, SECURITY = 1, ADVANCED = 2 };
    virtual ~WgConfigSheetHost() = default;
    // Brings another page to the front, as when a check sends the user to a missing network name.
    // The page being left is not validated again.
    virtual void SetActivePage(int index) = 0;
};

class WgConfigPage : public WgDialog {
public:
    // templateId: 4001 General, 4002 Security, 4003 Advanced; tabCaptionId: the tab's string.
    WgConfigPage(unsigned templateId, unsigned tabCaptionId, QWidget* parent = nullptr)
        : WgDialog(templateId, parent), m_tabCaptionId(tabCaptionId) {}

    unsigned TabCaptionId() const { return m_tabCaptionId; }
    void SetHost(WgConfigSheetHost* host) { m_host = host; }

    // Called once by the sheet's Initialize. Both records outlive the sheet's run; the page keeps
    // the pointers. The General and Advanced pages take their working copies here.
    virtual void SetRecords(const WgVirtualAdapter* adapter, WcProfileData* profile, WgInvoker invoker) = 0;
    // Sets the page's texts and decides which optional controls it offers, once. The sheet runs it
    // for every page before it takes its size, so the window fits the largest page; a page not yet
    // prepared runs it when first entered.
    virtual bool OnInitDialog() { return true; }
    // The page is entered (also the first time it is shown): it reads from the record what other
    // pages may have changed and applies its enabling rules, locked profiles included.
    virtual void OnSetActive() = 0;
    // The page is left, or OK is pressed while it is the active one: validates and writes its
    // working copy into the record. False keeps the user on the page; the page has shown its message
    // and put the focus on the control at fault.
    virtual bool OnKillActive() = 0;
    // The sheet's UpdateProfile: writes the page's final state into profile, also when the page was
    // never shown.
    virtual void UpdateProfile(WcProfileData* profile) = 0;
    // The pop-up help topic for the page as a whole (help asked anywhere but on a control).
    virtual unsigned PageHelpTopic() const = 0;

protected:
    WgConfigSheetHost* Host() const { return m_host; }

private:
    unsigned m_tabCaptionId;
    WgConfigSheetHost* m_host = nullptr;
};
