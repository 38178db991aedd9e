// The bundled samples through the loading entry: each loads as the samples table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/load_luminaire.h"
#include "support/samples.h"

TEST(SamplesTest, EachLoadsAsTheTableSays) {
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    const Loaded loaded = loadFile(samplesFolder() / sample.name);
    ASSERT_EQ(loaded.result, 1) << loaded.status;
    EXPECT_EQ(loaded.status, "");
    EXPECT_TRUE(loaded.console.empty());
    const IesData& data = loaded.data;
    EXPECT_EQ(data.fileFormat, sample.name.ends_with(".ies") ? kIesFormat : kEulumdatFormat);
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t i = 0; i < data.infoLabels.size() && i < data.infoValues.size(); ++i) {
      rows.emplace_back(data.infoLabels[i].Std(), data.infoValues[i].Std());
    }
    EXPECT_EQ(data.infoLabels.size(), data.infoValues.size());
    EXPECT_EQ(rows, sample.rows);
    EXPECT_EQ(data.verticalCount, sample.verticalCount);
    EXPECT_EQ(data.horizontalCount, sample.horizontalCount);
    EXPECT_EQ(data.horizontalSymmetry, sample.horizontalSymmetry);
    EXPECT_EQ(data.verticalRange, sample.verticalRange);
    ASSERT_EQ(data.values.size(), static_cast<std::size_t>(sample.horizontalCount) *
                                      static_cast<std::size_t>(sample.verticalCount));
    EXPECT_EQ(*std::max_element(data.values.begin(), data.values.end()), Real{1});
    EXPECT_NEAR(data.values[0], sample.firstValue / sample.largestValue, 1e-6);
    if (sample.horizontalSymmetry == kFullCircle) {  // the last row, at 360, repeats the first
      EXPECT_TRUE(std::equal(data.values.begin(), data.values.begin() + data.verticalCount,
                             data.values.end() - data.verticalCount));
    }
  }
}

TEST(SamplesTest, TheTableHoldsEverySample) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(samplesFolder())) {
    const std::filesystem::path suffix = entry.path().extension();
    if (suffix == ".ies" || suffix == ".ldt") {
      files.insert(entry.path().filename().string());
    }
  }
  std::set<std::string> listed;
  for (const Sample& sample : kSamples) {
    listed.insert(sample.name);
  }
  EXPECT_EQ(files, listed);
}
