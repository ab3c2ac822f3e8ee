/*
 * Defines the out-of-line destructor of the start-up check's context interface.
 */
#include "wmapp/system/WmStartupCheckContext.h"

WmStartupCheckContext::~WmStartupCheckContext() = default;
