/*
 * Defines WmRadioToggleContext's destructor out of line, as the default.
 */
#include "wmapp/app/WmRadioToggleContext.h"

WmRadioToggleContext::~WmRadioToggleContext() = default;
