// The luminaire record: what a file read leaves for the shading and the panel.
#pragma once

#include <vector>

#include "sdk/host_string.h"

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

// The format of the file a record holds.
enum FileFormat : Int32 { kNoFormat = 0, kIesFormat = 1, kEulumdatFormat = 2 };

struct IesData {
  FileFormat fileFormat = kNoFormat;
  HorizontalSymmetry horizontalSymmetry = kFullCircle;
  VerticalRange verticalRange = kFullRange;
  Int32 verticalCount = 0;    // length of one grid row
  Int32 horizontalCount = 0;  // number of grid rows
  std::vector<String> infoLabels;
  std::vector<String> infoValues;  // entry i belongs to infoLabels[i]
  // horizontalCount rows of verticalCount values, normalised to a largest value of 1; value
  // (h, v) at h * verticalCount + v. A record holds a file exactly when this is not empty.
  std::vector<Real> candela;

  void reset();
};
