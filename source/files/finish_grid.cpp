#include "files/finish_grid.h"

#include <algorithm>

#include "files/even_spacing.h"

namespace {

// Appends a copy of the first count values.
void appendCopyOfStart(std::vector<Real>& values, std::size_t count) {
  const std::size_t size = values.size();
  values.resize(size + count);
  std::copy_n(values.begin(), count, values.begin() + size);
}

}  // namespace

Int32 finishGrid(IesData& data, RawGrid& grid, const ReadReport& report) {
  // Before normalising, so that the largest value of the new grid becomes exactly 1.
  spaceAnglesEvenly(data, grid, data.horizontalSymmetry == kFullCircle && grid.closingAngle < 360);
  std::vector<Real>& values = grid.values;
  Real largest = 0;
  for (const Real value : values) {
    if (largest <= value) {
      largest = value;
    }
  }
  if (!(largest > 0)) {
    return report.fail(data.fileFormat == kEulumdatFormat
                           ? "EULUMDAT: no value greater than 0.0 found"
                           : "IES: no value greater than 0.0 found");
  }
  // The largest becomes exactly 1; values below 0 keep their sign. A negative value more than a
  // million times the largest in size is no measurement: it is bounded there, so that dividing
  // by a tiny largest value cannot overflow and the interpolation stays finite.
  constexpr Real kLowest = -1e6;
  for (Real& value : values) {
    value = std::max(value / largest, kLowest);
  }

  if (data.horizontalSymmetry == kSingleRow) {
    data.horizontalCount = 2;
    data.horizontalSymmetry = kFullCircle;
    appendCopyOfStart(values, values.size());
  } else if (data.horizontalSymmetry == kFullCircle && grid.closingAngle < 360) {
    data.horizontalCount += 1;
    // The readers hand over rows of verticalCount values; the bound only keeps the copy inside.
    appendCopyOfStart(
        values, std::min(values.size(), static_cast<std::size_t>(std::max(data.verticalCount, 0))));
  }
  data.candela = std::move(values);
  return 1;
}
