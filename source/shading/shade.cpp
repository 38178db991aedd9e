#include "shading/shade.h"

#include <cmath>

#include "shading/bicubic.h"
#include "shading/texture_mapping.h"

namespace {

// A record holds a file the shading can read: a grid of at least 2 x 2 values, exactly as many
// as the counts say (so no neighbour read leaves it), from a known format.
bool isUsable(const IesData& data) {
  return !data.candela.empty() && data.verticalCount >= 2 && data.horizontalCount >= 2 &&
         data.fileFormat != kNoFormat &&
         data.candela.size() ==
             static_cast<std::size_t>(Int64{data.verticalCount} * data.horizontalCount);
}

}  // namespace

Real shadeSample(const IesData& data, Vector& position) {
  // Only finite coordinates name a direction: NaN passes the clamps, and the clamps would pin an
  // infinite coordinate to an edge of the texture.
  const bool finite = std::isfinite(position.x) && std::isfinite(position.y);
  const Real u = clampToUnit(position.x);
  const Real v = clampToUnit(position.y);
  Real x = roundedDifference(1, v);
  Real y = u;
  position.x = x;
  position.y = y;
  if (!finite || !isUsable(data)) {
    return 0;
  }

  y = foldHorizontal(data.horizontalSymmetry, u);
  position.y = y;
  if (data.verticalRange == kLowerHalf) {
    if (x >= 0.5) {
      return 0;  // the upper half of the texture: no light
    }
    x = x + x;
    position.x = x;
  } else if (data.verticalRange == kUpperHalfOnly) {
    return 0;  // reported once per render, see showsTopHemisphereOnly
  }
  x = clampToUnit(x);
  y = clampToUnit(y);
  position.x = x;
  position.y = y;

  const GridCell cell = locateCell(data.verticalCount, data.horizontalCount, x, y);
  return interpolateCell(data.candela.data(), data.verticalCount, data.horizontalCount, cell);
}

bool showsTopHemisphereOnly(const IesData& data) {
  return isUsable(data) && data.verticalRange == kUpperHalfOnly;
}
