// What the samples of a render read: one file's normalised intensity grid and the part of the
// sphere it covers. Numbers only; the file's texts stay with the panel's record (IesData).
//
// A render's preparation makes one and never changes it afterwards, so any number of render
// threads read it at once without a lock.
#pragma once

#include <vector>

#include "files/ies_data.h"

struct RenderGrid {
  // No grid: every sample shades black.
  RenderGrid() = default;
  // Takes over the grid of record, with its counts and coverage kinds; a record that holds no
  // file (no format) gives no grid.
  explicit RenderGrid(IesData&& record);

  HorizontalSymmetry horizontalSymmetry = kFullCircle;
  VerticalRange verticalRange = kFullRange;
  Int32 verticalCount = 0;    // length of one grid row
  Int32 horizontalCount = 0;  // number of grid rows
  // horizontalCount rows of verticalCount values, as IesData::values.
  std::vector<Real> values;
};
