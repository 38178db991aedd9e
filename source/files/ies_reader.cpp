// Placeholder until the IES reader lands.
#include "files/format_reader.h"

Int32 readIesText(const String&, IesData&, RawGrid&, const ReadReport& report) {
  return report.fail("IES: TILT not found");
}
