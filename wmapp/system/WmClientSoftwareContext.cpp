/*
 * Gives the client software context interface its defaulted destructor, defined out of line here.
 */
#include "wmapp/system/WmClientSoftwareContext.h"

WmClientSoftwareContext::~WmClientSoftwareContext() = default;
