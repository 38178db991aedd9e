#include "files/finish_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Finishes grid as the loading entry does, for a file whose largest value is greater than 0.
void finish(IesData& data, RawGrid& grid) {
  grid.largest = largestOf(grid.values);
  finishGrid(data, grid);
}

}  // namespace

TEST(FinishGridTest, NormalisesExpandsAndStores) {
  struct Case {
    const char* name;
    HorizontalSymmetry symmetry;
    Int32 verticalCount;
    Int32 horizontalCount;
    std::vector<Real> values;
    Real closingAngle;
    std::vector<Real> candela;
    HorizontalSymmetry finalSymmetry;
    Int32 finalHorizontalCount;
  };
  const Case cases[] = {
      {"negative values keep their sign",
       kHalfCircle0To180,
       2,
       2,
       {-20, 0, 40, 80},
       180,
       {-0.25, 0, 0.5, 1},
       kHalfCircle0To180,
       2},
      {"negative values end at a million times the largest",
       kHalfCircle0To180,
       2,
       2,
       {std::numeric_limits<Real>::lowest(), -4, 0.5, 0},  // the division overflows
       180,
       {-1e6, -8, 1, 0},
       kHalfCircle0To180,
       2},
      {"the largest need not be the last",
       kQuadrant0To90,
       3,
       1,
       {3, 12, 6},
       90,
       {0.25, 1, 0.5},
       kQuadrant0To90,
       1},
      {"a single row becomes two identical rows",
       kSingleRow,
       3,
       1,
       {1, 2, 4},
       0,
       {0.25, 0.5, 1, 0.25, 0.5, 1},
       kFullCircle,
       2},
      {"a full circle below 360 gets the first row again",
       kFullCircle,
       2,
       2,
       {1, 2, 3, 4},
       350,
       {0.25, 0.5, 0.75, 1, 0.25, 0.5},
       kFullCircle,
       3},
      {"a full circle ending at 360 keeps its rows",
       kFullCircle,
       2,
       2,
       {1, 2, 3, 4},
       360,
       {0.25, 0.5, 0.75, 1},
       kFullCircle,
       2},
      {"half circles are not closed",
       kHalfCircle90To270,
       2,
       2,
       {1, 2, 3, 4},
       270,
       {0.25, 0.5, 0.75, 1},
       kHalfCircle90To270,
       2},
  };
  for (const Case& c : cases) {
    IesData data;
    data.fileFormat = kIesFormat;
    data.horizontalSymmetry = c.symmetry;
    RawGrid grid{c.horizontalCount, c.verticalCount, c.values, c.closingAngle, {}, {}};
    finish(data, grid);
    EXPECT_EQ(data.candela, c.candela) << c.name;
    EXPECT_EQ(data.horizontalSymmetry, c.finalSymmetry) << c.name;
    EXPECT_EQ(grid.rows, c.finalHorizontalCount) << c.name;
    EXPECT_EQ(data.candela.size(), static_cast<std::size_t>(grid.rows * grid.columns)) << c.name;
  }
}

TEST(FinishGridTest, TheLargestValueBecomesExactlyOne) {
  IesData data;
  data.fileFormat = kIesFormat;
  data.horizontalSymmetry = kHalfCircle0To180;
  RawGrid grid{1, 3, {0.1f, 1234.567f, 0.3f}, 180, {}, {}};
  finish(data, grid);
  EXPECT_EQ(data.candela[1], Real{1});
}

// A single row of an IES file at 0, 10, 25 and 90 degrees, finished: resampled onto 0 to 90 in
// steps of 10, where no node falls on 25.
IesData finishUnevenRow(const std::vector<Real>& values) {
  IesData data;
  data.fileFormat = kIesFormat;
  data.horizontalSymmetry = kSingleRow;
  RawGrid grid{1, 4, values, 0, {0, 10, 25, 90}, {}};
  finish(data, grid);
  EXPECT_EQ(grid.columns, 10);
  EXPECT_EQ(data.candela.size(), 20u);
  return data;
}

Real largest(const std::vector<Real>& values) {
  return *std::max_element(values.begin(), values.end());
}

// Whether a grid holds a value above 0 is decided on the file's values, before resampling can
// pass between them.
TEST(FinishGridTest, APositiveValueBetweenTheNewNodesStillCounts) {
  // Every node lies below 0: the file's largest value stands for 1, and the grid keeps its signs.
  const Real positive = Real(0.001);
  const IesData onlyPositive = finishUnevenRow({-1, -1, positive, -1});
  // Stored, so that it is rounded to Real also where the FPU divides in wider registers.
  const volatile Real measured = -1 / positive;
  EXPECT_EQ(onlyPositive.candela.front(), measured);
  EXPECT_LT(largest(onlyPositive.candela), 0);
  // The largest value between nodes: the largest node becomes exactly 1.
  const IesData largestBetween = finishUnevenRow({1, -1, 4, -1});
  EXPECT_EQ(largest(largestBetween.candela), 1);
  EXPECT_LT(largestBetween.candela.front(), 1);
}
