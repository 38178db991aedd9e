#include "diagnostics/debug_helper.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

TEST(DebugHelperTest, StoresTheTextAndAnswersFailure) {
  TestHost host;
  BaseContainer container;
  EXPECT_EQ(debugHelper("IES: TILT not found", &container, 0, Filename("lamps/a.ies")), 0);
  EXPECT_EQ(container.GetString(ORVANE_STATUS).Std(), "IES: TILT not found");
  EXPECT_TRUE(host.console.empty());
}

TEST(DebugHelperTest, ALaterTextReplacesTheEarlierOne) {
  TestHost host;
  BaseContainer container;
  debugHelper("IES: TILT not found", &container, 0, Filename());
  debugHelper("EULUMDAT: insufficient data", &container, 0, Filename());
  EXPECT_EQ(container.GetString(ORVANE_STATUS).Std(), "EULUMDAT: insufficient data");
}

TEST(DebugHelperTest, ConsoleLineNamesTheFileOnlyWithTheSwitch) {
  struct Case {
    const char* fileName;
    Int32 consoleSwitch;
    std::vector<std::string> console;
  };
  const Case cases[] = {
      {"lamps/a.ies", 1, {"lamps/a.ies - IES: TILT not found"}},
      {"", 1, {" - IES: TILT not found"}},
      {"lamps/a.ies", 0, {}},
  };
  for (const Case& c : cases) {
    TestHost host;
    debugHelper("IES: TILT not found", nullptr, c.consoleSwitch, Filename(c.fileName));
    EXPECT_EQ(host.console, c.console) << c.fileName << " switch " << c.consoleSwitch;
  }
}
