// Files whose angles are not evenly spaced: resampled onto even steps at load time, so that the
// shading finds every value at its real angle.
#include "files/even_spacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "shading/shade.h"
#include "support/load_luminaire.h"
#include "support/luminaire_text.h"

namespace {

// The value of file row h, column v in the files below: no two alike.
double measured(int h, int v) {
  return 10 + 100 * h + 3 * v;
}

// An IES file with these angles whose value at row h, column v is value(h, v).
std::string iesFile(const std::vector<double>& vertical, const std::vector<double>& horizontal,
                    const std::function<double(int, int)>& value = measured) {
  IesFile file;
  file.vertical = vertical;
  file.horizontal = horizontal;
  file.fill(value);
  return file.text();
}

// A EULUMDAT file with these C-plane and gamma angles after lampSets sets of lamps, listing the
// planes its symmetry asks for, with the intensities eulumdatIntensity(listed plane, gamma).
std::string eulumdatFile(const char* isym, const std::vector<double>& planeAngles,
                         const std::vector<double>& gammaAngles, int listedPlanes,
                         int lampSets = 1) {
  EulumdatFile file;
  file.symmetry = isym;
  file.planeCount = std::to_string(planeAngles.size());
  file.gammaCount = std::to_string(gammaAngles.size());
  file.listedPlanes = listedPlanes;
  std::vector<std::string> lines = file.lines();
  std::size_t at = 42;
  for (const std::vector<double>* list : {&planeAngles, &gammaAngles}) {
    for (const double angle : *list) {
      lines[at++] = numberText(angle);
    }
  }
  lines[25] = std::to_string(lampSets);
  for (int set = 1; set < lampSets; ++set) {
    lines.insert(lines.begin() + 32, {"1", "LED", "3000", "3000K", "80", "25"});
  }
  return crlfLines(lines);
}

// 0, 5, 10, 20, 30, ... 90.
std::vector<double> uneven5To90() {
  std::vector<double> angles = {0, 5};
  for (double angle = 10; angle <= 90; angle += 10) {
    angles.push_back(angle);
  }
  return angles;
}

// The angles of a record's rows and columns: evenly spaced from first to last.
struct Span {
  double first;
  double last;

  // The node index of angle in a span of count nodes; 0 in a span of one angle.
  double index(double angle, Int32 count) const {
    return last == first ? 0 : (angle - first) / ((last - first) / (count - 1));
  }
};

// Every measured value whose angles lie on a node of the record's grid sits on that node,
// divided by the largest measured value; returns how many did.
int expectMeasuredOnNodes(const IesData& data, Span rows, Span columns,
                          const std::vector<double>& rowAngles,
                          const std::vector<double>& columnAngles,
                          const std::function<double(int, int)>& value, double largest) {
  int onNodes = 0;
  for (int h = 0; h < std::ssize(rowAngles); ++h) {
    const double row = rows.index(rowAngles[h], data.horizontalCount);
    for (int v = 0; v < std::ssize(columnAngles); ++v) {
      const double column = columns.index(columnAngles[v], data.verticalCount);
      if (std::abs(row - std::round(row)) > 1e-6 || std::abs(column - std::round(column)) > 1e-6) {
        continue;
      }
      const auto at =
          static_cast<std::size_t>(std::lround(row) * data.verticalCount + std::lround(column));
      // Stored, so that it is rounded to Real also where the FPU divides in wider registers.
      const volatile Real expected = static_cast<Real>(value(h, v)) / static_cast<Real>(largest);
      EXPECT_EQ(data.values[at], expected)
          << "row angle " << rowAngles[h] << ", column angle " << columnAngles[v];
      ++onNodes;
    }
  }
  return onNodes;
}

std::vector<Real> row(const IesData& data, Int32 index) {
  const auto first = data.values.begin() + index * data.verticalCount;
  return {first, first + data.verticalCount};
}

}  // namespace

