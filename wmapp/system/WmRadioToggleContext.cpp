/*
 * Defines the out-of-line destructor of the radio toggle's context interface.
 */
#include "wmapp/system/WmRadioToggleContext.h"

WmRadioToggleContext::~WmRadioToggleContext() = default;
