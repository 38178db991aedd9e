// Loads the built plug-in library as a host does and starts it through its one export.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/host_abi.h"

TEST(PluginLibraryTest, StartsThroughItsOneExport) {
  void* library = dlopen(ORVANE_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry = reinterpret_cast<OrvaneEntry>(dlsym(library, "c4d_main"));
  ASSERT_NE(entry, nullptr);

  OrvaneHostTable table{};
  table.version = ORVANE_ABI_VERSION;
  table.size = sizeof(table);
  EXPECT_EQ(entry(ORVANE_ACTION_START, &table, nullptr, nullptr), 1);
  EXPECT_EQ(entry(ORVANE_ACTION_END, nullptr, nullptr, nullptr), 1);

  OrvaneHostTable unknownVersion = table;
  unknownVersion.version = ORVANE_ABI_VERSION + 1;
  EXPECT_EQ(entry(ORVANE_ACTION_START, &unknownVersion, nullptr, nullptr), 0);
  dlclose(library);
}
