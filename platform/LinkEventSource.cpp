/*
 * Defines the virtual destructor out of line so derived sources can be deleted through the base.
 */
#include "platform/LinkEventSource.h"

LinkEventSource::~LinkEventSource() = default;
