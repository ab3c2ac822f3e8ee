#pragma once
// Makes the pages of the profile editor sheet. The sheet asks for each page once, in the order
// General, Security, Advanced; a page the factory does not make (null) is left out of the sheet,
// and the sheet's own steps of the store still run. Tests hand the sheet a factory of their own.
#include <memory>

#include "zelgui/editor/WgConfigPage.h"

class WgConfigPageFactory {
public:
    virtual ~WgConfigPageFactory();

    // inAutoList: the profile is in the adapter's automatic selection list, so the General page
    // offers one network name only.
    virtual std::unique_ptr<WgConfigPage> CreatePage(int index, bool inAutoList);

    // The editor's own pages.
    static WgConfigPageFactory& Standard();
};
