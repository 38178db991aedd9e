#include "photometry/figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The angles at which a grid's values were measured, with the planes unfolded around the circle.
class GridAngles {
 public:
  explicit GridAngles(const Luminaire& luminaire) {
    const RawGrid& grid = luminaire.grid;
    if (std::ssize(grid.verticalAngles) == grid.verticalCount) {
      vertical_.assign(grid.verticalAngles.begin(), grid.verticalAngles.end());
    } else {
      evenly(vertical_, luminaire.verticalRange == kUpperHalfOnly ? 90 : 0,
             luminaire.verticalRange == kLowerHalf ? 90 : 180, grid.verticalCount);
    }
    std::vector<double> planes;
    if (std::ssize(grid.horizontalAngles) == grid.horizontalCount) {
      planes.assign(grid.horizontalAngles.begin(), grid.horizontalAngles.end());
    } else {
      evenPlanes(luminaire.horizontalSymmetry, grid.horizontalCount, planes);
    }
    unfold(luminaire.horizontalSymmetry, planes);
  }

  const std::vector<double>& vertical() const { return vertical_; }
  // Rising angles from the first to 360 degrees after it, and the grid row that each stands for.
  const std::vector<double>& planeAngles() const { return planeAngles_; }
  const std::vector<Int32>& planeRows() const { return planeRows_; }
  // The angle of a grid row, as the file gives it.
  double rowAngle(Int32 row) const { return rowAngles_[static_cast<std::size_t>(row)]; }

 private:
  static void evenly(std::vector<double>& angles, double first, double last, Int64 count) {
    for (Int64 i = 0; i < count; ++i) {
      angles.push_back(count > 1 ? first + (last - first) * static_cast<double>(i) /
                                               static_cast<double>(count - 1)
                                 : first);
    }
  }

  // Rows whose angles the file does not give: evenly over the part of the circle they cover; a
  // full circle's last row stands for 360 degrees less one step.
  static void evenPlanes(HorizontalSymmetry symmetry, Int32 rows, std::vector<double>& planes) {
    switch (symmetry) {
      case kHalfCircle0To180:
        return evenly(planes, 0, 180, rows);
      case kHalfCircle90To270:
        return evenly(planes, 90, 270, rows);
      case kQuadrant0To90:
        return evenly(planes, 0, 90, rows);
      case kSingleRow:
      case kFullCircle:
        for (Int32 i = 0; i < rows; ++i) {
          planes.push_back(360.0 * i / rows);
        }
        return;
    }
  }

  // A row that lies on a mirror plane is its own image: an angle that does not rise is left out.
  void add(double angle, Int32 row) {
    if (planeAngles_.empty() || angle > planeAngles_.back()) {
      planeAngles_.push_back(angle);
      planeRows_.push_back(row);
    }
  }

  // The covered planes, then their mirror images, to the first angle plus 360 degrees.
  void unfold(HorizontalSymmetry symmetry, const std::vector<double>& planes) {
    rowAngles_ = planes;
    const Int32 count = static_cast<Int32>(planes.size());
    if (count == 0) {
      return;
    }
    const auto at = [&](Int32 row) { return planes[static_cast<std::size_t>(row)]; };
    if (symmetry == kSingleRow || count == 1) {
      add(at(0), 0);
      add(at(0) + 360, 0);
      return;
    }
    for (Int32 row = 0; row < count; ++row) {
      add(at(row), row);
    }
    switch (symmetry) {
      case kHalfCircle0To180:
      case kHalfCircle90To270: {
        // Mirrored (C to 2 m - C) through the plane of the first and last angle: 0..180 through
        // C0-C180 (m = 0), -90..90 and 90..270 through C90-C270 (m = 90).
        const double m = symmetry == kHalfCircle0To180 && at(0) >= 0 ? 0 : 90;
        for (Int32 row = count - 1; row >= 0; --row) {
          const double mirrored = 2 * m - at(row);
          add(mirrored <= at(0) ? mirrored + 360 : mirrored, row);
        }
        break;
      }
      case kQuadrant0To90:
        for (Int32 row = count - 1; row >= 0; --row) {
          add(180 - at(row), row);
        }
        for (Int32 row = 0; row < count; ++row) {
          add(180 + at(row), row);
        }
        for (Int32 row = count - 1; row >= 0; --row) {
          add(360 - at(row), row);
        }
        break;
      case kSingleRow:
      case kFullCircle:
        break;
    }
    add(at(0) + 360, 0);
  }

