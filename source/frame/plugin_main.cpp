// Start, messages and end of the plug-in, and the shader's registration.
#include "frame/orvane.h"
#include "sdk/host_services.h"
#include "sdk/plugin_entry.h"
#include "sdk/resource.h"

// Offers the shader under the name of its name string; with an empty name the shader is left out
// and the start still succeeds.
Bool RegisterOrvane() {
  const String name = GeLoadString(ORVANE_NAME_STRING);
  if (name.IsEmpty()) {
    return true;
  }
  return RegisterShaderPlugin(ORVANE_PLUGIN_ID, name, 0, OrvaneData::Alloc, String("Xorvane"), 0,
                              nullptr);
}

Bool PluginStart() {
  if (!RegisterOrvane()) {
    return false;
  }
  GePrint(String("--------------------"));
  GePrint(String("Orvane photometric shader"));
  GePrint(String("by the Orvane developers"));
  GePrint(String("reads IES LM-63 (.ies) and EULUMDAT (.ldt) files"));
  GePrint(String("--------------------"));
  return true;
}

Bool PluginMessage(Int32 id, void* /*data*/) {
  switch (id) {
    case ORVANE_MSG_PLUGINS_LOADED:
      return true;
    case ORVANE_MSG_INIT_RESOURCES:
      return GeResource().Init();
    default:
      return false;
  }
}

void PluginEnd() {}
