#include "shading/shade.h"

#include <cmath>

#include "shading/bicubic.h"
#include "shading/texture_mapping.h"

namespace {

// A grid the shading can read: at least 2 x 2 values, exactly as many as the counts say (so no
// neighbour read leaves it).
bool isUsable(const RenderGrid& grid) {
  return !grid.values.empty() && grid.verticalCount >= 2 && grid.horizontalCount >= 2 &&
         grid.values.size() ==
             static_cast<std::size_t>(Int64{grid.verticalCount} * grid.horizontalCount);
}

}  // namespace

Real shadeSample(const RenderGrid& grid, Vector& position) {
  // Only finite coordinates name a direction: NaN passes the clamps, and the clamps would pin an
  // infinite coordinate to an edge of the texture.
  const bool finite = std::isfinite(position.x) && std::isfinite(position.y);
  const Real u = clampToUnit(position.x);
  const Real v = clampToUnit(position.y);
  Real x = roundedDifference(1, v);
  Real y = u;
  position.x = x;
  position.y = y;
  if (!finite || !isUsable(grid)) {
    return 0;
  }

  y = foldHorizontal(grid.horizontalSymmetry, u);
  position.y = y;
  if (grid.verticalRange == kLowerHalf) {
    if (x >= 0.5) {
      return 0;  // the upper half of the texture: no light
    }
    x = x + x;
    position.x = x;
  } else if (grid.verticalRange == kUpperHalfOnly) {
    if (x < 0.5) {
      return 0;  // the lower half of the directions: no light
    }
    x = roundedDifference(double{x} + x, 1);
    position.x = x;
  }
  x = clampToUnit(x);
  y = clampToUnit(y);
  position.x = x;
  position.y = y;

  const GridCell cell = locateCell(grid.verticalCount, grid.horizontalCount, x, y);
  return interpolateCell(grid.values.data(), grid.verticalCount, grid.horizontalCount, cell);
}
