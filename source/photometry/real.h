// The number types of the photometry library, which the host's interface shares.
#pragma once

#include <cstdint>

#ifdef ORVANE_REAL_FLOAT
using Real = float;
#else
using Real = double;
#endif

using Int32 = std::int32_t;
using Int64 = std::int64_t;
