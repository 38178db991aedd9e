#include "files/ies_data.h"

#include <gtest/gtest.h>

#include "support/small_record.h"

TEST(IesDataTest, ResetEmptiesTheRecordAndCoversTheWholeCircle) {
  IesData data = smallRecord();
  data.reset();

  EXPECT_EQ(data.fileFormat, kNoFormat);
  EXPECT_EQ(data.horizontalSymmetry, kFullCircle);
  EXPECT_EQ(data.verticalRange, kFullRange);
  EXPECT_EQ(data.verticalCount, 0);
  EXPECT_EQ(data.horizontalCount, 0);
  EXPECT_TRUE(data.infoLabels.empty());
  EXPECT_TRUE(data.infoValues.empty());
  EXPECT_TRUE(data.values.empty());
}
