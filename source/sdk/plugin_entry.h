// The plug-in's three entry functions, which c4d_main turns the host's calls into.
#pragma once

#include "sdk/types.h"

Bool PluginStart();
Bool PluginMessage(Int32 id, void* data);
void PluginEnd();
