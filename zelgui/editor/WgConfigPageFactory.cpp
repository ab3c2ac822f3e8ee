/*
 * Maps a sheet page index to a new page object; only the General page receives the auto-list flag.
 */
#include "zelgui/editor/WgConfigPageFactory.h"

#include "zelgui/editor/WgConfigAdvanced.h"
#include "zelgui/editor/WgConfigGeneral.h"
#include "zelgui/editor/WgConfigSecurity.h"

WgConfigPageFactory::~WgConfigPageFactory() = default;

std::unique_ptr<WgConfigPage> WgConfigPageFactory::CreatePage(int index, bool inAutoList) {
    switch (index) {
    case WgConfigSheetHost::GENERAL: return std::make_unique<WgConfigGeneral>(inAutoList);
    case WgConfigSheetHost::SECURITY: return std::make_unique<WgConfigSecurity>();
    case WgConfigSheetHost::ADVANCED: return std::make_unique<WgConfigAdvanced>();
    // Any other index gives null, which the sheet treats as a page it leaves out.
    default: return nullptr;
    }
}

WgConfigPageFactory& WgConfigPageFactory::Standard() {
    static WgConfigPageFactory factory;
    return factory;
}