// Vertical angles 0, 5, 10, 20, ... 90 with values that rise linearly with the angle: read as if
// evenly spaced, the value of 30 degrees would be shaded at 40.
TEST(EvenSpacingTest, ALinearProfileAtUnevenAnglesShadesAsThatFunction) {
  const std::vector<double> vertical = uneven5To90();
  const auto profile = [](double angle) { return 100 + 2 * angle; };
  const Loaded loaded = loadText(
      "lamp.ies", iesFile(vertical, {0}, [&](int, int v) { return profile(vertical[v]); }));
  ASSERT_EQ(loaded.result, 1) << loaded.status;
  EXPECT_EQ(loaded.data.verticalCount, 19);  // 0 to 90 in steps of 5
  EXPECT_EQ(loaded.data.horizontalCount, 2);
  EXPECT_EQ(loaded.data.verticalRange, kLowerHalf);
  // Every whole degree, except inside the first and the last cell, where the shading repeats the
  // edge value in place of the missing neighbour (and 90 itself, the black horizon of a lower
  // half); along the first row, which the missing rows around it do not enter.
  std::vector<double> angles = {0};
  for (int angle = 5; angle <= 85; ++angle) {
    angles.push_back(angle);
  }
  const RenderGrid grid{IesData(loaded.data)};
  for (const double angle : angles) {
    Vector position{0, static_cast<Real>(1 - angle / 180), 0};
    const double expected = profile(angle) / profile(90);
    EXPECT_NEAR(shadeSample(grid, position), expected, 64 * std::numeric_limits<Real>::epsilon())
        << angle << " degrees";
  }
}

