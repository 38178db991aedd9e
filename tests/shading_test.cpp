#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "shading/shade.h"
#include "shading/texture_mapping.h"
#include "support/load_luminaire.h"
#include "support/luminaire_text.h"
#include "support/small_record.h"

namespace {

constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

// Rounding allowance for a result near expected, in the precision of Real.
double tolerance(double expected) {
  return 64 * std::numeric_limits<Real>::epsilon() * std::max(1.0, std::abs(expected));
}

// A grid of rows x columns values, full circle and full vertical range; value (i, j) is
// valueAt(i, j).
template <typename ValueAt>
RenderGrid grid(Int32 rows, Int32 columns, ValueAt valueAt) {
  RenderGrid data;
  data.verticalCount = columns;
  data.horizontalCount = rows;
  for (Int32 i = 0; i < rows; ++i) {
    for (Int32 j = 0; j < columns; ++j) {
      data.values.push_back(static_cast<Real>(valueAt(i, j)));
    }
  }
  return data;
}

// Element k holds k.
RenderGrid elementNumbers(Int32 rows, Int32 columns) {
  return grid(rows, columns, [columns](Int32 i, Int32 j) { return i * columns + j; });
}

RenderGrid withKinds(RenderGrid data, HorizontalSymmetry horizontalSymmetry,
                     VerticalRange verticalRange) {
  data.horizontalSymmetry = horizontalSymmetry;
  data.verticalRange = verticalRange;
  return data;
}

Real shadeAt(const RenderGrid& data, Real u, Real v) {
  Vector position{u, v, 0};
  return shadeSample(data, position);
}

}  // namespace

TEST(ShadeSampleTest, InterpolatesBicubicallyWithTheEdgeRules) {
  struct Case {
    const char* name;
    RenderGrid data;
    Real u;
    Real v;
    double expected;
  };
  RenderGrid overshoot = grid(5, 5, [](Int32 i, Int32 j) { return i == 1 && j == 2 ? 1 : 0; });
  const Case cases[] = {
      {"inner cell reproduces a cubic", elementNumbers(5, 5), 0.4, 0.45, 10.2},
      {"row before missing", elementNumbers(4, 4), 0.3, 0.6, 4.734264},
      {"first cell", elementNumbers(4, 4), 0.1, 0.9, 1.18896375},
      {"last cell", elementNumbers(4, 4), 0.9, 0.1, 13.81103625},
      {"overshoot is not clamped", overshoot, 0.625, 0.375, -0.03515625},
      {"last corner", elementNumbers(5, 5), 1, 0, 24},
      {"constant grid, inside", grid(3, 4, [](Int32, Int32) { return 0.7; }), 0.37, 0.81, 0.7},
      {"constant grid, edge", grid(3, 4, [](Int32, Int32) { return 0.7; }), 0.02, 0.5, 0.7},
      {"constant grid, corner", grid(3, 4, [](Int32, Int32) { return 0.7; }), 1, 1, 0.7},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(shadeAt(c.data, c.u, c.v), c.expected, tolerance(c.expected)) << c.name;
  }
}

TEST(ShadeSampleTest, AGridPointAtTheCellsFirstCornerIsReadExactly) {
  const RenderGrid data = elementNumbers(5, 5);
  EXPECT_EQ(shadeAt(data, 0, 1), 0);
  EXPECT_EQ(shadeAt(data, 0.25, 0.5), 7);  // row 1, column 2
  EXPECT_EQ(shadeAt(data, 0.75, 0.75), 16);
}

