// Photometric type B files converted to type C grids: the direction formulas, a tilted beam that
// lands where it was measured, the flux kept, and which angle lists read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "photometry/type_b_conversion.h"
#include "shading/render_grid.h"
#include "shading/shade.h"
#include "support/load_luminaire.h"
#include "support/luminaire_text.h"

namespace {

using Direction = std::array<double, 3>;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr const char* kNote = "IES: photometric type B converted to type C";

double sinDegrees(double angle) {
  return std::sin(angle * kRadiansPerDegree);
}
double cosDegrees(double angle) {
  return std::cos(angle * kRadiansPerDegree);
}

// Unit vectors with z up; both photometric axes point straight down.
Direction typeCDirection(double c, double gamma) {
  return {sinDegrees(gamma) * cosDegrees(c), sinDegrees(gamma) * sinDegrees(c), -cosDegrees(gamma)};
}
Direction typeBDirection(double h, double v) {
  return {sinDegrees(v), cosDegrees(v) * sinDegrees(h), -cosDegrees(v) * cosDegrees(h)};
}

double dot(const Direction& a, const Direction& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A beam around a tilted axis: 1 on the axis, falling smoothly to 0 at 50 degrees from it.
struct Beam {
  Direction axis;
  double operator()(const Direction& d) const {
    const double edge = cosDegrees(50);
    const double inside = std::max(0.0, (dot(d, axis) - edge) / (1 - edge));
    return inside * inside;
  }
};

std::vector<double> steps(double first, double last, double step) {
  std::vector<double> angles;
  for (double angle = first; angle <= last + 1e-9; angle += step) {
    angles.push_back(angle);
  }
  return angles;
}

// A type B grid of the beam at the given angles, a row per horizontal angle.
RawGrid typeBGrid(const std::vector<double>& horizontal, const std::vector<double>& vertical,
                  const Beam& beam) {
  RawGrid grid;
  grid.horizontalCount = static_cast<Int32>(horizontal.size());
  grid.verticalCount = static_cast<Int32>(vertical.size());
  grid.horizontalAngles.assign(horizontal.begin(), horizontal.end());
  grid.verticalAngles.assign(vertical.begin(), vertical.end());
  for (const double h : horizontal) {
    for (const double v : vertical) {
      grid.values.push_back(static_cast<Real>(beam(typeBDirection(h, v))));
    }
  }
  grid.largest = largestOf(grid.values);
  return grid;
}

// The trapezoid rule along angles, for the value at each index.
template <typename ValueAt>
double trapezoid(const std::vector<double>& angles, ValueAt valueAt) {
  double sum = 0;
  for (std::size_t i = 1; i < angles.size(); ++i) {
    sum += (valueAt(i - 1) + valueAt(i)) / 2 * (angles[i] - angles[i - 1]) * kRadiansPerDegree;
  }
  return sum;
}

// The flux of a type B grid: the intensity over the sphere, whose element is cos V dV dH. A list
// from 0 stands for both signs.
double typeBFlux(const RawGrid& grid) {
  const std::vector<double> horizontal(grid.horizontalAngles.begin(), grid.horizontalAngles.end());
  const std::vector<double> vertical(grid.verticalAngles.begin(), grid.verticalAngles.end());
  const double flux = trapezoid(horizontal, [&](std::size_t h) {
    return trapezoid(vertical, [&](std::size_t v) {
      return grid.values[h * vertical.size() + v] * cosDegrees(vertical[v]);
    });
  });
  return flux * (horizontal.front() == 0 ? 2 : 1) * (vertical.front() == 0 ? 2 : 1);
}

// The flux of a full-circle type C grid over 0 to 180 degrees: the element is sin gamma dgamma dC.
double typeCFlux(const RawGrid& grid) {
  const std::vector<double> c = steps(0, 360, 360.0 / (grid.horizontalCount - 1));
  const std::vector<double> gamma = steps(0, 180, 180.0 / (grid.verticalCount - 1));
  return trapezoid(c, [&](std::size_t row) {
    return trapezoid(gamma, [&](std::size_t column) {
      return grid.values[row * gamma.size() + column] * sinDegrees(gamma[column]);
    });
  });
}

// Files of the beam: whole, and laterally symmetric or symmetric in V (a list from 0), whose beam
// axis lies in the mirror plane.
struct BeamCase {
  const char* name;
  std::vector<double> horizontal;
  std::vector<double> vertical;
  double axisH;
  double axisV;
};

std::vector<BeamCase> beamCases() {
  const std::vector<double> whole = steps(-90, 90, 5);
  const std::vector<double> half = steps(0, 90, 5);
  return {
      {"whole", whole, whole, 30, 20},
      {"laterally symmetric", half, whole, 0, 25},
      {"symmetric in V", whole, half, 30, 0},
      {"symmetric both ways, finer vertical steps", half, steps(0, 90, 2.5), 0, 0},
  };
}

}  // namespace

// typeBAnglesOf inverts the forward formulas, γ = arccos(cos V cos H) and
// C = atan2(cos V sin H, sin V), and names the same direction, away from the main planes too.
TEST(TypeBConversionTest, DirectionFormulasRoundTrip) {
  for (double c = 0; c < 360; c += 7.5) {
    for (double gamma = 1; gamma < 180; gamma += 6.5) {
      SCOPED_TRACE(testing::Message() << "C " << c << ", gamma " << gamma);
      const TypeBAngles b = typeBAnglesOf(c, gamma);
      const Direction expected = typeCDirection(c, gamma);
      const Direction got = typeBDirection(b.horizontal, b.vertical);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i], expected[i], 1e-12);
      }
      const double cosV = cosDegrees(b.vertical);
      const double backGamma = std::acos(cosV * cosDegrees(b.horizontal)) / kRadiansPerDegree;
      const double backC =
          std::atan2(cosV * sinDegrees(b.horizontal), sinDegrees(b.vertical)) / kRadiansPerDegree;
      EXPECT_NEAR(backGamma, gamma, 1e-9);
      EXPECT_NEAR(std::remainder(backC - c, 360), 0, 1e-9);
    }
  }
}

