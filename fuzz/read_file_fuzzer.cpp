// Any bytes as a luminaire file of one suffix (ORVANE_FUZZ_SUFFIX, "ies" or "ldt"), read through
// the loading entry.
#include "luminaire_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IesData record;
  loadLuminaire(data, size, ORVANE_FUZZ_SUFFIX, record);
  return 0;
}
