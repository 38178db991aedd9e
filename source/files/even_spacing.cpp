#include "files/even_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "photometry/large_buffer.h"

namespace {

// How far an angle may lie from its evenly spaced place and still count as there, as a part of
// the step. Files write angles such as 10/3 degrees rounded to a few decimals.
constexpr double kTolerance = 0.01;
// At most this many nodes per file angle, and at most a quarter degree's nodes around the circle.
constexpr Int64 kNodesPerAngle = 4;
constexpr Int64 kMostNodes = 1441;
// A resampled grid, and the one between resampling the two axes, holds no more values than the
// file's grid or than this, whichever is more: a huge grid is not made four times finer each way,
// which would take many times the file's size in memory.
constexpr Int64 kMostResampledValues = kMostNodes * kMostNodes;

// Each angle within the tolerance of its place on the even steps from the first to the last. An
// overflowing range counts as even: there is no finer grid to put it on.
bool evenlySpaced(const std::vector<double>& angles) {
  const std::size_t last = angles.size() - 1;
  const double step = (angles[last] - angles[0]) / static_cast<double>(last);
  for (std::size_t i = 1; i < last; ++i) {
    if (std::abs(angles[i] - (angles[0] + static_cast<double>(i) * step)) > kTolerance * step) {
      return false;
    }
  }
  return true;
}

// The number of evenly spaced nodes over the range of angles (rising, not evenly spaced): the
// range in steps of the smallest step when every angle then lies on a node, so that no measured
// value is lost; otherwise in the fewest whole steps no longer than the smallest step. At most
// kNodesPerAngle per angle and mostNodes; a range that needs more gets that many.
Int64 nodeCount(const std::vector<double>& angles, Int64 mostNodes) {
  const double first = angles.front();
  const double range = angles.back() - first;
  double smallest = range;
  for (std::size_t i = 1; i < angles.size(); ++i) {
    smallest = std::min(smallest, angles[i] - angles[i - 1]);
  }
  const double mostSteps = static_cast<double>(
      std::min(mostNodes, kNodesPerAngle * static_cast<Int64>(angles.size())) - 1);
  const double smallestSteps = range / smallest;
  const auto everyAngleOnANode = [&](double steps) {
    const double step = range / steps;
    return std::all_of(angles.begin(), angles.end(), [&](double angle) {
      const double position = (angle - first) / step;
      return std::abs(position - std::round(position)) <= kTolerance;
    });
  };
  double steps = std::round(smallestSteps);
  if (!(steps <= mostSteps && everyAngleOnANode(steps))) {
    steps = std::ceil(smallestSteps - kTolerance);
  }
  return static_cast<Int64>(std::min(steps, mostSteps)) + 1;
}

// One line of the grid (a row or a column) from values at the file's angles to values at evenly
// spaced nodes, by a monotone cubic: between two measured values it never leaves the range they
// span, and where a node meets a measured angle (within the tolerance) it takes that value as it
// is. Where each node falls is worked out once for all lines; the working lists are kept from
// line to line.
class LineResampler {
 public:
  LineResampler(const std::vector<double>& angles, Int64 nodes) : angles_(angles) {
    const double step = (angles.back() - angles.front()) / static_cast<double>(nodes - 1);
    std::size_t segment = 0;
    for (Int64 node = 0; node < nodes; ++node) {
      const double at =
          node + 1 == nodes ? angles.back() : angles.front() + static_cast<double>(node) * step;
      while (segment + 2 < angles.size() && angles[segment + 1] <= at) {
        ++segment;
      }
      const double start = angles[segment];
      const double end = angles[segment + 1];
      Node placed{segment};
      if (std::abs(at - start) <= kTolerance * step) {
        placed.measured = segment;
      } else if (std::abs(end - at) <= kTolerance * step) {
        placed.measured = segment + 1;
      }
      // The cubic Hermite basis at the node's fraction t of its segment.
      const double width = end - start;
      const double t = (at - start) / width;
      const double s = 1 - t;
      placed.startWeight = (1 + 2 * t) * s * s;
      placed.endWeight = t * t * (3 - 2 * t);
      placed.startSlopeWeight = width * t * s * s;
      placed.endSlopeWeight = -width * t * t * s;
      nodes_.push_back(placed);
    }
  }

  // Reads one value per angle from in, inStride apart, where the values of the angles from
  // inCount on are those from the first on again (a full circle closed by its first row); writes
  // one per node to out, outStride apart.
  void resample(const Real* in, std::size_t inStride, std::size_t inCount, Real* out,
                std::size_t outStride) {
    const std::size_t count = angles_.size();
    values_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      values_[i] = in[(i < inCount ? i : i - inCount) * inStride];
    }
    computeSlopes();
    for (const Node& node : nodes_) {
      *out = static_cast<Real>(valueAt(node));
      out += outStride;
    }
  }

 private:
  struct Node {
    std::size_t segment;  // the node lies between angles_[segment] and angles_[segment + 1]
    std::size_t measured = kNone;  // the measured angle it meets, if any
    double startWeight = 0;
    double endWeight = 0;
    double startSlopeWeight = 0;
    double endSlopeWeight = 0;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  double secant(std::size_t i) const {
    return (values_[i + 1] - values_[i]) / (angles_[i + 1] - angles_[i]);
  }