// Where the type B axes land: the photometric axis straight down, V towards C0 and C180, H
// towards C90 and C270.
TEST(TypeBConversionTest, TheAxesLandOnTheMainPlanes) {
  struct Case {
    double c;
    double gamma;
    double h;
    double v;
  };
  const Case cases[] = {
      {0, 0, 0, 0},    {0, 90, 0, 90},    {180, 90, 0, -90}, {0, 30, 0, 30},
      {90, 90, 90, 0}, {270, 45, -45, 0}, {90, 150, 150, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "C " << c.c << ", gamma " << c.gamma);
    const TypeBAngles b = typeBAnglesOf(c.c, c.gamma);
    if (std::abs(c.v) != 90) {  // every H meets at the poles of the type B axes
      EXPECT_NEAR(b.horizontal, c.h, 1e-9);
    }
    EXPECT_NEAR(b.vertical, c.v, 1e-9);
  }
}

// A type B file of a beam around a tilted axis shades, once loaded, as the beam does in the type C
// direction of each texture point, within the error of interpolating 5 degree steps (about 1% of
// the peak for this beam). The rows keep the file's own counts.
TEST(TypeBConversionTest, ATiltedBeamShadesWhereItWasMeasured) {
  for (const BeamCase& c : beamCases()) {
    SCOPED_TRACE(c.name);
    const Beam beam{typeBDirection(c.axisH, c.axisV)};
    IesFile file{.photometricType = "2", .vertical = c.vertical, .horizontal = c.horizontal};
    file.fill([&](int h, int v) {
      return std::round(1e4 * beam(typeBDirection(c.horizontal[h], c.vertical[v]))) / 10;
    });
    Loaded loaded = loadText("flood.ies", file.text());
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    EXPECT_EQ(loaded.status, kNote);
    EXPECT_TRUE(loaded.console.empty());
    EXPECT_EQ(loaded.data.horizontalSymmetry, kFullCircle);
    EXPECT_EQ(loaded.data.verticalRange, kFullRange);
    ASSERT_EQ(loaded.data.infoValues.size(), 5u);  // the lamp rows
    EXPECT_EQ(loaded.data.infoValues[2].Std(), std::to_string(c.vertical.size()));
    EXPECT_EQ(loaded.data.infoValues[3].Std(), std::to_string(c.horizontal.size()));

    const RenderGrid grid(std::move(loaded.data));
    double worst = 0;
    for (int i = 0; i <= 96; ++i) {
      for (int j = 0; j <= 48; ++j) {
        const double u = i / 96.0;
        const double v = j / 48.0;
        Vector position{static_cast<Real>(u), static_cast<Real>(v), 0};
        const double shaded = shadeSample(grid, position);
        const double expected = beam(typeCDirection(360 * u, 180 * (1 - v)));
        worst = std::max(worst, std::abs(shaded - expected));
      }
    }
    EXPECT_LT(worst, 0.02);
  }
}

