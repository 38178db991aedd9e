// Start, messages and end of the plug-in.
#include "host/plugin_entry.h"
#include "host/resource.h"

Bool PluginStart() {
  return true;
}

Bool PluginMessage(Int32 id, void* /*data*/) {
  switch (id) {
    case 0:
      return true;
    case 1:
      return GeResource().Init();
    default:
      return false;
  }
}

void PluginEnd() {}
