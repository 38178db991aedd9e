// Placeholder until the EULUMDAT reader lands.
#include "files/format_reader.h"

Int32 readEulumdatText(const String&, IesData&, RawGrid&, const ReadReport& report) {
  return report.fail("EULUMDAT: metadata too short");
}
