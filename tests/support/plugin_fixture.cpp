#include "support/plugin_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  do {
    path_ = base / ("orvane-test-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::write(const std::string& name, const std::string& text) const {
  const std::string full = file(name);
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << text;
  return full;
}

namespace fixtures {

const char* const kIes =
    "IESNA:LM-63-2002\r\n"
    "[TEST] ORV-1\r\n"
    "[MANUFAC] Orvane test lamps\r\n"
    "TILT=NONE\r\n"
    "1 1000 1 5 3 1 2 0 0 0\r\n"
    "1 1 100\r\n"
    "0 45 90 135 180\r\n"
    "0 90 180\r\n"
    "100 80 50 20 5\r\n"
    "100 60 40 10 5\r\n"
    "100 40 20 5 5\r\n";

const char* const kOtherIes =
    "IESNA:LM-63-2002\r\n"
    "[TEST] ORV-2\r\n"
    "TILT=NONE\r\n"
    "1 1000 1 5 3 1 2 0 0 0\r\n"
    "1 1 100\r\n"
    "0 45 90 135 180\r\n"
    "0 90 180\r\n"
    "10 30 100 30 10\r\n"
    "20 50 90 50 20\r\n"
    "30 70 80 70 30\r\n";

const char* const kManyRowsIes =
    "IESNA:LM-63-2002\r\n"
    "[K01] 1\r\n[K02] 2\r\n[K03] 3\r\n[K04] 4\r\n[K05] 5\r\n[K06] 6\r\n"
    "[K07] 7\r\n[K08] 8\r\n[K09] 9\r\n[K10] 10\r\n[K11] 11\r\n[K12] 12\r\n"
    "TILT=NONE\r\n"
    "1 1000 1 3 1 1 2 0 0 0\r\n"
    "1 1 100\r\n"
    "0 90 180\r\n"
    "0\r\n"
    "100 50 10\r\n";

const char* const kTopHemisphereIes =
    "IESNA:LM-63-2002\r\n"
    "TILT=NONE\r\n"
    "1 1000 1 3 1 1 2 0 0 0\r\n"
    "1 1 100\r\n"
    "90 135 180\r\n"
    "0\r\n"
    "10 50 100\r\n";

const char* const kBrokenIes =
    "IESNA:LM-63-2002\r\n"
    "[TEST] no TILT line\r\n"
    "1 1000 1 3 1 1 2 0 0 0\r\n";

// One set of lamps, 4 C-planes, 5 gamma angles from 0 to 180, one intensity row.
const char* const kLdt =
    "Orvane test lamps\r\n"  // company
    "1\r\n"                  // type: point source, vertical axis symmetry
    "1\r\n"                  // symmetry: vertical axis
    "4\r\n"                  // C-planes
    "90\r\n"
    "5\r\n"  // gamma angles per C-plane
    "45\r\n"
    "R-17\r\n"            // measurement report
    "Test downlight\r\n"  // name
    "DL-5\r\n"            // number
    "dl5.ldt\r\n"
    "2024-01-01 tester\r\n"  // date / user
    "100\r\n100\r\n50\r\n80\r\n80\r\n0\r\n0\r\n0\r\n0\r\n"
    "100\r\n80\r\n1\r\n0\r\n1\r\n1\r\nLED\r\n1000\r\n3000\r\n80\r\n10\r\n"
    "0.5\r\n0.6\r\n0.7\r\n0.8\r\n0.9\r\n0.95\r\n0.97\r\n0.98\r\n0.99\r\n1\r\n"
    "0\r\n90\r\n180\r\n270\r\n"           // C angles
    "0\r\n45\r\n90\r\n135\r\n180\r\n"     // gamma angles
    "300\r\n250\r\n150\r\n50\r\n10\r\n";  // intensities

}  // namespace fixtures

StartedPlugin::StartedPlugin() : StartedShader(ORVANE_PLUGIN_FILE) {
  if (!ok()) {
    ADD_FAILURE() << error();
  }
  host.clearConsole();
}

void StartedPlugin::chooseFile(const std::string& name) {
  node->setFilename(ORVANE_FILENAME, name);
  EXPECT_TRUE(node->postSetParameter(ORVANE_FILENAME));
}

void StartedPlugin::checkDirectory(const std::optional<std::string>& directory) {
  host.chosenDirectory = directory;
  EXPECT_TRUE(node->pressButton(ORVANE_MULTICHECK));
}
