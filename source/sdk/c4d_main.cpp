// The library's one export.
#include <cstdint>

#include "orvane/host_abi.h"
#include "sdk/host_services.h"
#include "sdk/plugin_entry.h"
#include "sdk/resource.h"
#include "sdk/shader_data.h"

#if defined(_WIN32)
#define ORVANE_EXPORT __declspec(dllexport)
#else
#define ORVANE_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Started, and not yet ended: a second start would register the shader and greet a second time.
bool started = false;

}  // namespace

extern "C" ORVANE_EXPORT int32_t c4d_main(int32_t action, void* p1, void* p2, void* /*p3*/) {
  // No C++ exception may reach the host.
  try {
    switch (action) {
      case ORVANE_ACTION_INIT_HOST: {
        // One host at a time: a second one would share, and end, the first one's classes.
        const auto* table = static_cast<const OrvaneHostTable*>(p1);
        return table != nullptr && hostTable() == nullptr && setHostTable(table) ? 1 : 0;
      }
      case ORVANE_ACTION_START:
        if (started || hostTable() == nullptr) {
          return 0;
        }
        started = PluginStart();
        return started ? 1 : 0;
      case ORVANE_ACTION_MESSAGE:
        return PluginMessage(static_cast<Int32>(reinterpret_cast<intptr_t>(p1)), p2) ? 1 : 0;
      case ORVANE_ACTION_END:
        PluginEnd();
        releaseShaderPlugins();
        releaseResources();
        setHostTable(nullptr);
        started = false;
        return 1;
      default:
        return 0;
    }
  } catch (...) {
    return 0;
  }
}
