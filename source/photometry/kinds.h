// What part of the sphere a luminaire's grid covers, and the format of its file.
#pragma once

#include "photometry/real.h"

// Which part of the circle of horizontal angles the grid covers.
enum HorizontalSymmetry : Int32 {
  kHalfCircle0To180 = 0,   // 0..180 (or -90..90), the rest mirrored
  kHalfCircle90To270 = 1,  // 90..270, the rest mirrored
  kQuadrant0To90 = 2,      // 0..90, mirrored into each quadrant
  kSingleRow = 3,          // one row for every angle; a finished read turns it into kFullCircle
  kFullCircle = 4,         // the whole circle, the last row standing for 360
};

// Which part of the vertical angles the grid covers.
enum VerticalRange : Int32 {
  kFullRange = 0,      // 0..180 (or -90..90)
  kLowerHalf = 1,      // 0..90
  kUpperHalfOnly = 2,  // 90..180
};

// The format of a luminaire file.
enum FileFormat : Int32 { kNoFormat = 0, kIesFormat = 1, kEulumdatFormat = 2 };
