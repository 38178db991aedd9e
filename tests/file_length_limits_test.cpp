// Files too long for 32-bit positions. A 32-bit host that took such a length in 32 bits would
// read a small, wrapped part of the file as the whole of it; every build refuses the file
// instead, with the text of memory that runs out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/load_luminaire.h"
#include "support/luminaire_text.h"
#include "support/temporary_directory.h"

TEST(FileLengthLimitsTest, AFileTooLongFor32BitPositionsIsNotRead) {
  // A whole luminaire file at the start of each, the rest a hole that takes no disk space: a
  // length wrapped to 32 bits would be just this file's, or a negative one.
  const std::string lamp = IesFile{.vertical = {0, 90}, .values = {10, 5}}.text();
  struct Case {
    const char* what;
    std::uintmax_t length;
  };
  const Case cases[] = {
      {"the first length past 32-bit positions (2^31 - 1)", (std::uintmax_t{1} << 31) - 1},
      {"2^31 and the file's own length", (std::uintmax_t{1} << 31) + lamp.size()},
      {"2^32 and the file's own length", (std::uintmax_t{1} << 32) + lamp.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TemporaryDirectory folder;
    const std::filesystem::path file = folder.write("lamp.ies", lamp);
    std::filesystem::resize_file(file, c.length);
    const Loaded loaded = loadFile(file);
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.status, "IES: not enough memory to read the file");
    EXPECT_TRUE(loaded.data.values.empty());
  }
}
