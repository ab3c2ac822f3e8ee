/*
 * Out-of-line virtual destructor of the WmAdvancedStatusSource interface.
 */
#include "wmapp/status/WmAdvancedStatusSource.h"

WmAdvancedStatusSource::~WmAdvancedStatusSource() = default;
