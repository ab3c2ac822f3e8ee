#pragma once
// The program's pages and dialogs share the GUI library's base: controls by id and label tables.
// The program's names stay, so its windows read as they always did.
#include "zelgui/editor/WgDialogBase.h"

using WmDialogBase = WgDialogBase;
using WmLabel = WgLabel;
