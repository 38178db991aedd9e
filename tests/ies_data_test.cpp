#include "files/ies_data.h"

#include <gtest/gtest.h>

TEST(IesDataTest, ResetEmptiesTheRecordAndCoversTheWholeCircle) {
  IesData data;
  data.fileFormat = kEulumdatFormat;
  data.horizontalSymmetry = kSingleRow;
  data.verticalRange = kLowerHalf;
  data.verticalCount = 3;
  data.horizontalCount = 2;
  data.infoLabels = {"Name"};
  data.infoValues = {"Lamp"};
  data.candela = {1, 2, 3, 4, 5, 6};

  data.reset();

  EXPECT_EQ(data.fileFormat, kNoFormat);
  EXPECT_EQ(data.horizontalSymmetry, kFullCircle);
  EXPECT_EQ(data.verticalRange, kFullRange);
  EXPECT_EQ(data.verticalCount, 0);
  EXPECT_EQ(data.horizontalCount, 0);
  EXPECT_TRUE(data.infoLabels.empty());
  EXPECT_TRUE(data.infoValues.empty());
  EXPECT_TRUE(data.candela.empty());
}