  std::vector<double> vertical_;
  std::vector<double> rowAngles_;
  std::vector<double> planeAngles_;
  std::vector<Int32> planeRows_;
};

// Weights w such that the sum of w[j] * I[j] over a row is the integral of I(gamma) sin(gamma)
// from 0 to `to` degrees, I linear between the measured angles. Over [g0, g1] of length h,
// I = I0 + (I1 - I0) (g - g0) / h, and the antiderivative of (g - g0) sin g is
// sin g - (g - g0) cos g.
std::vector<double> gammaWeights(const std::vector<double>& angles, double to) {
  std::vector<double> weights(angles.size(), 0.0);
  const double end = to * kDegree;
  double g0 = angles.empty() ? 0 : angles[0] * kDegree;
  double sin0 = std::sin(g0);
  double cos0 = std::cos(g0);
  for (std::size_t j = 0; j + 1 < angles.size() && g0 < end; ++j) {
    const double g1 = angles[j + 1] * kDegree;
    const double b = std::min(g1, end);
    const double sinB = std::sin(b);
    const double cosB = std::cos(b);
    const double slope = (sinB - (b - g0) * cosB - sin0) / (g1 - g0);
    weights[j] += cos0 - cosB - slope;
    weights[j + 1] += slope;
    g0 = g1;
    sin0 = b == g1 ? sinB : std::sin(g1);
    cos0 = b == g1 ? cosB : std::cos(g1);
  }
  return weights;
}

