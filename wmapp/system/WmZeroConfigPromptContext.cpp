#include "wmapp/system/WmZeroConfigPromptContext.h"

WmZeroConfigPromptContext::~WmZeroConfigPromptContext() = default;