// The converted grid carries the type B grid's flux, within 1%.
TEST(TypeBConversionTest, TheFluxIsKept) {
  for (const BeamCase& c : beamCases()) {
    SCOPED_TRACE(c.name);
    const RawGrid typeB =
        typeBGrid(c.horizontal, c.vertical, Beam{typeBDirection(c.axisH, c.axisV)});
    RawGrid converted = typeB;
    convertTypeBToTypeC(converted);
    EXPECT_EQ(converted.horizontalCount, 361);
    EXPECT_EQ(converted.verticalCount, 181);
    EXPECT_EQ(converted.closingAngle, 360);
    ASSERT_EQ(converted.values.size(),
              static_cast<std::size_t>(converted.horizontalCount) * converted.verticalCount);
    EXPECT_NEAR(typeCFlux(converted) / typeBFlux(typeB), 1, 0.01);
  }
}

// Which angle lists a type B file may have, and the grid each gives: steps of 1 degree or of the
// file's finest step, at least a quarter degree in a small file.
TEST(TypeBConversionTest, AngleListsThatReadAndTheGridTheyGive) {
  struct Case {
    const char* name;
    std::vector<double> horizontal;
    std::vector<double> vertical;
    const char* status;
    Int32 rows;  // after conversion, 0 on failure
    Int32 columns;
  };
  const char* badVertical = "IES: invalid vertical angle range";
  const char* badHorizontal = "IES: invalid horizontal angle range";
  const Case cases[] = {
      {"both from 0", {0, 45, 90}, {0, 45, 90}, kNote, 361, 181},
      {"-180 to 180", {-180, 0, 180}, {-90, 90}, kNote, 361, 181},
      {"one horizontal angle 0", {0}, {-90, 0, 90}, kNote, 361, 181},
      {"steps of half a degree", {-90, 90}, steps(-90, 90, 0.5), kNote, 721, 361},
      {"one tiny step", {-90, 90}, {-90, 0, 1e-3, 90}, kNote, 1441, 721},
      {"vertical angles beyond 90", {0, 90}, {-90, 0, 100}, badVertical, 0, 0},
      {"one vertical angle", {0, 90}, {0}, badVertical, 0, 0},
      {"horizontal angles beyond 180", {-190, 0, 90}, {0, 90}, badHorizontal, 0, 0},
      {"one horizontal angle other than 0", {30}, {0, 90}, badHorizontal, 0, 0},
      {"falling angles",
       {0, 90},
       {0, 90, 45},
       "IES: vertical or horizontal angles not strictly rising",
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IesFile file{.photometricType = "2", .vertical = c.vertical, .horizontal = c.horizontal};
    file.fill([](int h, int v) { return 100 + h + v; });
    const Loaded loaded = loadText("flood.ies", file.text());
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_EQ(loaded.result, c.rows > 0 ? 1 : 0);
    if (c.rows > 0) {
      EXPECT_EQ(loaded.data.horizontalCount, c.rows);
      EXPECT_EQ(loaded.data.verticalCount, c.columns);
    }
  }
}

// A direction outside the measured angles is black; a single horizontal angle 0 holds for every
// horizontal angle.
TEST(TypeBConversionTest, OnlyTheMeasuredDirectionsAreLit) {
  struct Case {
    const char* name;
    std::vector<double> horizontal;
    double c;
    double gamma;
    bool lit;
  };
  const Case cases[] = {
      {"inside H 45", {0, 45}, 90, 30, true},
      {"beyond H 45", {0, 45}, 90, 60, false},
      {"beyond H 45 on the other side", {0, 45}, 270, 60, false},
      {"straight up", {0, 45}, 0, 180, false},
      {"one angle, H 150", {0}, 90, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IesFile file{.photometricType = "2", .vertical = {-90, 0, 90}, .horizontal = c.horizontal};
    file.fill([](int, int) { return 100; });
    Loaded loaded = loadText("flood.ies", file.text());
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    const RenderGrid grid(std::move(loaded.data));
    Vector position{static_cast<Real>(c.c / 360), static_cast<Real>(1 - c.gamma / 180), 0};
    EXPECT_EQ(shadeSample(grid, position) > 0.5, c.lit);
  }
}
