#include "LinkEventSource.h"

LinkEventSource::~LinkEventSource() = default;
