// Evenly spaced rows and columns from a file whose angles are not: the record and the shading
// take a grid's nodes to be evenly spaced over its range.
#pragma once

#include <vector>

#include "photometry/luminaire.h"

// Where the file's vertical or horizontal angles of grid are not evenly spaced, resamples the
// grid onto evenly spaced angles over the same range and sets its rows or columns to the new size.
// The new grid holds no more values than the old one or about two million, whichever is more. A
// grid whose angles are evenly spaced, or not known, is left exactly as it is.
//
// closesCircle says that a copy of the first row will stand for the first angle plus 360 degrees
// (a full circle ending below 360). The spacing of the horizontal angles is then judged with that
// row; when they are resampled, the new rows end with it and the closing angle becomes 360, so
// that the rows stay evenly spaced around the whole circle.
//
// True when the grid was resampled.
bool spaceAnglesEvenly(RawGrid& grid, bool closesCircle);
