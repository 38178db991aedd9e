// Start, messages and end of the plug-in, and the shader's registration.
#include "frame/orvane.h"
#include "host/host_services.h"
#include "host/plugin_entry.h"
#include "host/resource.h"

namespace {

constexpr Int32 kPluginId = 1024879;
constexpr Int32 kNameString = 10000;

}  // namespace

// Offers the shader under the name of string 10000; with an empty name the shader is left out
// and the start still succeeds.
Bool RegisterOrvane() {
  const String name = GeLoadString(kNameString);
  if (name.IsEmpty()) {
    return true;
  }
  return RegisterShaderPlugin(kPluginId, name, 0, OrvaneData::Alloc, String("Xorvane"), 0, nullptr);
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
    case 0:
      return true;
    case 1:
      return GeResource().Init();
    default:
      return false;
  }
}

void PluginEnd() {}
