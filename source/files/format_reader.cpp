#include "files/format_reader.h"

#include "diagnostics/debug_helper.h"

Int32 ReadReport::fail(const String& text) const {
  return debugHelper(text, container, consoleSwitch, fileName);
}

void ReadReport::note(const String& text) const {
  debugHelper(text, container, 0, Filename());
}
