#include "wmapp/system/WmStartupPacStore.h"

WmStartupPacStore::~WmStartupPacStore() = default;