TEST(LocateCellTest, StaysInsideTheGrid) {
  struct Case {
    Int32 verticalCount;
    Int32 horizontalCount;
    Real x;
    Real y;
    Int32 col;
    Int32 row;
    double b;
    double d;
  };
  const Case cases[] = {
      {5, 5, 1, 1, 4, 4, 1, 1},
      {5, 5, 0, 0, 1, 1, 0, 0},
      {5, 5, 0.5, 0.25, 3, 2, 0, 0},
      {4, 4, 0.4, 0.7, 2, 3, 0.2, 0.1},
      {2, 2, 0, 0, 1, 1, 0, 0},
      {2, 2, 0.3, 0.6, 1, 1, 0.3, 0.6},
      {2, 2, 1, 1, 1, 1, 1, 1},
      {181, 73, 1, 1, 180, 72, 1, 1},
      {181, 73, 0.999, 0, 180, 1, 0.82, 0},
  };
  for (const Case& c : cases) {
    const GridCell cell = locateCell(c.verticalCount, c.horizontalCount, c.x, c.y);
    SCOPED_TRACE(testing::Message()
                 << c.verticalCount << " x " << c.horizontalCount << " at " << c.x << ", " << c.y);
    EXPECT_EQ(cell.col, c.col);
    EXPECT_EQ(cell.row, c.row);
    EXPECT_EQ(cell.corner, Int64{c.row} * c.verticalCount + c.col);
    EXPECT_NEAR(cell.b, c.b, tolerance(c.verticalCount));
    EXPECT_NEAR(cell.d, c.d, tolerance(c.horizontalCount));
  }
}

// Rows hold their number plus one, so the value tells which row a sample read.
TEST(ShadeSampleTest, FoldsUIntoTheCoveredPartOfTheCircle) {
  struct Case {
    HorizontalSymmetry symmetry;
    Real u;
    Real y;
    Int32 row;
  };
  const Case cases[] = {
      {kHalfCircle0To180, 0.25, 0.5, 2},
      {kHalfCircle0To180, 0.75, 0.5, 2},
      {kHalfCircle0To180, 0.5, 1, 4},
      {kHalfCircle0To180, 0.875, 0.25, 1},
      {kHalfCircle0To180, 1, 0, 0},
      {kHalfCircle90To270, 0.25, 0, 0},
      {kHalfCircle90To270, 0.75, 1, 4},
      {kHalfCircle90To270, 0, 0.5, 2},
      {kHalfCircle90To270, 0.5, 0.5, 2},
      {kHalfCircle90To270, 0.125, 0.25, 1},
      {kHalfCircle90To270, 0.875, 0.75, 3},
      {kHalfCircle90To270, 1, 0.5, 2},
      {kQuadrant0To90, 0, 0, 0},
      {kQuadrant0To90, 0.5, 0, 0},
      {kQuadrant0To90, 1, 0, 0},
      {kQuadrant0To90, 0.25, 1, 4},
      {kQuadrant0To90, 0.75, 1, 4},
      {kQuadrant0To90, 0.375, 0.5, 2},
      {kQuadrant0To90, 0.625, 0.5, 2},
      {kQuadrant0To90, 0.875, 0.5, 2},
      {kFullCircle, 0.75, 0.75, 3},
      {kSingleRow, 0.25, 0.25, 1},
      {static_cast<HorizontalSymmetry>(9), 1, 1, 4},
  };
  for (const Case& c : cases) {
    const RenderGrid data =
        withKinds(grid(5, 3, [](Int32 i, Int32) { return i + 1; }), c.symmetry, kFullRange);
    Vector position{c.u, 0.25, 0};
    const Real value = shadeSample(data, position);
    SCOPED_TRACE(testing::Message() << "symmetry " << c.symmetry << ", u " << c.u);
    EXPECT_NEAR(value, c.row + 1, tolerance(c.row + 1));
    EXPECT_EQ(position.x, 0.75);
    EXPECT_EQ(position.y, c.y);
  }
}

// Columns hold their number plus one, so the value tells which column a sample read.
TEST(ShadeSampleTest, MapsVIntoTheCoveredVerticalRange) {
  struct Case {
    VerticalRange range;
    Real v;
    Real x;
    double expected;
  };
  const Case cases[] = {
      {kLowerHalf, 1, 0, 1},           {kLowerHalf, 0.75, 0.5, 3},
      {kLowerHalf, 0.625, 0.75, 4},    {kLowerHalf, 0.5, 0.5, 0},
      {kLowerHalf, 0, 1, 0},           {kFullRange, 0.75, 0.25, 2},
      {kFullRange, 0, 1, 5},           {static_cast<VerticalRange>(7), 0.75, 0.25, 2},
      {kUpperHalfOnly, 0.75, 0.25, 0}, {kUpperHalfOnly, 0.5, 0, 1},
      {kUpperHalfOnly, 0.25, 0.5, 3},  {kUpperHalfOnly, 0, 1, 5},
  };
  for (const Case& c : cases) {
    const RenderGrid data =
        withKinds(grid(3, 5, [](Int32, Int32 j) { return j + 1; }), kHalfCircle0To180, c.range);
    Vector position{0.75, c.v, 0};
    const Real value = shadeSample(data, position);
    SCOPED_TRACE(testing::Message() << "range " << c.range << ", v " << c.v);
    EXPECT_NEAR(value, c.expected, tolerance(c.expected));
    EXPECT_EQ(position.x, c.x);
    EXPECT_EQ(position.y, 0.5);
  }
}

