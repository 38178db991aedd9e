// The host's basic value types.
#pragma once

#include <cstdint>

#ifdef ORVANE_REAL_FLOAT
using Real = float;
#else
using Real = double;
#endif

using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Bool = bool;

struct Vector {
  Real x = 0;
  Real y = 0;
  Real z = 0;
};

struct DescID {
  Int32 id = 0;
  friend bool operator==(const DescID&, const DescID&) = default;
};
