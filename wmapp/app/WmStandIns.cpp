/*
 * Gives the client software prompt an empty body, and gives a software choice command only a trace
 * line naming its id.
 */
#include "wmapp/app/WmStandIns.h"

#include "wmapp/app/WmTrace.h"

#include <QString>

void WmStandIns::ShowClientSoftwarePrompt(bool) {}

void WmStandIns::SelectClientSoftware(unsigned commandId) {
    TracePrint("WmStandIns::SelectClientSoftware(%u) nothing to do\n", commandId);
}