  // Slopes that keep the cubic monotone on every segment (Fritsch and Carlson): 0 at a local
  // extremum, else a weighted harmonic mean of the two secants, which stays within three times
  // the smaller one; the end slopes are the end secants.
  void computeSlopes() {
    const std::size_t count = angles_.size();
    slopes_.resize(count);
    slopes_.front() = secant(0);
    slopes_.back() = secant(count - 2);
    for (std::size_t i = 1; i + 1 < count; ++i) {
      const double before = secant(i - 1);
      const double after = secant(i);
      if ((before > 0 && after > 0) || (before < 0 && after < 0)) {
        const double widthBefore = angles_[i] - angles_[i - 1];
        const double widthAfter = angles_[i + 1] - angles_[i];
        const double weightBefore = 2 * widthAfter + widthBefore;
        const double weightAfter = widthAfter + 2 * widthBefore;
        slopes_[i] = (weightBefore + weightAfter) / (weightBefore / before + weightAfter / after);
      } else {
        slopes_[i] = 0;
      }
    }
  }

  double valueAt(const Node& node) const {
    if (node.measured != kNone) {
      return values_[node.measured];
    }
    const double low = values_[node.segment];
    const double high = values_[node.segment + 1];
    const double value = node.startWeight * low + node.endWeight * high +
                         node.startSlopeWeight * slopes_[node.segment] +
                         node.endSlopeWeight * slopes_[node.segment + 1];
    // Rounding, or overflow in extreme values, must not take it outside the two values.
    const double smaller = std::min(low, high);
    const double larger = std::max(low, high);
    return value >= smaller ? (value <= larger ? value : larger) : smaller;
  }

  const std::vector<double>& angles_;
  std::vector<Node> nodes_;
  std::vector<double> values_;
  std::vector<double> slopes_;
};

// Order test of strictly rising angles; a NaN breaks the order.
constexpr auto notBelow = [](auto before, auto after) { return !(before < after); };

// Angles, one for each of count nodes, that rise but are not evenly spaced (two angles always
// are).
bool needsResampling(const std::vector<double>& angles, Int64 count) {
  return count >= 3 && static_cast<Int64>(angles.size()) == count &&
         std::adjacent_find(angles.begin(), angles.end(), notBelow) == angles.end() &&
         !evenlySpaced(angles);
}

// Resamples the grid along one axis into newSize values, one line (a row or a column) at a time:
// resampleLine(line, out) reads that line of values and writes its nodes into the grid starting
// at out. Where the grid does not grow, that is done in place, so that a huge grid is never held
// twice: each line is read whole before any of its nodes is written, and its nodes take only
// places that its own values held or that lines before it did.
template <typename ResampleLine>
void resampleLines(std::vector<Real>& values, Int64 newSize, Int64 lineCount,
                   ResampleLine resampleLine) {
  const auto size = static_cast<std::size_t>(newSize);
  if (size <= values.size()) {
    for (Int64 line = 0; line < lineCount; ++line) {
      resampleLine(line, values.data());
    }
    values.resize(size);
    return;
  }
  std::vector<Real> grown;
  reserveLarge(grown, size);
  grown.resize(size);
  for (Int64 line = 0; line < lineCount; ++line) {
    resampleLine(line, grown.data());
  }
  values = std::move(grown);
}

}  // namespace

bool spaceAnglesEvenly(RawGrid& grid, bool closesCircle) {
  std::vector<Real>& values = grid.values;
  const Int64 columns = grid.verticalCount;
  const Int64 rows = grid.horizontalCount;
  if (columns < 1 || rows < 1 || static_cast<Int64>(values.size()) != columns * rows) {
    return false;
  }
  const Int64 mostValues = std::max(columns * rows, kMostResampledValues);

  const std::vector<double> vertical(grid.verticalAngles.begin(), grid.verticalAngles.end());
  const bool verticalResampled = needsResampling(vertical, columns);
  if (verticalResampled) {
    const Int64 nodes = nodeCount(vertical, std::min(kMostNodes, mostValues / rows));
    LineResampler line(vertical, nodes);
    resampleLines(values, rows * nodes, rows, [&](Int64 row, Real* out) {
      line.resample(&values[static_cast<std::size_t>(row * columns)], 1,
                    static_cast<std::size_t>(columns), out + row * nodes, 1);
    });
    grid.verticalCount = static_cast<Int32>(nodes);
  }

  const Int64 width = grid.verticalCount;
  std::vector<double> horizontal(grid.horizontalAngles.begin(), grid.horizontalAngles.end());
  const bool closing =
      closesCircle && !horizontal.empty() && horizontal.back() < horizontal.front() + 360;
  if (closing) {
    horizontal.push_back(horizontal.front() + 360);
  }
  if (!needsResampling(horizontal, closing ? rows + 1 : rows)) {
    return verticalResampled;
  }
  const Int64 nodes = nodeCount(horizontal, std::min(kMostNodes, mostValues / width));
  LineResampler line(horizontal, nodes);
  resampleLines(values, nodes * width, width, [&](Int64 column, Real* out) {
    line.resample(&values[static_cast<std::size_t>(column)], static_cast<std::size_t>(width),
                  static_cast<std::size_t>(rows), out + column, static_cast<std::size_t>(width));
  });
  grid.horizontalCount = static_cast<Int32>(nodes);
  if (closing) {
    grid.closingAngle = 360;
  }
  return true;
}
