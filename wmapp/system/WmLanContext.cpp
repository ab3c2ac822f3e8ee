/*
 * Holds only the out-of-line virtual destructor of WmLanContext.
 */
#include "wmapp/system/WmLanContext.h"

WmLanContext::~WmLanContext() = default;
