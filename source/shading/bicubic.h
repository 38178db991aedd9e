// Bicubic interpolation in the intensity grid: cubic Lagrange weights over the 4 x 4
// neighbourhood of a cell. Kept inline: it runs once per sample.
#pragma once

#include <array>

#include "shading/texture_mapping.h"

// The weights of the nodes -1, 0, 1 and 2 at fraction t. They sum to 1, and at t = 0 and t = 1
// they are exactly (0, 1, 0, 0) and (0, 0, 1, 0), so a position on a grid line reads that line.
inline std::array<Real, 4> cubicWeights(Real t) {
  const Real before = t + 1;
  const Real after = t - 1;
  const Real twoAfter = t - 2;
  const Real sixth = Real(1) / 6;
  return {-t * after * twoAfter * sixth, before * after * twoAfter * Real(0.5),
          -before * t * twoAfter * Real(0.5), before * t * after * sixth};
}

// values[a][b]: the value a - 1 rows and b - 1 columns away from the cell's corner (row - 1,
// col - 1).
using Neighbourhood = std::array<std::array<Real, 4>, 4>;

// The weighted sum of a neighbourhood: the column weights at fraction b, the row weights at d.
inline Real cubicSum(const Neighbourhood& values, Real b, Real d) {
  const std::array<Real, 4> across = cubicWeights(b);
  const std::array<Real, 4> down = cubicWeights(d);
  Real sum = 0;
  for (int a = 0; a < 4; ++a) {
    const std::array<Real, 4>& row = values[a];
    sum += down[a] *
           (across[0] * row[0] + across[1] * row[1] + across[2] * row[2] + across[3] * row[3]);
  }
  return sum;
}

// The neighbourhood of cell in grid (horizontalCount rows of verticalCount values). A neighbour
// outside the grid takes the value of the cell corner next to it; a diagonal neighbour takes the
// corner diagonally next to it as soon as either of its row and column is missing.
inline Neighbourhood gatherNeighbourhood(const Real* grid, Int32 verticalCount,
                                         Int32 horizontalCount, const GridCell& cell) {
  const Int64 v = verticalCount;
  const Real* upper = grid + cell.corner - v - 1;  // the corner (row - 1, col - 1)
  const Real* lower = upper + v;
  const bool rowBefore = cell.row >= 2;
  const bool rowAfter = cell.row <= horizontalCount - 2;
  const bool colBefore = cell.col >= 2;
  const bool colAfter = cell.col <= verticalCount - 2;
  // Offsets of the outer neighbours from the corner beside them; 0 where they are missing.
  const Int64 up = rowBefore ? -v : 0;
  const Int64 down = rowAfter ? v : 0;
  const Int64 left = colBefore ? -1 : 0;
  const Int64 right = colAfter ? 1 : 0;
  const Int64 upLeft = rowBefore && colBefore ? -v - 1 : 0;
  const Int64 upRight = rowBefore && colAfter ? -v + 1 : 0;
  const Int64 downLeft = rowAfter && colBefore ? v - 1 : 0;
  const Int64 downRight = rowAfter && colAfter ? v + 1 : 0;
  return {{
      {upper[upLeft], upper[up], upper[1 + up], upper[1 + upRight]},
      {upper[left], upper[0], upper[1], upper[1 + right]},
      {lower[left], lower[0], lower[1], lower[1 + right]},
      {lower[downLeft], lower[down], lower[1 + down], lower[1 + downRight]},
  }};
}

// The interpolated value of grid in cell; not clamped, so it may fall below the smallest grid
// value or rise above the largest.
inline Real interpolateCell(const Real* grid, Int32 verticalCount, Int32 horizontalCount,
                            const GridCell& cell) {
  return cubicSum(gatherNeighbourhood(grid, verticalCount, horizontalCount, cell), cell.b, cell.d);
}
