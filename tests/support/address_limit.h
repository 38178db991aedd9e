// Whether the tests that run the orvane command under an address-space limit can run here.
#pragma once

#include <string>

#include "run_command.h"
#include "sanitized.h"

// Why such a test must skip in this build, or the empty text: a sanitizer's runtime or an
// emulator would take the limit on itself.
inline std::string addressLimitSkipReason() {
  if (kSanitized) {
    return "a sanitizer's runtime needs more address space than the limit leaves";
  }
  if (!kEmulator.empty()) {
    return "an address-space limit would fall on the emulator, which then cannot allocate its "
           "code buffer (" +
           std::string(kEmulator) + ")";
  }
  return "";
}
