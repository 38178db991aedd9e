// The one path by which an error text reaches the user.
#pragma once

#include "orvane/ids.h"
#include "sdk/base_container.h"

// Stores text in the status field of container (when given) and, when consoleSwitch is nonzero,
// prints the console line "FILE - TEXT". Always 0, the failure result its callers return.
Int32 debugHelper(const String& text, BaseContainer* container, Int32 consoleSwitch,
                  const Filename& fileName);
