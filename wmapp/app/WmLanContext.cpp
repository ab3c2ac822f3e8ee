/*
 * Defines WmLanContext's destructor out of line, as the default.
 */
#include "wmapp/app/WmLanContext.h"

WmLanContext::~WmLanContext() = default;
