#pragma once
#include "ui/help/help_window_calls.h"

namespace ui {

// The calls of the help window linked into this program or module.
const HelpWindowCalls* linkedHelpWindow();

}  // namespace ui
