#include "wmapp/system/WmZeroConfigPrompt.h"

bool WmZeroConfigPrompt::Ask(QWidget*) { return false; }
