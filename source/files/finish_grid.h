// The steps that end every successful read, whatever the format.
#pragma once

#include "files/format_reader.h"

// Reports that no value is greater than 0 (in the words of data's format) and gives 0 when the
// file has none. Otherwise resamples a grid whose angles are not evenly spaced
// (spaceAnglesEvenly), normalises it to a largest value of exactly 1, turns a single row into two
// identical rows of a full circle, closes a full circle that ends below 360 degrees with a copy of
// its first row (unless the resampling did), and moves the values into data as the very last
// step, leaving their rows and columns in grid; 1.
Int32 finishGrid(IesData& data, RawGrid& grid, const ReadReport& report);