TEST(EvenSpacingTest, IesValuesSitOnTheNodesOfTheirAngles) {
  struct Case {
    const char* name;
    std::vector<double> vertical;
    std::vector<double> horizontal;
    Int32 verticalCount;  // after finishing
    Int32 horizontalCount;
    Span rows;
  };
  std::vector<double> fineNearTheAxis = {0, 2.5, 5, 7.5};
  for (double angle = 10; angle <= 90; angle += 5) {
    fineNearTheAxis.push_back(angle);
  }
  const Case cases[] = {
      {"finer steps near the axis", fineNearTheAxis, {0}, 37, 2, {0, 0}},
      {"uneven horizontal angles", {0, 45, 90}, {0, 10, 30, 90, 180}, 3, 19, {0, 180}},
      {"from -90", {0, 90}, {-90, -30, 0, 10, 90}, 2, 19, {-90, 90}},
      // The rows close at 360 with the first row: 45 degrees apart around the whole circle.
      {"a full circle ending below 360", {0, 10, 30, 90}, {0, 90, 135, 180, 270}, 10, 9, {0, 360}},
      {"two angles around the whole circle", {0, 45, 90}, {0, 45}, 3, 9, {0, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = loadText("lamp.ies", iesFile(c.vertical, c.horizontal));
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    const IesData& data = loaded.data;
    EXPECT_EQ(data.verticalCount, c.verticalCount);
    EXPECT_EQ(data.horizontalCount, c.horizontalCount);
    ASSERT_EQ(data.values.size(), static_cast<std::size_t>(c.verticalCount * c.horizontalCount));
    const double largest = measured(std::ssize(c.horizontal) - 1, std::ssize(c.vertical) - 1);
    const int onNodes = expectMeasuredOnNodes(data, c.rows, {c.vertical.front(), c.vertical.back()},
                                              c.horizontal, c.vertical, measured, largest);
    EXPECT_EQ(onNodes, std::ssize(c.horizontal) * std::ssize(c.vertical));
    EXPECT_EQ(*std::max_element(data.values.begin(), data.values.end()), 1);
    if (c.rows.last == 360) {
      EXPECT_EQ(row(data, data.horizontalCount - 1), row(data, 0));
    }
    // The information rows show the counts the file states.
    EXPECT_EQ(data.infoValues[2].Std(), std::to_string(c.vertical.size()));
    EXPECT_EQ(data.infoValues[3].Std(), std::to_string(c.horizontal.size()));
  }
}

// Angles within a hundredth of a step of even steps count as even: such a file, as every evenly
// spaced one, keeps the record it had before angles were read at all.
TEST(EvenSpacingTest, AnEvenlySpacedFileKeepsItsRecordBitForBit) {
  const Loaded loaded = loadText(
      "lamp.ies",
      iesFile({0, 30.2, 59.8, 90}, {0, 120, 240}, [](int h, int v) { return 1.5 + h + 0.1 * v; }));
  ASSERT_EQ(loaded.result, 1) << loaded.status;
  EXPECT_EQ(loaded.data.verticalCount, 4);
  EXPECT_EQ(loaded.data.horizontalCount, 4);  // the first row closes the circle
  const Real largest = static_cast<Real>(3.8);
  const std::vector<Real> expected = {
      static_cast<Real>(1.5) / largest, static_cast<Real>(1.6) / largest,
      static_cast<Real>(1.7) / largest, static_cast<Real>(1.8) / largest,
      static_cast<Real>(2.5) / largest, static_cast<Real>(2.6) / largest,
      static_cast<Real>(2.7) / largest, static_cast<Real>(2.8) / largest,
      static_cast<Real>(3.5) / largest, static_cast<Real>(3.6) / largest,
      static_cast<Real>(3.7) / largest, static_cast<Real>(3.8) / largest,
      static_cast<Real>(1.5) / largest, static_cast<Real>(1.6) / largest,
      static_cast<Real>(1.7) / largest, static_cast<Real>(1.8) / largest,
  };
  EXPECT_EQ(loaded.data.values, expected);
}

TEST(EvenSpacingTest, EulumdatValuesSitOnTheNodesOfTheirAngles) {
  struct Case {
    const char* name;
    std::string text;
    Int32 verticalCount;  // after finishing
    Int32 horizontalCount;
    Span rows;
    std::vector<double> rowAngles;  // of the grid's rows, in grid order
    std::vector<int> rowPlanes;     // the listed plane of each grid row
    int onNodes;
  };
  const std::vector<double> gamma = uneven5To90();
  const std::vector<double> evenGamma = {0, 90, 180};
  const Case cases[] = {
      {"uneven gamma angles", eulumdatFile("1", {0}, gamma, 1), 19, 2, {0, 0}, {0}, {0}, 11},
      {"uneven C-planes around the whole circle",
       eulumdatFile("0", {0, 30, 90, 180, 270, 300}, evenGamma, 6),
       3,
       13,
       {0, 360},
       {0, 30, 90, 180, 270, 300},
       {0, 1, 2, 3, 4, 5},
       18},
      // Listed C270, C300, C0, C30, C90: the rows, reversed, stand for 90, 150, 180, 240 and 270.
      {"uneven C-planes symmetric to C90-C270",
       eulumdatFile("3", {0, 30, 90, 135, 180, 225, 270, 300}, evenGamma, 5),
       3,
       7,
       {90, 270},
       {90, 150, 180, 240, 270},
       {4, 3, 2, 1, 0},
       15},
      // 45 is no multiple of 20: 20 degree steps, and the planes 45 and 90 fall between rows.
      {"C-planes whose smallest step leaves some off the nodes",
       eulumdatFile("2", {0, 20, 45, 90, 180, 200, 250, 300}, evenGamma, 5),
       3,
       10,
       {0, 180},
       {0, 20, 45, 90, 180},
       {0, 1, 2, 3, 4},
       9},
      {"two sets of lamps",
       eulumdatFile("4", {0, 30, 90, 180, 190, 200, 210, 220}, gamma, 3, 2),
       19,
       4,
       {0, 90},
       {0, 30, 90},
       {0, 1, 2},
       33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = loadText("lamp.ldt", c.text);
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    const IesData& data = loaded.data;
    EXPECT_EQ(data.verticalCount, c.verticalCount);
    EXPECT_EQ(data.horizontalCount, c.horizontalCount);
    ASSERT_EQ(data.values.size(), static_cast<std::size_t>(c.verticalCount * c.horizontalCount));
    const std::vector<double>& columns = c.verticalCount == 19 ? gamma : evenGamma;
    const auto value = [&](int h, int v) { return eulumdatIntensity(c.rowPlanes[h], v); };
    double largest = 0;
    for (int h = 0; h < std::ssize(c.rowPlanes); ++h) {
      largest = std::max(largest, value(h, std::ssize(columns) - 1));
    }
    EXPECT_EQ(expectMeasuredOnNodes(data, c.rows, {columns.front(), columns.back()}, c.rowAngles,
                                    columns, value, largest),
              c.onNodes);
    if (c.rows.last == 360) {
      EXPECT_EQ(row(data, data.horizontalCount - 1), row(data, 0));
    }
  }
}

// An IES file's angles are its own data: where they do not rise, the file cannot say where its
// values lie.
TEST(EvenSpacingTest, IesAnglesThatDoNotRiseAreRejected) {
  for (const std::string& text : {iesFile({0, 45, 45, 90}, {0}), iesFile({0, 90}, {0, 100, 90})}) {
    const Loaded loaded = loadText("lamp.ies", text);
    EXPECT_EQ(loaded.status, "IES: vertical or horizontal angles not strictly rising");
    EXPECT_EQ(loaded.result, 0);
    EXPECT_TRUE(loaded.data.values.empty());
  }
}

// A EULUMDAT file's grid is taken from the end of the file; where the angle lists do not fit it
// (a header line too many or too few, lists that do not rise), the grid is evenly spaced.
TEST(EvenSpacingTest, EulumdatAngleListsThatDoNotFitLeaveTheGridEven) {
  const std::vector<double> gamma = uneven5To90();
  const std::string fits = eulumdatFile("1", {0}, gamma, 1);
  const std::size_t lampLines = fits.find("LED 3000 lm");
  std::string extraLine = fits;
  extraLine.insert(lampLines, "1\r\n");
  std::string missingLine = fits;
  missingLine.erase(lampLines, fits.find("\r\n", lampLines) + 2 - lampLines);
  struct Case {
    const char* name;
    std::string text;
    Int32 verticalCount;
    const char* status = "";  // a line too many or too few is noted
  };
  const char* const notLaidOut = "EULUMDAT: the number of lines does not match the header's counts";
  const Case cases[] = {
      {"lists that fit", fits, 19},  // resampled: 0 to 90 in steps of 5
      {"a header line too many", extraLine, 11, notLaidOut},
      {"a header line too few", missingLine, 11, notLaidOut},
      {"falling gamma angles", eulumdatFile("1", {0}, {0, 10, 5, 90}, 1), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = loadText("lamp.ldt", c.text);
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_EQ(loaded.data.verticalCount, c.verticalCount);
    EXPECT_EQ(loaded.data.horizontalCount, 2);
    EXPECT_EQ(*std::max_element(loaded.data.values.begin(), loaded.data.values.end()), 1);
  }
}

// The file's only value above 0 lies at 25 degrees, between the nodes 20 and 30 of the even
// steps: the file loads, as its evenly spaced twin does.
TEST(EvenSpacingTest, AnOnlyPositiveValueBetweenNodesLoads) {
  const std::vector<double> vertical = {0, 10, 25, 90};
  const std::vector<std::string> values = {"-1", "-1", "0.001", "-1"};
  EulumdatFile eulumdat;
  eulumdat.symmetry = "1";
  eulumdat.planeCount = "1";
  eulumdat.gammaCount = "4";
  eulumdat.listedPlanes = 1;
  eulumdat.lastGamma = "90";
  std::vector<std::string> lines = eulumdat.lines();
  std::transform(vertical.begin(), vertical.end(), lines.end() - 8, numberText);
  std::copy(values.begin(), values.end(), lines.end() - 4);
  const struct {
    const char* fileName;
    std::string text;
  } cases[] = {
      {"lamp.ies", iesFile(vertical, {0}, [](int, int v) { return v == 2 ? 0.001 : -1; })},
      {"lamp.ldt", crlfLines(lines)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    const Loaded loaded = loadText(c.fileName, c.text);
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    EXPECT_EQ(loaded.data.verticalCount, 10);  // 0 to 90 in steps of 10
    // Stored, so that it is rounded to Real also where the FPU divides in wider registers.
    const volatile Real measured = -1 / Real(0.001);
    EXPECT_EQ(loaded.data.values.front(), measured);
    EXPECT_LT(*std::max_element(loaded.data.values.begin(), loaded.data.values.end()), 0);
  }
}

// The node count along one axis, and the values between the measured ones.
TEST(SpaceAnglesEvenlyTest, StepsAndBounds) {
  struct Case {
    const char* name;
    std::vector<Real> angles;
    Int32 nodes;
  };
  std::vector<Real> fine;  // 0.1 degree steps up to 149.8, then one to 180: 1801 at 0.1
  for (int i = 0; i < 1499; ++i) {
    fine.push_back(static_cast<Real>(i / 10.0));
  }
  fine.push_back(180);
  const Case cases[] = {
      {"every angle a multiple of the smallest step", {0, 5, 10, 20, 30, 60, 90}, 19},
      {"the smallest step when not", {0, 3, 7, 10}, 5},  // 2.5 apart
      {"within a hundredth of a step of even", {0, Real(30.2), Real(59.8), 90}, 4},
      {"more than a hundredth off", {0, Real(30.4), 60, 90}, 5},
      {"at most four nodes per angle", {0, 1, 90}, 12},
      {"at most 1441 nodes", fine, 1441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Int32 count = static_cast<Int32>(c.angles.size());
    RawGrid grid{.horizontalCount = 1, .verticalCount = count, .verticalAngles = c.angles};
    for (Int32 i = 0; i < count; ++i) {
      grid.values.push_back(static_cast<Real>(i % 2 == 0 ? i : -i));  // a zigzag
    }
    const RawGrid before = grid;
    spaceAnglesEvenly(grid, false);
    EXPECT_EQ(grid.verticalCount, c.nodes);
    EXPECT_EQ(grid.horizontalCount, 1);
    ASSERT_EQ(grid.values.size(), static_cast<std::size_t>(c.nodes));
    if (c.nodes == count) {
      EXPECT_EQ(grid.values, before.values);
      continue;
    }
    // Between two measured angles a node takes no value outside the two measured values.
    const double step = (c.angles.back() - c.angles.front()) / (c.nodes - 1);
    std::size_t segment = 0;
    for (Int32 node = 0; node < c.nodes; ++node) {
      const double at = c.angles.front() + node * step;
      while (segment + 2 < c.angles.size() && c.angles[segment + 1] <= at) {
        ++segment;
      }
      const Real low = std::min(before.values[segment], before.values[segment + 1]);
      const Real high = std::max(before.values[segment], before.values[segment + 1]);
      EXPECT_GE(grid.values[node], low) << "node " << node;
      EXPECT_LE(grid.values[node], high) << "node " << node;
    }
  }
}

// A grid of two million values is not made finer: four nodes per angle would take a multiple of
// the file's size in memory.
TEST(SpaceAnglesEvenlyTest, AHugeGridKeepsItsNumberOfValues) {
  constexpr Int32 kColumns = 1000;
  constexpr Int32 kRows = 2000;
  RawGrid grid{.horizontalCount = kRows, .verticalCount = kColumns};
  grid.verticalAngles.push_back(0);
  for (Int32 i = 1; i < kColumns; ++i) {  // a first step of 0.01, then steps of 0.18
    grid.verticalAngles.push_back(static_cast<Real>(0.01 + (i - 1) * 0.18));
  }
  grid.values.assign(static_cast<std::size_t>(kColumns) * kRows, 1);
  spaceAnglesEvenly(grid, false);
  EXPECT_EQ(grid.horizontalCount, kRows);
  EXPECT_EQ(grid.verticalCount, 1441 * 1441 / kRows);
  EXPECT_EQ(grid.values.size(), static_cast<std::size_t>(grid.verticalCount) * kRows);
}
