// From a texture position to a cell of the intensity grid: clamping, symmetry folding and cell
// location. Kept inline: it runs once per sample.
#pragma once

#include <algorithm>

#include "files/ies_data.h"

// value limited to [0, 1]; NaN passes through unchanged.
inline Real clampToUnit(Real value) {
  return std::max(std::min(value, Real(1)), Real(0));
}

// a - b formed in double and rounded once, so that a float Real differs from a double Real only
// in the last digits.
inline Real roundedDifference(double a, double b) {
  return static_cast<Real>(a - b);
}

// The horizontal position in the grid's rows that u (in [0, 1], once around the vertical axis)
// stands for, mirrored into the part of the circle that the grid covers.
inline Real foldHorizontal(HorizontalSymmetry horizontalSymmetry, Real u) {
  Real y = u;
  switch (horizontalSymmetry) {
    case kHalfCircle0To180:
      y = u < 0.5 ? u : roundedDifference(1, u);
      return y + y;
    case kHalfCircle90To270:
      if (u < 0.25) {
        y = roundedDifference(0.25, u);
      } else if (u >= 0.75) {
        y = roundedDifference(1.25, u);
      } else {
        y = roundedDifference(u, 0.25);
      }
      return y + y;
    case kQuadrant0To90:
      if (u < 0.25) {
        y = u;
      } else if (u < 0.5) {
        y = roundedDifference(0.5, u);
      } else if (u < 0.75) {
        y = roundedDifference(u, 0.5);
      } else {
        y = roundedDifference(1, u);
      }
      return y * 4;
    case kSingleRow:  // a finished record holds none; its one row covers the circle
    case kFullCircle:
      break;
  }
  return y;
}

// The cell of the grid that a position falls into. The cell lies between rows row - 1 and row and
// columns col - 1 and col; corner is the index of its element (row, col). b is the fraction from
// column col - 1 towards col, d the fraction from row row - 1 towards row.
struct GridCell {
  Int64 corner = 0;
  Int32 col = 0;
  Int32 row = 0;
  Real b = 0;
  Real d = 0;
};

// The cell at vertical position x and horizontal position y, both in [0, 1], of a grid with
// verticalCount >= 2 values per row and horizontalCount >= 2 rows. Always
// 1 <= col <= verticalCount - 1 and 1 <= row <= horizontalCount - 1, and b and d lie in [0, 1]:
// x = 1 lands in the last cell with b = 1, never past it.
inline GridCell locateCell(Int32 verticalCount, Int32 horizontalCount, Real x, Real y) {
  // The positions in grid steps, x / (1 / (verticalCount - 1)), formed as one product in double
  // and rounded once: one rounding instead of the two of dividing by a rounded step, and no
  // division on the per-sample path.
  const Real columns = static_cast<Real>(double{x} * (verticalCount - 1));
  const Real rows = static_cast<Real>(double{y} * (horizontalCount - 1));
  // Both lie in [0, count - 1]: truncation is their floor, and the conversion is defined.
  const auto cellAfter = [](Real steps, Int32 count) {
    return static_cast<Int32>(std::min(static_cast<Int64>(steps), Int64{count} - 2) + 1);
  };
  GridCell cell;
  cell.col = cellAfter(columns, verticalCount);
  cell.row = cellAfter(rows, horizontalCount);
  cell.corner = Int64{cell.row} * verticalCount + cell.col;
  // The fractions of the rounded positions; the subtractions are exact (for rows shorter than
  // 2^24 values in the float build).
  cell.b = columns - static_cast<Real>(cell.col - 1);
  cell.d = rows - static_cast<Real>(cell.row - 1);
  return cell;
}
