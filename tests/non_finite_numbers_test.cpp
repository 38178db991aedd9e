// Numbers that are not finite (1e999, nan, inf) read as 0 wherever a luminaire file holds them, so
// that no NaN or infinity reaches the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/load_luminaire.h"
#include "support/luminaire_text.h"

namespace {

constexpr const char* kSpellings[] = {"1e999", "-1e999", "nan", "-nan", "inf", "-inf", "NaN"};

// The record of a file that loads, checked to hold no value that is not finite.
IesData load(const std::string& name, const std::string& text) {
  const Loaded loaded = loadText(name, text);
  EXPECT_EQ(loaded.result, 1) << text;
  EXPECT_TRUE(std::all_of(loaded.data.values.begin(), loaded.data.values.end(),
                          [](Real value) { return std::isfinite(value); }));
  return loaded.data;
}

}  // namespace

TEST(NonFiniteNumbersTest, ReadAsZeroInAnIesGrid) {
  for (const char* spelling : kSpellings) {
    std::vector<std::string> lines = IesFile{.vertical = {0, 180}, .values = {0, 10}}.lines();
    lines.back() = std::string(spelling) + " 10";
    const IesData data = load("lamp.ies", crlfLines(lines));
    EXPECT_EQ(data.values, (std::vector<Real>{0, 1, 0, 1})) << spelling;
  }
}

TEST(NonFiniteNumbersTest, ReadAsZeroInAnEulumdatGrid) {
  const EulumdatFile file;  // 4 planes of 3 intensities, the first plane closing the circle
  for (const char* spelling : kSpellings) {
    std::vector<std::string> lines = file.lines();
    lines[lines.size() - 12] = spelling;  // the first intensity of the first plane
    const IesData data = load("lamp.ldt", crlfLines(lines));
    ASSERT_EQ(data.values.size(), 15u) << spelling;
    EXPECT_EQ(data.values[0], 0) << spelling;
    EXPECT_EQ(data.values[12], 0) << spelling;
  }
}
