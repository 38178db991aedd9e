#include "diagnostics/debug_helper.h"

#include "sdk/host_services.h"

Int32 debugHelper(const String& text, BaseContainer* container, Int32 consoleSwitch,
                  const Filename& fileName) {
  if (container != nullptr) {
    container->SetString(ORVANE_STATUS, text);
  }
  if (consoleSwitch != 0) {
    GePrint(fileName.GetString() + String(" - ") + text);
  }
  return 0;
}
