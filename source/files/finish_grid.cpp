#include "files/finish_grid.h"

#include <algorithm>

#include "files/even_spacing.h"
#include "photometry/large_buffer.h"

namespace {

// Appends a copy of the first count values. The room is made exactly: growing by half again or
// double would hold the grid up to three times at once.
void appendCopyOfStart(std::vector<Real>& values, std::size_t count) {
  const std::size_t size = values.size();
  reserveLarge(values, size + count);
  values.resize(size + count);
  std::copy_n(values.begin(), count, values.begin() + size);
}

}  // namespace

void finishGrid(IesData& data, RawGrid& grid) {
  // The file's own largest value, so that a value that resampling passes between nodes still
  // counts.
  const Real fileLargest = grid.largest;
  const bool resampled =
      spaceAnglesEvenly(grid, data.horizontalSymmetry == kFullCircle && grid.closingAngle < 360);
  std::vector<Real>& values = grid.values;

  // The largest node becomes exactly 1; the resampling stays between the values it passes, so it
  // is the file's largest wherever that lies on a node. When every value above 0 fell between
  // nodes, the file's largest stands for 1 and the grid keeps its signs. Values below 0 keep
  // their sign. A negative value more than a million times the largest in size is no
  // measurement: it is bounded there, so that dividing by a tiny largest value cannot overflow
  // and the interpolation stays finite.
  const Real nodeLargest = resampled ? largestOf(values) : fileLargest;
  const Real largest = nodeLargest > 0 ? nodeLargest : fileLargest;
  constexpr Real kLowest = -1e6;
  for (Real& value : values) {
    value = std::max(value / largest, kLowest);
  }

  if (data.horizontalSymmetry == kSingleRow) {
    grid.horizontalCount = 2;
    data.horizontalSymmetry = kFullCircle;
    appendCopyOfStart(values, values.size());
  } else if (data.horizontalSymmetry == kFullCircle && grid.closingAngle < 360) {
    grid.horizontalCount += 1;
    // The readers hand over rows of columns values; the bound only keeps the copy inside.
    appendCopyOfStart(
        values, std::min(values.size(), static_cast<std::size_t>(std::max(grid.verticalCount, 0))));
  }
  data.values = std::move(values);
}
