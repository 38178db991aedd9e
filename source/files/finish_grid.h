// The steps that end every successful read, whatever the format.
#pragma once

#include "files/ies_data.h"
#include "photometry/luminaire.h"

// Given a grid whose largest value is greater than 0: resamples it where its angles are not
// evenly spaced (spaceAnglesEvenly), normalises it to a largest value of exactly 1, turns a single
// row into two identical rows of a full circle, closes a full circle that ends below 360 degrees
// with a copy of its first row (unless the resampling did), and moves the values into data as the
// very last step, leaving their rows and columns in grid.
void finishGrid(IesData& data, RawGrid& grid);
