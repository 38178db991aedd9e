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
    RawGrid grid;              // the values as read, and their closing angle
    std::vector<Real> values;  // as finished
    HorizontalSymmetry finalSymmetry;
    Int32 finalHorizontalCount;
  };
  const Case cases[] = {
      {.name = "negative values keep their sign",
       .symmetry = kHalfCircle0To180,
       .grid = {.horizontalCount = 2,
                .verticalCount = 2,
                .values = {-20, 0, 40, 80},
                .closingAngle = 180},
       .values = {-0.25, 0, 0.5, 1},
       .finalSymmetry = kHalfCircle0To180,
       .finalHorizontalCount = 2},
      {.name = "negative values end at a million times the largest",
       .symmetry = kHalfCircle0To180,
       // the division overflows
       .grid = {.horizontalCount = 2,
                .verticalCount = 2,
                .values = {std::numeric_limits<Real>::lowest(), -4, 0.5, 0},
                .closingAngle = 180},
       .values = {-1e6, -8, 1, 0},
       .finalSymmetry = kHalfCircle0To180,
       .finalHorizontalCount = 2},
      {.name = "the largest need not be the last",
       .symmetry = kQuadrant0To90,
       .grid = {.horizontalCount = 1, .verticalCount = 3, .values = {3, 12, 6}, .closingAngle = 90},
       .values = {0.25, 1, 0.5},
       .finalSymmetry = kQuadrant0To90,
       .finalHorizontalCount = 1},
      {.name = "a single row becomes two identical rows",
       .symmetry = kSingleRow,
       .grid = {.horizontalCount = 1, .verticalCount = 3, .values = {1, 2, 4}, .closingAngle = 0},
       .values = {0.25, 0.5, 1, 0.25, 0.5, 1},
       .finalSymmetry = kFullCircle,
       .finalHorizontalCount = 2},
      {.name = "a full circle below 360 gets the first row again",
       .symmetry = kFullCircle,
       .grid =
           {.horizontalCount = 2, .verticalCount = 2, .values = {1, 2, 3, 4}, .closingAngle = 350},
       .values = {0.25, 0.5, 0.75, 1, 0.25, 0.5},
       .finalSymmetry = kFullCircle,
       .finalHorizontalCount = 3},
      {.name = "a full circle ending at 360 keeps its rows",
       .symmetry = kFullCircle,
       .grid =
           {.horizontalCount = 2, .verticalCount = 2, .values = {1, 2, 3, 4}, .closingAngle = 360},
       .values = {0.25, 0.5, 0.75, 1},
       .finalSymmetry = kFullCircle,
       .finalHorizontalCount = 2},
      {.name = "half circles are not closed",
       .symmetry = kHalfCircle90To270,
       .grid =
           {.horizontalCount = 2, .verticalCount = 2, .values = {1, 2, 3, 4}, .closingAngle = 270},
       .values = {0.25, 0.5, 0.75, 1},
       .finalSymmetry = kHalfCircle90To270,
       .finalHorizontalCount = 2},
  };
  for (const Case& c : cases) {
    IesData data;
    data.fileFormat = kIesFormat;
    data.horizontalSymmetry = c.symmetry;
    RawGrid grid = c.grid;
    finish(data, grid);
    EXPECT_EQ(data.values, c.values) << c.name;
    EXPECT_EQ(data.horizontalSymmetry, c.finalSymmetry) << c.name;
    EXPECT_EQ(grid.horizontalCount, c.finalHorizontalCount) << c.name;
    EXPECT_EQ(data.values.size(),
              static_cast<std::size_t>(grid.horizontalCount * grid.verticalCount))
        << c.name;
  }
}

TEST(FinishGridTest, TheLargestValueBecomesExactlyOne) {
  IesData data;
  data.fileFormat = kIesFormat;
  data.horizontalSymmetry = kHalfCircle0To180;
  RawGrid grid{.horizontalCount = 1,
               .verticalCount = 3,
               .values = {0.1f, 1234.567f, 0.3f},
               .closingAngle = 180};
  finish(data, grid);
  EXPECT_EQ(data.values[1], Real{1});
}

// A single row of an IES file at 0, 10, 25 and 90 degrees, finished: resampled onto 0 to 90 in
// steps of 10, where no node falls on 25.
IesData finishUnevenRow(const std::vector<Real>& values) {
  IesData data;
  data.fileFormat = kIesFormat;
  data.horizontalSymmetry = kSingleRow;
  RawGrid grid{.horizontalCount = 1,
               .verticalCount = 4,
               .values = values,
               .verticalAngles = {0, 10, 25, 90}};
  finish(data, grid);
  EXPECT_EQ(grid.verticalCount, 10);
  EXPECT_EQ(data.values.size(), 20u);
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
  EXPECT_EQ(onlyPositive.values.front(), measured);
  EXPECT_LT(largest(onlyPositive.values), 0);
  // The largest value between nodes: the largest node becomes exactly 1.
  const IesData largestBetween = finishUnevenRow({1, -1, 4, -1});
  EXPECT_EQ(largest(largestBetween.values), 1);
  EXPECT_LT(largestBetween.values.front(), 1);
}
