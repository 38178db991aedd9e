// How a fuzz target reports a property that does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run when holds is false: libFuzzer saves the input as a crash, the replay fails.
inline void fuzzCheck(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "fuzz check failed: %s\n", property);
    std::abort();
  }
}