TEST(ShadeSampleTest, ClampsTheCoordinates) {
  struct Case {
    Real u;
    Real v;
    Real clampedU;
    Real clampedV;
  };
  const Case cases[] = {
      {-0.3, 0.5, 0, 0.5},
      {0.4, 1.4, 0.4, 1},
      {1.7, -2, 1, 0},
  };
  const RenderGrid data = elementNumbers(4, 4);
  for (const Case& c : cases) {
    Vector position{c.u, c.v, 0};
    const Real value = shadeSample(data, position);
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    EXPECT_EQ(value, shadeAt(data, c.clampedU, c.clampedV));
    EXPECT_EQ(position.x, 1 - c.clampedV);
    EXPECT_EQ(position.y, c.clampedU);
  }
}

// A degenerate texture projection can hand over NaN or an infinity: neither names a direction.
TEST(ShadeSampleTest, NaNAndInfiniteCoordinatesShadeBlack) {
  struct Case {
    Real u;
    Real v;
  };
  const Case cases[] = {{kNaN, 0.5},       {0.5, kNaN},      {kNaN, kNaN},
                        {kNaN, kInfinity}, {kInfinity, 0.3}, {-kInfinity, kInfinity},
                        {0.2, -kInfinity}};
  const RenderGrid data = grid(3, 3, [](Int32, Int32) { return 1; });
  for (const Case& c : cases) {
    Vector position{c.u, c.v, 0};
    EXPECT_EQ(shadeSample(data, position), 0) << c.u << ", " << c.v;
    EXPECT_EQ(std::isnan(position.x), std::isnan(c.v));
    EXPECT_EQ(std::isnan(position.y), std::isnan(c.u));
  }
}

TEST(ShadeSampleTest, UnusableGridsShadeBlack) {
  struct Case {
    const char* name;
    void (*spoil)(RenderGrid&);
  };
  const Case cases[] = {
      {"empty grid", [](RenderGrid& d) { d.values.clear(); }},
      {"one vertical angle",
       [](RenderGrid& d) {
         d.verticalCount = 1;
         d.horizontalCount = 9;
       }},
      {"one horizontal angle",
       [](RenderGrid& d) {
         d.horizontalCount = 1;
         d.verticalCount = 9;
       }},
      {"fewer values than the counts say", [](RenderGrid& d) { d.values.pop_back(); }},
      {"negative counts",
       [](RenderGrid& d) {
         d.verticalCount = -3;
         d.horizontalCount = -3;
       }},
  };
  for (const Case& c : cases) {
    RenderGrid data = grid(3, 3, [](Int32, Int32) { return 1; });
    c.spoil(data);
    for (const Real uv : {Real(0), Real(0.3), Real(1)}) {
      Vector position{uv, uv, 0};
      EXPECT_EQ(shadeSample(data, position), 0) << c.name;
      EXPECT_EQ(position.x, 1 - uv);
      EXPECT_EQ(position.y, uv);
    }
  }
}

