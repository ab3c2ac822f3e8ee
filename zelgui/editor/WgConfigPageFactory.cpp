#include "zelgui/editor/WgConfigPageFactory.h"

#include "zelgui/editor/WgConfigGeneral.h"

WgConfigPageFactory::~WgConfigPageFactory() = default;

std::unique_ptr<WgConfigPage> WgConfigPageFactory::CreatePage(int index, bool inAutoList) {
    switch (index) {
    case WgConfigSheetHost::GENERAL: return std::make_unique<WgConfigGeneral>(inAutoList);
    default: return nullptr;
    }
}

WgConfigPageFactory& WgConfigPageFactory::Standard() {
    static WgConfigPageFactory factory;
    return factory;
}
