/*
 * Out-of-line virtual destructor of the WmConnectionStatusBadgeSource interface.
 */
#include "wmapp/status/WmConnectionStatusBadgeSource.h"

WmConnectionStatusBadgeSource::~WmConnectionStatusBadgeSource() = default;