// The sum of w[j] * I[j] over the first w.size() values of a row, in four running sums so that
// each addition need not wait for the one before.
double rowIntegral(const Real* row, const std::vector<double>& w) {
  std::array<double, 4> sums{};
  const std::size_t count = w.size();
  std::size_t j = 0;
  for (; j + sums.size() <= count; j += sums.size()) {
    for (std::size_t lane = 0; lane < sums.size(); ++lane) {
      sums[lane] += w[j + lane] * row[j + lane];
    }
  }
  for (; j < count; ++j) {
    sums[0] += w[j] * row[j];
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// The trapezoid over the unfolded planes, the circle closed.
double aroundCircle(const GridAngles& angles, const std::vector<double>& rowFlux) {
  const std::vector<double>& planes = angles.planeAngles();
  const std::vector<Int32>& rows = angles.planeRows();
  double sum = 0;
  for (std::size_t k = 0; k + 1 < planes.size(); ++k) {
    sum += (planes[k + 1] - planes[k]) * kDegree *
           (rowFlux[static_cast<std::size_t>(rows[k])] +
            rowFlux[static_cast<std::size_t>(rows[k + 1])]) /
           2;
  }
  return sum;
}

bool sphereAngles(const Luminaire& luminaire, const GridAngles& angles) {
  const RawGrid& grid = luminaire.grid;
  return luminaire.photometricType == kTypeC && grid.horizontalCount >= 1 &&
         grid.verticalCount >= 2 &&
         std::ssize(grid.values) == Int64{grid.horizontalCount} * grid.verticalCount &&
         angles.vertical().front() >= 0 && angles.vertical().back() <= 180;
}

UnitFlux unitFlux(const Luminaire& luminaire, const GridAngles& angles) {
  if (!sphereAngles(luminaire, angles)) {
    return {};
  }
  const RawGrid& grid = luminaire.grid;
  const std::vector<double> total = gammaWeights(angles.vertical(), 180);
  std::vector<double> downward = gammaWeights(angles.vertical(), 90);
  // Its weights end at the first angle from 90 degrees on.
  while (!downward.empty() && downward.back() == 0) {
    downward.pop_back();
  }
  const std::size_t columns = static_cast<std::size_t>(grid.verticalCount);
  std::vector<double> totalRows;
  std::vector<double> downwardRows;
  for (std::size_t row = 0; row < static_cast<std::size_t>(grid.horizontalCount); ++row) {
    const Real* values = grid.values.data() + row * columns;
    totalRows.push_back(rowIntegral(values, total));
    downwardRows.push_back(rowIntegral(values, downward));
  }
  return {aroundCircle(angles, totalRows), aroundCircle(angles, downwardRows)};
}

// A direction from its plane C and its angle gamma from straight down, in degrees.
using Direction = std::array<double, 3>;

Direction directionOf(double c, double gamma) {
  const double s = std::sin(gamma * kDegree);
  return {s * std::cos(c * kDegree), s * std::sin(c * kDegree), -std::cos(gamma * kDegree)};
}

// The grid's intensity in any direction, in file units: linear between the measured angles, 0
// outside the measured vertical range.
class Intensity {
 public:
  Intensity(const Luminaire& luminaire, const GridAngles& angles)
      : values_(luminaire.grid.values),
        columns_(static_cast<std::size_t>(luminaire.grid.verticalCount)),
        angles_(angles) {}

  double at(const Direction& d) const {
    const double gamma = std::acos(std::clamp(-d[2], -1.0, 1.0)) / kDegree;
    const std::vector<double>& vertical = angles_.vertical();
    if (gamma < vertical.front() || gamma > vertical.back()) {
      return 0;
    }
    const std::vector<double>& planes = angles_.planeAngles();
    double c = std::atan2(d[1], d[0]) / kDegree;
    c = planes.front() + std::fmod(std::fmod(c - planes.front(), 360.0) + 360.0, 360.0);
    const auto [k, cWeight] = bracket(planes, c);
    const std::pair<std::size_t, double> column = bracket(vertical, gamma);
    const auto row = [&](std::size_t index) {
      const Real* values = values_.data() +
                           static_cast<std::size_t>(angles_.planeRows()[index]) * columns_ +
                           column.first;
      const double next = column.first + 1 < columns_ ? values[1] : values[0];
      return values[0] + column.second * (next - values[0]);
    };
    const double first = row(k);
    return planes.size() < 2 ? first : first + cWeight * (row(k + 1) - first);
  }

 private:
  // The interval [angles[i], angles[i + 1]] that holds x, and where x lies in it (0 to 1).
  static std::pair<std::size_t, double> bracket(const std::vector<double>& angles, double x) {
    if (angles.size() < 2) {
      return {0, 0};
    }
    const auto upper = std::upper_bound(angles.begin() + 1, angles.end() - 1, x);
    const std::size_t i = static_cast<std::size_t>(upper - angles.begin()) - 1;
    const double weight = (x - angles[i]) / (angles[i + 1] - angles[i]);
    return {i, std::clamp(weight, 0.0, 1.0)};
  }

  const std::vector<Real>& values_;
  std::size_t columns_;
  const GridAngles& angles_;
};

// Walks a great circle from the peak in direction `toward` (both unit vectors at right angles),
// and gives, for each threshold, the angle at which the intensity first falls below it; NaN when
// it does not within 180 degrees.
template <std::size_t kCount>
std::array<double, kCount> fallOff(const Intensity& intensity, const Direction& peak,
                                   const Direction& toward,
                                   const std::array<double, kCount>& thresholds, double step) {
  std::array<double, kCount> angles;
  angles.fill(kNoFigure);
  // The direction at t degrees from the peak: cos t peak + sin t toward, the cosine and sine
  // carried from step to step by the rotation through one step.
  const double stepCos = std::cos(step * kDegree);
  const double stepSin = std::sin(step * kDegree);
  double c = 1;
  double s = 0;
  const auto at = [&] {
    return intensity.at(
        {peak[0] * c + toward[0] * s, peak[1] * c + toward[1] * s, peak[2] * c + toward[2] * s});
  };
  std::size_t open = kCount;
  double before = at();
  for (double t = step; open > 0 && t <= 180 + step / 2; t += step) {
    const double turned = c * stepCos - s * stepSin;
    s = s * stepCos + c * stepSin;
    c = turned;
    const double value = at();
    for (std::size_t i = 0; i < kCount; ++i) {
      if (std::isnan(angles[i]) && value < thresholds[i]) {
        // Where the line between the two samples crosses the threshold: the step is at most the
        // grid's, over which the interpolated intensity is close to linear.
        angles[i] = t - step * (1 - (before - thresholds[i]) / (before - value));
        --open;
      }
    }
    before = value;
  }
  return angles;
}

// The smallest step between measured angles, at most a degree: a walk along a plane then meets
// every node, between which the intensity is linear.
double walkStep(const GridAngles& angles) {
  double smallest = 1;
  for (const std::vector<double>* list : {&angles.vertical(), &angles.planeAngles()}) {
    for (std::size_t i = 0; i + 1 < list->size(); ++i) {
      smallest = std::min(smallest, (*list)[i + 1] - (*list)[i]);
    }
  }
  return std::max(smallest, 0.01);
}

// The beam and field angles through the peak, relative to reference: the sums of the angles at
// which the intensity falls on either side.
void spreadThroughPeak(const Intensity& intensity, const Direction& peak, const Direction& along,
                       const Direction& across, double peakValue, double centreValue, double step,
                       Figures& figures) {
  const std::array<double, 4> thresholds = {0.5 * peakValue, 0.1 * peakValue, 0.5 * centreValue,
                                            0.1 * centreValue};
  const auto sides = [&](const Direction& toward) {
    const Direction away = {-toward[0], -toward[1], -toward[2]};
    const std::array<double, 4> one = fallOff(intensity, peak, toward, thresholds, step);
    const std::array<double, 4> other = fallOff(intensity, peak, away, thresholds, step);
    std::array<double, 4> sum;
    for (std::size_t i = 0; i < sum.size(); ++i) {
      sum[i] = one[i] + other[i];
    }
    return sum;
  };
  const std::array<double, 4> alongSums = sides(along);
  const std::array<double, 4> acrossSums = sides(across);
  figures.ies = {{alongSums[0], alongSums[1]}, {acrossSums[0], acrossSums[1]}};
  if (centreValue != peakValue && centreValue > 0) {
    figures.cie = {{alongSums[2], alongSums[3]}, {acrossSums[2], acrossSums[3]}};
  }
}

void lampFigures(const Luminaire& luminaire, Figures& figures) {
  if (luminaire.lampSets.empty()) {
    return;
  }
  figures.lampCount = 0;
  figures.lampLumens = 0;
  figures.watts = 0;
  for (const LampSet& set : luminaire.lampSets) {
    figures.lampCount += set.count;
    figures.lampLumens += set.lumens;
    figures.watts += set.watts;
  }
  if (luminaire.absolute) {
    figures.lampLumens = kNoFigure;
  }
}

}  // namespace

UnitFlux unitFluxOf(const Luminaire& luminaire) {
  return unitFlux(luminaire, GridAngles(luminaire));
}

Figures figuresOf(const Luminaire& luminaire) {
  Figures figures;
  lampFigures(luminaire, figures);
  const GridAngles angles(luminaire);
  const RawGrid& grid = luminaire.grid;
  // The read found the largest value; the first place where it stands is the peak.
  const auto peak = std::find(grid.values.begin(), grid.values.end(), grid.largest);
  if (!luminaire.read() || !sphereAngles(luminaire, angles) || peak == grid.values.end()) {
    return figures;
  }
  figures.computed = true;
  const double scale = luminaire.candelaScale;
  const UnitFlux unit = unitFlux(luminaire, angles);
  figures.flux = unit.total * scale;
  if (!luminaire.absolute) {
    figures.efficiency = figures.flux / figures.lampLumens;
  }
  if (luminaire.format == kEulumdatFormat) {
    figures.lightOutputRatio = unit.total / 1000 * 100;
    figures.downwardFluxFraction = unit.downward / unit.total * 100;
  }

  const std::size_t peakIndex = static_cast<std::size_t>(peak - grid.values.begin());
  const std::size_t columns = static_cast<std::size_t>(grid.verticalCount);
  const double peakValue = *peak;
  figures.peakCandela = peakValue * scale;
  figures.peakCandelaPerKilolumen =
      luminaire.format == kEulumdatFormat
          ? peakValue
          : figures.peakCandela * 1000 / (luminaire.absolute ? figures.flux : figures.lampLumens);
  figures.peakGamma = angles.vertical()[peakIndex % columns];
  figures.peakAtNadir = figures.peakGamma == 0;
  figures.peakC =
      figures.peakAtNadir ? 0 : angles.rowAngle(static_cast<Int32>(peakIndex / columns));

  const Intensity intensity(luminaire, angles);
  const Direction peakDirection = directionOf(figures.peakC, figures.peakGamma);
  const Direction along = directionOf(figures.peakC, figures.peakGamma + 90);
  const Direction across = directionOf(figures.peakC + 90, 90);
  const double centreValue = intensity.at(directionOf(0, 0));
  figures.centreCandela = centreValue * scale;
  spreadThroughPeak(intensity, peakDirection, along, across, peakValue, centreValue,
                    walkStep(angles), figures);

  figures.efficacy = figures.flux / figures.watts;
  figures.peakToMean = 4 * std::numbers::pi * figures.peakCandela / figures.flux;
  return figures;
}

std::vector<double> candelaTowards(const Luminaire& luminaire,
                                   const std::vector<std::array<double, 3>>& directions) {
  const GridAngles angles(luminaire);
  const double scale = luminaire.candelaScale;
  if (!luminaire.read() || !sphereAngles(luminaire, angles) || !std::isfinite(scale)) {
    return {};
  }
  const Intensity intensity(luminaire, angles);
  std::vector<double> candela;
  candela.reserve(directions.size());
  for (const Direction& d : directions) {
    const double length = std::hypot(d[0], d[1], d[2]);
    candela.push_back(intensity.at({d[0] / length, d[1] / length, d[2] / length}) * scale);
  }
  return candela;
}

namespace {

// The largest difference between two planes at one angle, relative to the grid's largest value.
double planeDifference(const RawGrid& grid) {
  const std::size_t columns = static_cast<std::size_t>(grid.verticalCount);
  double largest = 0;
  for (std::size_t column = 0; column < columns; ++column) {
    Real low = grid.values[column];
    Real high = low;
    for (std::size_t index = column; index < grid.values.size(); index += columns) {
      low = std::min(low, grid.values[index]);
      high = std::max(high, grid.values[index]);
    }
    largest = std::max(largest, double{high} - low);
  }
  return largest / grid.largest;
}

std::string percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g %%", value);
  return text;
}

}  // namespace

