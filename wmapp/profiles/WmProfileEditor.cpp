/*
 * Runs the editor property sheet modally and writes its pages back into the record only when the
 * user accepts.
 */
#include "wmapp/profiles/WmProfileEditor.h"

#include "platform/ResourceChain.h"
#include "wmapp/window/WmHelp.h"
#include "zelcore/WcProfileData.h"
#include "zelgui/editor/WgConfigPropSheet.h"
#include "zelgui/editor/WgVirtualAdapter.h"

bool WmProfileEditor::RunSheet(const WgVirtualAdapter& adapter, WcProfileData& record, bool inAutoList, int startPage,
                               QWidget* parent) {
    WgConfigPropSheet sheet(ResourceChain::Instance().LoadString(IDS_CAPTION), parent, WgConfigSheetHost::GENERAL);
    sheet.SetHelpService(&WmHelp::HelpService());
    // The auto-list flag goes in as 1 or 0. If initialization fails, the sheet is never shown and
    // the call returns false, just as Cancel does.
    if (!sheet.Initialize(&adapter, &record, inAutoList ? 1 : 0, WG_INVOKER_PROGRAM)) return false;
    if (startPage == WgConfigSheetHost::SECURITY || startPage == WgConfigSheetHost::ADVANCED)
        sheet.SetActivePage(startPage);
    if (sheet.exec() != QDialog::Accepted) return false;
    sheet.UpdateProfile(&record);
    return true;
}
