#include "support/plugin_fixture.h"

#include <gtest/gtest.h>

#include "support/luminaire_text.h"

namespace fixtures {

const std::string kIes = IesFile{
    .header = {"IESNA:LM-63-2002", "[TEST] ORV-1", "[MANUFAC] Orvane test lamps"},
    .vertical = {0, 45, 90, 135, 180},
    .horizontal = {0, 90, 180},
    .values = {100, 80, 50, 20, 5, 100, 60, 40, 10, 5, 100, 40, 20, 5,
               5}}.text();

const std::string kOtherIes = IesFile{
    .header = {"IESNA:LM-63-2002", "[TEST] ORV-2"},
    .vertical = {0, 45, 90, 135, 180},
    .horizontal = {0, 90, 180},
    .values = {10, 30, 100, 30, 10, 20, 50, 90, 50, 20, 30, 70, 80, 70,
               30}}.text();

const std::string kManyRowsIes = IesFile{
    .header = {"IESNA:LM-63-2002", "[K01] 1", "[K02] 2", "[K03] 3", "[K04] 4", "[K05] 5", "[K06] 6",
               "[K07] 7", "[K08] 8", "[K09] 9", "[K10] 10", "[K11] 11", "[K12] 12"},
    .values = {100, 50, 10}}.text();

const std::string kTopHemisphereIes =
    IesFile{.vertical = {90, 135, 180}, .values = {10, 50, 100}}.text();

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
