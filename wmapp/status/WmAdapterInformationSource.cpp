/*
 * Gives the abstract source its defaulted virtual destructor, out of line.
 */
#include "wmapp/status/WmAdapterInformationSource.h"

WmAdapterInformationSource::~WmAdapterInformationSource() = default;
