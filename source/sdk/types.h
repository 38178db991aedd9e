// The host's basic value types.
#pragma once

#include "photometry/real.h"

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
