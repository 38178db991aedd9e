// Whole IES files: the shared real luminaire files, where present.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/load_luminaire.h"

namespace {

namespace fs = std::filesystem;

// What a file's header says, and what the record must hold after reading it.
struct Expected {
  std::size_t keywordRows;
  std::vector<std::string> lampRows;  // lumens, candela factor, both counts, unit
  Int32 verticalCount;
  Int32 horizontalCount;  // after finishing
  HorizontalSymmetry horizontalSymmetry;
  VerticalRange verticalRange;
};

void expectLoads(const fs::path& file, const Expected* expected) {
  const Loaded loaded = loadFile(file);
  const IesData& data = loaded.data;
  const std::string name = file.filename().string();
  ASSERT_EQ(loaded.result, 1) << name << ": " << loaded.status;
  EXPECT_TRUE(loaded.console.empty()) << name;
  EXPECT_EQ(data.fileFormat, kIesFormat) << name;
  EXPECT_EQ(data.values.size(), static_cast<std::size_t>(data.verticalCount) * data.horizontalCount)
      << name;
  EXPECT_EQ(*std::max_element(data.values.begin(), data.values.end()), Real{1}) << name;
  EXPECT_NE(data.horizontalSymmetry, kSingleRow) << name;
  ASSERT_EQ(data.infoLabels.size(), data.infoValues.size()) << name;
  if (expected == nullptr) {
    return;
  }
  ASSERT_EQ(data.infoValues.size(), expected->keywordRows + 5) << name;
  std::vector<std::string> lampRows;
  for (std::size_t i = expected->keywordRows; i < data.infoValues.size(); ++i) {
    lampRows.push_back(data.infoValues[i].Std());
  }
  EXPECT_EQ(lampRows, expected->lampRows) << name;
  EXPECT_EQ(data.verticalCount, expected->verticalCount) << name;
  EXPECT_EQ(data.horizontalCount, expected->horizontalCount) << name;
  EXPECT_EQ(data.horizontalSymmetry, expected->horizontalSymmetry) << name;
  EXPECT_EQ(data.verticalRange, expected->verticalRange) << name;
}

bool isIesFile(const fs::path& file) {
  return fileNameOf(file).CheckSuffix("ies");
}

}  // namespace

TEST(IesFilesTest, TheRealLuminaireFilesLoad) {
  const fs::path folder = fs::path(ORVANE_SHARED_LUMINAIRES) / "ies";
  if (!fs::is_directory(folder)) {
    GTEST_SKIP() << "no real luminaire files beside the project";
  }
  const std::map<std::string, Expected> headers = {
      {"aiu__bega_50804K3_profile.ies",
       {6, {"-1", "1.0", "73", "37", "Metres"}, 73, 37, kHalfCircle0To180, kFullRange}},
      {"aiu__bega_6339_light.ies",  // a leading blank on the lamp line
       {6, {"890", ".89", "73", "1", "Metres"}, 73, 2, kFullCircle, kFullRange}},
      {"aiu__erco_stella_6.ies",  // no keywords, no version line
       {0, {"4800", "4.8", "19", "1", "Metres"}, 19, 2, kFullCircle, kLowerHalf}},
      {"aiu__lithonia_esg_12.IES",  // one lamp value per line, commas between the numbers
       {9, {"68", "1", "37", "5", "Feet"}, 37, 5, kQuadrant0To90, kLowerHalf}},
      {"lxc__ael_ASA_15M_R2.ies",
       {22, {"13000", "1", "37", "73", "Feet"}, 37, 73, kHalfCircle0To180, kLowerHalf}},
      {"rad__ledalite_examp1.ies",
       {12, {"2900", "1.0", "73", "5", "Feet"}, 73, 5, kQuadrant0To90, kFullRange}},
      {"v360__opple_LDP0109501.ies",  // 0 to 360: no row added
       {8, {"-1", "1.000", "91", "73", "Metres"}, 91, 73, kFullCircle, kLowerHalf}},
      {"v360__opple_LTD0110301.ies",
       {8, {"-1", "1.000", "181", "25", "Metres"}, 181, 25, kFullCircle, kFullRange}},
      {"v360__opple_MTD0700312.ies",
       {8, {"-1", "1.000", "181", "1", "Metres"}, 181, 2, kFullCircle, kFullRange}},
  };
  std::size_t read = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!isIesFile(entry.path())) {
      continue;
    }
    const auto header = headers.find(entry.path().filename().string());
    expectLoads(entry.path(), header == headers.end() ? nullptr : &header->second);
    ++read;
  }
  EXPECT_GE(read, headers.size());
}
