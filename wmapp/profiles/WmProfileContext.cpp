/*
 * Gives the abstract profile context its out-of-line virtual destructor.
 */
#include "wmapp/profiles/WmProfileContext.h"

WmProfileContext::~WmProfileContext() = default;
