#include "wmapp/app/WmStandIns.h"

#include "wmapp/app/WmTrace.h"

#include <QString>

void WmStandIns::CreateDefaultProfile() { TracePrint("WmStandIns::CreateDefaultProfile() nothing to do\n"); }