// A render grid takes over a record's grid, counts and kinds, and none of its texts; a record that
// holds no file gives no grid.
TEST(RenderGridTest, TakesTheGridOfARecordThatHoldsAFile) {
  IesData record = smallRecord();
  IesData noFormat = record;
  noFormat.fileFormat = kNoFormat;

  const RenderGrid made(std::move(record));
  EXPECT_EQ(made.horizontalSymmetry, kQuadrant0To90);
  EXPECT_EQ(made.verticalRange, kLowerHalf);
  EXPECT_EQ(made.verticalCount, 2);
  EXPECT_EQ(made.horizontalCount, 3);
  EXPECT_EQ(made.values, (std::vector<Real>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(RenderGrid(std::move(noFormat)).values.empty());
}

// A half-circle grid and the same luminaire written out over the whole circle. They see the same
// neighbours everywhere except in the two cells beside the mirror plane at 180 degrees, where the
// half-circle grid ends (a missing neighbour repeats the edge row) while the whole circle goes on
// with the mirrored row.
TEST(ShadeSampleTest, AHalfCircleShadesLikeItsWholeCircleTwin) {
  const Int32 halfRows = 7;  // 0 to 180 degrees in steps of 30
  const Int32 columns = 9;
  const auto valueAt = [](Int32 i, Int32 j) {
    return 0.5 + 0.3 * std::cos(i * 0.5) * std::sin(j * 0.4 + 0.2) + 0.02 * i * j;
  };
  const RenderGrid half =
      withKinds(grid(halfRows, columns, valueAt), kHalfCircle0To180, kFullRange);
  const RenderGrid whole = grid(2 * halfRows - 1, columns, [&](Int32 i, Int32 j) {
    return valueAt(i < halfRows ? i : 2 * (halfRows - 1) - i, j);
  });

  const double mirrorCells = 1.0 / (2 * (halfRows - 1));  // one row step, as a share of the circle
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  int compared = 0;
  while (compared < 2000) {
    const Real u = static_cast<Real>(unit(random));
    const Real v = static_cast<Real>(unit(random));
    if (std::abs(u - 0.5) < mirrorCells) {
      continue;
    }
    const Real expected = shadeAt(whole, u, v);
    ASSERT_NEAR(shadeAt(half, u, v), expected, tolerance(expected)) << u << ", " << v;
    ++compared;
  }
  for (const Real v : {Real(0), Real(0.3), Real(1)}) {
    EXPECT_NEAR(shadeAt(half, 0.5, v), shadeAt(whole, 0.5, v), tolerance(1)) << v;
  }
}

// An uplight made from a lower-hemisphere file by turning each vertical angle g into 180 - g
// shades as that file's mirror image: its sample at v is the file's at 1 - v, and the lower half
// of the directions is black.
TEST(ShadeSampleTest, AnUplightShadesAsTheMirrorImageOfItsDownlight) {
  IesFile downlight{.vertical = evenAngles(7, 90), .horizontal = {0, 45, 90, 135, 180}};
  downlight.fill([](int h, int v) { return 100 + 37 * h + (v * v * 5) % 23; });
  IesFile uplight = downlight;
  uplight.vertical.clear();
  for (const double angle : downlight.vertical) {
    uplight.vertical.insert(uplight.vertical.begin(), 180 - angle);
  }
  const int columns = static_cast<int>(downlight.vertical.size());
  uplight.fill([&](int h, int v) { return downlight.values[h * columns + columns - 1 - v]; });
  Loaded downLoaded = loadText("down.ies", downlight.text());
  Loaded upLoaded = loadText("up.ies", uplight.text());
  ASSERT_EQ(upLoaded.result, 1) << upLoaded.status;
  EXPECT_EQ(upLoaded.status, "");
  EXPECT_EQ(upLoaded.data.verticalRange, kUpperHalfOnly);
  const RenderGrid down(std::move(downLoaded.data));
  const RenderGrid up(std::move(upLoaded.data));
  for (int i = 0; i <= 16; ++i) {
    const Real u = static_cast<Real>(i / 16.0);
    for (int j = 0; j < 32; ++j) {  // v = 0.5, where the half of the directions starts, left out
      const Real v = static_cast<Real>((j + 0.5) / 32);
      SCOPED_TRACE(testing::Message() << u << ", " << v);
      const Real mirrored = shadeAt(down, u, 1 - v);
      EXPECT_NEAR(shadeAt(up, u, v), mirrored, tolerance(mirrored));
      if (v > 0.5) {
        EXPECT_EQ(shadeAt(up, u, v), 0);
      }
    }
  }
}
