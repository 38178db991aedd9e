// The steps that end every successful read, whatever the format.
#pragma once

#include "files/format_reader.h"

// Resamples a grid whose angles are not evenly spaced (spaceAnglesEvenly), normalises grid to
// its largest value, turns a single row into two identical rows of a full circle, closes a full
// circle that ends below 360 degrees with a copy of its first row (unless the resampling did),
// and stores the grid in data as the very last step. 1 on success; 0 after reporting that no value
// is greater than 0 (in the words of data's format).
Int32 finishGrid(IesData& data, RawGrid& grid, const ReadReport& report);