std::vector<std::string> contradictionsOf(const Luminaire& luminaire) {
  std::vector<std::string> texts;
  if (!luminaire.read()) {
    return texts;
  }
  constexpr double kPoint = 1;
  const GridAngles angles(luminaire);
  const UnitFlux unit = unitFlux(luminaire, angles);
  const bool eulumdat = luminaire.format == kEulumdatFormat;
  const auto compare = [&](const char* name, double stated, double computed) {
    if (std::fabs(stated - computed) > kPoint) {
      texts.push_back(std::string("EULUMDAT: ") + name + " stated " + percent(stated) +
                      ", its intensities give " + percent(computed));
    }
  };
  if (eulumdat) {
    compare("light output ratio", luminaire.statedLightOutputRatio, unit.total / 10);
    compare("downward flux fraction", luminaire.statedDownwardFluxFraction,
            unit.downward / unit.total * 100);
  }
  Figures lamps;
  lampFigures(luminaire, lamps);
  const double efficiency =
      eulumdat ? unit.total / 10 : unit.total * luminaire.candelaScale / lamps.lampLumens * 100;
  if (!luminaire.absolute && efficiency > 100 + kPoint) {
    texts.push_back(std::string(eulumdat ? "EULUMDAT" : "IES") +
                    ": efficiency above 100 %: its intensities give " + percent(efficiency) +
                    " of its lamps' flux");
  }
  constexpr double kSymmetricWithin = 0.05;
  if (luminaire.statesVerticalAxisSymmetry && luminaire.grid.horizontalCount > 1 &&
      planeDifference(luminaire.grid) > kSymmetricWithin) {
    texts.push_back(
        "EULUMDAT: its type says symmetric about the vertical axis, but its planes "
        "differ by up to " +
        percent(planeDifference(luminaire.grid) * 100) + " of the peak");
  }
  return texts;
}
