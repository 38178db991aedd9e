// Fuzzed bytes read as a luminaire file through the loading entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/ies_data.h"

// Writes bytes to a file with suffix ("ies" or "ldt") in a scratch folder of this process, loads
// it with readIesFile into record and checks what every read must leave: 1 exactly when the
// record holds a grid and a status text after every failure; a grid of exactly horizontalCount x
// verticalCount finite values whose largest is 1; and a heap that held no more than a small
// multiple of the file's size at any time. The loading entry's result.
Int32 loadLuminaire(const std::uint8_t* bytes, std::size_t size, const char* suffix,
                    IesData& record);
