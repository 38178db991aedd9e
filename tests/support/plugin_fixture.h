// What the tests that drive the built plug-in library share: small luminaire files and a started
// plug-in with one node.
#pragma once

#include <memory>
#include <string>

#include "host/started_shader.h"
#include "orvane/ids.h"

// Small luminaire files with CR LF line ends.
namespace fixtures {
// IES, 2 keyword rows and 5 lamp rows, vertical angles 0 to 180, horizontal 0 to 180.
extern const std::string kIes;
// The same angles as kIes, a differently shaped intensity distribution.
extern const std::string kOtherIes;
// IES with 12 keyword rows, 17 rows in all.
extern const std::string kManyRowsIes;
// IES whose vertical angles cover 90 to 180 only.
extern const std::string kTopHemisphereIes;
// IES without a TILT line: "IES: TILT not found".
extern const char* const kBrokenIes;
// EULUMDAT, rotationally symmetric, 7 rows.
extern const char* const kLdt;
}  // namespace fixtures

// The built plug-in, started by a host of the tests' own, with one node of its shader; a failure
// to start fails the test.
struct StartedPlugin : StartedShader {
  StartedPlugin();

  // The file choice in the panel: the name set as the file-name parameter, then its message.
  void chooseFile(const std::string& name);
  // The batch-check button with the directory dialog answering directory (none: cancelled).
  void checkDirectory(const std::optional<std::string>& directory);
};
